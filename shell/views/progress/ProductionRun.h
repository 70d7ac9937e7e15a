// One production run in the progress window: the inputs are checked, the dispatcher prepared and
// its build thread started beside the window once it is up, and a video that already stands under the output
// name stays as it was unless the new one is finished (an upload after it does not count).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/production/InputCheck.h"
#include "engine/records/SlideItem.h"
#include "interfaces/CodecInfo.h"

class CCreateVideoDispat;
class CTotalProcessPosWnd;

namespace nsProduction {

// How long a run that has reported its end may take to clean up before the next one starts.
inline constexpr unsigned kRunEndWaitMs = 60000;

// Runs the production modally; 1 when the video was made, 2 when the run failed or was cancelled
// (the window has shown why) or could not start. The inputs are checked, and the run started,
// beside the window once it is up; every input is judged by `judge`.
INT_PTR RunProduction(CCreateVideoDispat& dispatcher, CTotalProcessPosWnd& progress,
                      const std::vector<SC_Slide_Item>& slides, const SCodecInfo& codec,
                      const std::vector<std::wstring>& music, const InputJudge& judge = JudgeInput);

// An existing output file moved aside for the length of a run: put back unless the run made a
// new file, removed once it has.
class COutputFileGuard {
public:
    explicit COutputFileGuard(const std::wstring& output);
    ~COutputFileGuard();
    COutputFileGuard(const COutputFileGuard&) = delete;
    COutputFileGuard& operator=(const COutputFileGuard&) = delete;

    // False when a file stands there and cannot be moved aside (in use, no right).
    bool IsReady() const { return m_ready; }
    // The run made the new file: the old one goes.
    void Keep();
    const std::wstring& GetAsidePath() const { return m_aside; }

private:
    std::wstring m_output;
    std::wstring m_aside;
    bool m_ready = true;
    bool m_kept = false;
};

} // namespace nsProduction
