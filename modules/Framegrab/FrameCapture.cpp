// Frame capture through the encoder. Each call runs its own child process, so calls on several
// threads at once do not share anything.
#include "modules/Framegrab/FrameCapture.h"

#include <objidl.h>

#include <gdiplus.h>

#include "common/Format.h"
#include "engine/console/ConsoleProcess.h"
#include "engine/console/ConsoleProcessStart.h"
#include "engine/console/EncoderFitFilter.h"

using nsWin::Format;

namespace {

bool IsNonEmptyFile(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

// The pixel size of the written JPEG, for the caller's record.
bool ReadPictureSize(const std::wstring& path, int* width, int* height)
{
    Gdiplus::Bitmap picture(path.c_str());
    if (picture.GetLastStatus() != Gdiplus::Ok)
        return false;
    *width = static_cast<int>(picture.GetWidth());
    *height = static_cast<int>(picture.GetHeight());
    return true;
}

} // namespace

CFrameCapture::CFrameCapture(std::wstring encoderPath) : m_encoderPath(std::move(encoderPath)) {}

HRESULT STDMETHODCALLTYPE CFrameCapture::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IFrameCapture || iid == IID_IUnknown) {
        *object = static_cast<IFrameCapture*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

bool CFrameCapture::RunCapture(const std::wstring& arguments, const std::wstring& jpegPath) const
{
    DeleteFileW(jpegPath.c_str());
    CConsoleProcess process;
    const std::wstring command = L"\"" + m_encoderPath + L"\" " + arguments;
    if (!CreateConsoleProcessRetrying(process, command, IDLE_PRIORITY_CLASS))
        return false;
    char line[2048];
    // Drain the output so that the encoder never blocks on a full pipe.
    while (process.ReadLine(line, sizeof(line), FALSE)) {
    }
    DWORD exitCode = static_cast<DWORD>(-1);
    WaitForSingleObject(process.GetProcessHandle(), INFINITE);
    GetExitCodeProcess(process.GetProcessHandle(), &exitCode);
    process.Close();
    return exitCode == 0 && IsNonEmptyFile(jpegPath);
}

HRESULT STDMETHODCALLTYPE CFrameCapture::CaptureFrame(const wchar_t* videoPath, const wchar_t* jpegPath, float timeMs,
                                                      SThumbnailInfo* info)
{
    if (!videoPath || !*videoPath || !jpegPath || !*jpegPath)
        return E_INVALIDARG;
    if (GetFileAttributesW(videoPath) == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // An asked size is a frame the picture is fitted into, never stretched to: the transitions
    // beside a clip show its frames as the clip itself shows them.
    std::wstring size;
    if (info && info->words[0] > 0 && info->words[1] > 0)
        size = L" -vf \"" + FitIntoFrameFilterChain(info->words[0], info->words[1]) + L"\"";
    const double seconds = timeMs > 0.0f ? timeMs / 1000.0 : 0.0;

    // -update 1: the JPEG name is a plain name, never a numbered pattern.
    const std::wstring atTime = Format(L"-nostdin -y -ss %.3f -i \"%ls\" -frames:v 1%ls -update 1 -f image2 \"%ls\"",
                                       seconds, videoPath, size.c_str(), jpegPath);
    bool captured = RunCapture(atTime, jpegPath);
    if (!captured && seconds > 0.0) {
        // A seek at or past the last frame yields nothing: keep the last frame of the final second.
        const std::wstring nearEnd = Format(L"-nostdin -y -sseof -1 -i \"%ls\"%ls -update 1 -f image2 \"%ls\"",
                                            videoPath, size.c_str(), jpegPath);
        captured = RunCapture(nearEnd, jpegPath);
    }
    if (!captured)
        return E_FAIL;
    if (info) {
        int width = 0, height = 0;
        if (ReadPictureSize(jpegPath, &width, &height)) {
            info->words[0] = width;
            info->words[1] = height;
        }
    }
    return S_OK;
}
