// Result codes of the steps of a production run.
#pragma once

#include <windows.h>

// A step stopped because another step failed (the run's abort flag).
inline constexpr HRESULT kStoppedByAbort = 1;

// A failure of the step itself, not an end caused by another step's failure or by the user.
inline bool IsRealFailure(HRESULT result)
{
    return result != S_OK && result != kStoppedByAbort && result != E_ABORT;
}
