// A production run in the progress window, with the old output file kept until the new one stands.
#include "shell/views/progress/ProductionRun.h"

#include <windows.h>

#include <memory>
#include <thread>

#include "classlib/App.h"
#include "common/FileSystem.h"
#include "engine/production/CreateVideoDispat.h"
#include "engine/production/InputCheck.h"
#include "shell/views/progress/TotalProcessPosWnd.h"

namespace nsProduction {

namespace {

bool HoldsData(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeLow || data.nFileSizeHigh);
}

} // namespace

COutputFileGuard::COutputFileGuard(const std::wstring& output) : m_output(output)
{
    if (output.empty() || !nsWin::IsExistingFile(output))
        return;
    m_aside = output + L"." + std::to_wstring(::GetCurrentProcessId()) + L".old";
    if (!::MoveFileExW(output.c_str(), m_aside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        m_aside.clear();
        m_ready = false;
    }
}

void COutputFileGuard::Keep()
{
    m_kept = true;
}

COutputFileGuard::~COutputFileGuard()
{
    if (m_aside.empty())
        return;
    if (m_kept) {
        ::DeleteFileW(m_aside.c_str());
        return;
    }
    // What a failed run left under the name goes; the old video comes back.
    ::DeleteFileW(m_output.c_str());
    ::MoveFileExW(m_aside.c_str(), m_output.c_str(), MOVEFILE_REPLACE_EXISTING);
}

INT_PTR RunProduction(CCreateVideoDispat& dispatcher, CTotalProcessPosWnd& progress,
                      const std::vector<SC_Slide_Item>& slides, const SCodecInfo& codec,
                      const std::vector<std::wstring>& music, const InputJudge& judge)
{
    // What waits for the thread gets its turn before the progress window is built: the owner
    // paints where the export dialog was, and posted work is not held behind the window's making
    // (the dialog's end and the new window together held the thread for a sixth of a second).
    HandleWaitingMessages();
    const std::wstring produced = ProducedOutputPath(codec);
    std::unique_ptr<COutputFileGuard> old;
    std::thread preparation;
    // The checks read every file and the start empties the work folder: seconds for a large
    // storyboard. They run beside the progress window, which is up and painting from the start.
    progress.SetWork(
        [&] {
            preparation = std::thread([&] {
                // The files the run cannot use stop it here, all named, before the first frame and
                // before the old video is moved aside.
                const std::wstring unusable = FindUnusableInput(slides, music, judge);
                if (!unusable.empty()) {
                    progress.OnFinish(unusable.c_str(), 1);
                    return;
                }
                if (progress.IsCancelled()) {
                    progress.OnFinish(CTotalProcessPosWnd::kCancelledText, 1);
                    return;
                }
                old = std::make_unique<COutputFileGuard>(produced);
                if (!old->IsReady()) {
                    const std::wstring text =
                        L"The file \"" + produced + L"\" cannot be replaced: it is in use or may not be changed.";
                    progress.OnFinish(text.c_str(), 1);
                    return;
                }
                if (!dispatcher.WaitForEnd(kRunEndWaitMs) || progress.IsCancelled()) {
                    progress.OnFinish(progress.IsCancelled() ? CTotalProcessPosWnd::kCancelledText
                                                             : L"The video could not be started. Please try again.",
                                      1);
                    return;
                }
                dispatcher.Start(slides, codec, music, &progress);
                if (!dispatcher.StartBuildThread())
                    progress.OnFinish(L"The video could not be started. Please try again.", 1);
            });
            return true;
        },
        L"The video could not be started. Please try again.");
    const INT_PTR result = progress.DoModal();
    if (preparation.joinable())
        preparation.join();
    // The end is reported before the run has emptied its folder; the next run must not meet it.
    dispatcher.WaitForEnd(kRunEndWaitMs);
    // A video that was made stays, even when its upload failed or was cancelled afterwards.
    if (old && (result == IDOK || dispatcher.IsVideoMade()) && HoldsData(produced))
        old->Keep();
    return result;
}

} // namespace nsProduction
