// A production run in the progress window, with the old output file kept until the new one stands.
#include "shell/views/progress/ProductionRun.h"

#include <windows.h>

#include "engine/production/CreateVideoDispat.h"
#include "engine/production/InputCheck.h"
#include "shell/views/progress/TotalProcessPosWnd.h"

namespace nsProduction {

namespace {

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HoldsData(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeLow || data.nFileSizeHigh);
}

// The progress window shows the reason and closes: the run does not start.
INT_PTR EndAtOnce(CTotalProcessPosWnd& progress, const std::wstring& text)
{
    progress.SetWork([] { return false; }, text);
    progress.DoModal();
    return IDCANCEL;
}

} // namespace

COutputFileGuard::COutputFileGuard(const std::wstring& output) : m_output(output)
{
    if (output.empty() || !FileExists(output))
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
    // The files the run cannot use stop it here, all named, before the first frame and before the
    // old video is moved aside.
    const std::wstring unusable = FindUnusableInput(slides, music, judge);
    if (!unusable.empty())
        return EndAtOnce(progress, unusable);
    const std::wstring produced = ProducedOutputPath(codec);
    COutputFileGuard old(produced);
    if (!old.IsReady())
        return EndAtOnce(progress, L"The file \"" + produced + L"\" cannot be replaced: it is in use or may not be changed.");
    // Prepared from the window's initialisation: the flags of the last run are clear by then and
    // no end can come before the window is there.
    progress.SetWork(
        [&] {
            if (!dispatcher.WaitForEnd(kRunEndWaitMs))
                return false;
            dispatcher.Start(slides, codec, music, &progress);
            return dispatcher.StartBuildThread();
        },
        L"The video could not be started. Please try again.");
    const INT_PTR result = progress.DoModal();
    // The end is reported before the run has emptied its folder; the next run must not meet it.
    dispatcher.WaitForEnd(kRunEndWaitMs);
    // A video that was made stays, even when its upload failed or was cancelled afterwards.
    if ((result == IDOK || dispatcher.IsVideoMade()) && HoldsData(produced))
        old.Keep();
    return result;
}

} // namespace nsProduction
