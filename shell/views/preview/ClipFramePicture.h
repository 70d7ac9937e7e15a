// The picture a preview transition shows of a video clip beside it: the clip's first frame,
// grabbed by the frame-capture module ("Framegrab") into a file of the pane's own, as the
// production grabs it for the same transition.
#pragma once

#include <string>
#include <vector>

struct ICommandExecutive;

class CClipFramePicture {
public:
    CClipFramePicture() = default;
    ~CClipFramePicture();
    CClipFramePicture(const CClipFramePicture&) = delete;
    CClipFramePicture& operator=(const CClipFramePicture&) = delete;

    // The path itself when it is no video; else a new file with the clip's first frame, or
    // `fallback` when it cannot be grabbed.
    std::wstring FirstFrameOf(ICommandExecutive* executive, const std::wstring& path, const std::wstring& fallback);
    // Deletes the files of earlier grabs: call once the pictures read from them are let go.
    void DeleteEarlierFiles();

private:
    std::wstring m_current;
    std::vector<std::wstring> m_earlier;
    unsigned m_grabs = 0;
};
