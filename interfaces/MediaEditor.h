// Editors for a video, a picture and a title, offered by the editing class object (ID_EditingObject).
#pragma once

#include <windows.h>

inline constexpr GUID IID_IMediaEditor = {0x14851C42, 0xE459, 0x447E, {0xAF, 0x29, 0x00, 0xE6, 0xEB, 0xB1, 0x35, 0x71}};

struct SC_Title_Profile;

struct IMediaEditor {
    // path holds MAX_PATH characters; on S_OK it names the edited file (which may be a new one).
    // Any other result leaves it unchanged.
    virtual HRESULT EditVideo(wchar_t* path, SIZE frameSize) = 0;
    virtual HRESULT EditPicture(wchar_t* path) = 0;
    // The edited copy, owned by the editor and valid until the next call; null when nothing was edited.
    virtual const SC_Title_Profile* EditTitle(const SC_Title_Profile* title) = 0;

protected:
    ~IMediaEditor() = default;
};
