// Which failed process starts are worth another try.
#include "common/StartFailures.h"

bool IsTransientStartError(DWORD error)
{
    switch (error) {
    case ERROR_INTERNAL_ERROR: // Wine under load
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_SHARING_VIOLATION: // the program file is held open for a moment
    case ERROR_LOCK_VIOLATION:
    case ERROR_PIPE_BUSY:
    case ERROR_NOT_READY:
    case ERROR_TIMEOUT:
    case ERROR_SEM_TIMEOUT:
        return true;
    default:
        return false;
    }
}

bool IsLoaderFailureExitCode(DWORD exitCode)
{
    switch (exitCode) {
    case 0xC0000142: // STATUS_DLL_INIT_FAILED
    case 0xC0000017: // STATUS_NO_MEMORY
    case 0xC000009A: // STATUS_INSUFFICIENT_RESOURCES
    case 0xC0000001: // STATUS_UNSUCCESSFUL
    case 0xC00000E5: // STATUS_INTERNAL_ERROR
    case 0xC000012D: // STATUS_COMMITMENT_LIMIT
        return true;
    default:
        return false;
    }
}
