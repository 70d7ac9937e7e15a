// The folder watcher's event, held by the process from static start-up to exit.
#include "media/MonitorEvent.h"

#include "common/Handle.h"

namespace {

nsWin::CHandle& Event()
{
    static nsWin::CHandle event(CreateEventW(nullptr, FALSE, FALSE, L"SPINDRAVEL_MONITOR_DIRECTORY"));
    return event;
}

[[maybe_unused]] const HANDLE g_startupEvent = Event().Get();

} // namespace

HANDLE GetMonitorDirectoryEvent()
{
    return Event().Get();
}
