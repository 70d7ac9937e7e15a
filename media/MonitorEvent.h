// The named event "SPINDRAVEL_MONITOR_DIRECTORY" (automatic reset, not signalled) of the folder
// watcher's overlapped reads; made at static start-up, closed at exit.
#pragma once

#include <windows.h>

HANDLE GetMonitorDirectoryEvent();
