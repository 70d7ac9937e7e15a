// Starting a thread whose handle is stored before the thread runs, so that a thread that ends
// at once cannot race with whoever waits for it.
#pragma once

#include <windows.h>

#include "common/Handle.h"

namespace nsWin {

inline bool StartThread(LPTHREAD_START_ROUTINE body, void* argument, CHandle& handle, DWORD* threadId = nullptr)
{
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, body, argument, CREATE_SUSPENDED, &id);
    if (!thread)
        return false;
    handle.Attach(thread);
    if (threadId)
        *threadId = id;
    ResumeThread(thread);
    return true;
}

// True when the thread handle is empty or the thread has ended.
inline bool HasThreadEnded(const CHandle& handle)
{
    return !handle.IsValid() || WaitForSingleObject(handle.Get(), 0) == WAIT_OBJECT_0;
}

} // namespace nsWin
