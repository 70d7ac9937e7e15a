// One entry of the thumbnail viewer: the file it shows, what is known of it on disk, and its
// picture once the worker has made it.
#pragma once

#include "common/Gdi.h"
#include "media/MediaFile.h"

#include <windows.h>

#include <memory>
#include <string>

// A made picture. The bitmap is owned; a placeholder has none.
struct SThumbImage {
    SThumbImage(HBITMAP bitmap, std::wstring path, int kind, bool large)
        : bitmap(bitmap), path(std::move(path)), kind(kind), large(large)
    {
    }

    nsWin::CBitmapHandle bitmap;
    std::wstring path;
    int kind = kMediaKindUnknown;
    bool large = false;
};

class CThumbItem {
public:
    static constexpr int kPlaceholderWidth = 320;
    static constexpr int kPlaceholderHeight = 240;

    explicit CThumbItem(IMediaFile* file, int index);
    virtual ~CThumbItem() = default;
    CThumbItem(const CThumbItem&) = delete;
    CThumbItem& operator=(const CThumbItem&) = delete;

    // Back to a fresh entry for the file: no picture, nothing known.
    virtual void Reset(IMediaFile* file);

    // Drops the picture; true when it was a counted (decoded) one.
    bool FreePicture();
    // The file changed on disk: the picture goes, a decode running for the entry no longer lands,
    // and the next picture is decoded from the file. True when the dropped picture was counted.
    bool MarkChanged();
    bool HasBitmap() const { return picture && picture->bitmap; }
    // The size to lay the entry out with: its picture's, or the placeholder's before it has one.
    SIZE LayoutSize() const;
    std::wstring GetPath() const;
    int GetKind() const { return file ? file->GetKind() : kMediaKindUnknown; }

    std::unique_ptr<SThumbImage> picture;
    int index = -1;
    bool made = false;
    IMediaFile* file = nullptr; // owned by the shown list
    int width = 0;
    int height = 0;
    UINT selected = 0;
    int storedWidth = 0;
    int storedHeight = 0;
    DWORD sizeLow = 0;
    DWORD sizeHigh = 0;
    FILETIME created{};
    std::wstring name;
    // Whether the picture counts towards the loaded count: each entry counts at most once.
    bool counted = false;
    // Tells a finished decode whether its entry is still the one it was made for.
    unsigned serial = 0;
    // Set by MarkChanged until a decode of the file replaces the picture.
    bool changed = false;
};
