// The first frame of a clip beside a preview transition.
#include "shell/views/preview/ClipFramePicture.h"

#include <windows.h>

#include "common/Format.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/FrameCapture.h"
#include "media/MediaExtensionTable.h"

namespace {

constexpr int kVideoKind = 1;

} // namespace

CClipFramePicture::~CClipFramePicture()
{
    DeleteEarlierFiles();
    if (!m_current.empty())
        ::DeleteFileW(m_current.c_str());
}

std::wstring CClipFramePicture::FirstFrameOf(ICommandExecutive* executive, const std::wstring& path,
                                             const std::wstring& fallback)
{
    if (path.empty() || MediaKindOfCode(MediaTypeCodeOf(path.c_str())) != kVideoKind)
        return path;
    if (!executive)
        return fallback;
    wchar_t temp[MAX_PATH] = {};
    if (!::GetTempPathW(MAX_PATH, temp))
        return fallback;
    // A new name for every grab: the picture read from the last one may still hold its file.
    const std::wstring jpeg = nsWin::Format(L"%lspreview_frame_%lu_%u.jpg", temp,
                                            static_cast<unsigned long>(::GetCurrentProcessId()), ++m_grabs);
    SThumbnailInfo info{}; // the clip's own size: the pane fits it as the clip plays
    SCommandParam param;
    param.words[1] = reinterpret_cast<INT_PTR>(&info);
    param.words[3] = 0;
    param.words[4] = reinterpret_cast<INT_PTR>(path.c_str());
    param.words[5] = reinterpret_cast<INT_PTR>(jpeg.c_str());
    if (FAILED(executive->Execute(L"Framegrab", kCommandClick, &param)) ||
        ::GetFileAttributesW(jpeg.c_str()) == INVALID_FILE_ATTRIBUTES)
        return fallback;
    if (!m_current.empty())
        m_earlier.push_back(m_current);
    m_current = jpeg;
    return jpeg;
}

void CClipFramePicture::DeleteEarlierFiles()
{
    for (const std::wstring& file : m_earlier)
        ::DeleteFileW(file.c_str());
    m_earlier.clear();
}
