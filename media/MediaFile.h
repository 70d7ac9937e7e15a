// A media file: one path, classified by its extension into a type code and a kind, and for pictures
// decoded into packed bitmaps. Files are made by the type manager and owned by whoever receives them.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

namespace nsDIBFilter {
class CDIB;
}

// Path capacity of every media object: 259 characters and the terminator.
constexpr int kMediaPathCapacity = 260;

// Kinds decided by the extension alone.
enum EMediaKind : int {
    kMediaKindUnknown = -1,
    kMediaKindPicture = 0,
    kMediaKindVideo = 1,
    kMediaKindAudio = 2,
};

// Property records in the GDI+ PropertyItem form, supplied by the caller of GetProperties and SaveDIB.
class IMediaPropertyList {
public:
    virtual int GetCount() = 0;
    // Appends a copy; the caller frees its own buffers afterwards.
    virtual void Add(const Gdiplus::PropertyItem* item) = 0;
    // Fills `out` with a value buffer that the receiver frees with free().
    virtual BOOL GetItem(int index, Gdiplus::PropertyItem* out) = 0;

protected:
    ~IMediaPropertyList() = default;
};

class IMediaFile {
public:
    virtual ~IMediaFile() = default;
    // Number of items appended to the list.
    virtual int GetProperties(IMediaPropertyList* list) = 0;
    // FALSE for an empty (or too long) text; the path is then unchanged.
    virtual BOOL SetFileName(const wchar_t* path) = 0;
    virtual const wchar_t* GetFileName() = 0;
    // Writes the bitmap to the stored path, in the format of its extension.
    virtual BOOL SaveDIB(nsDIBFilter::CDIB* dib, IMediaPropertyList* props) = 0;
    // Full-size decode, top row first; NULL on any failure.
    virtual nsDIBFilter::CDIB* LoadDIB(SIZE* size) = 0;
    // Decode fitted into `box` (which receives the produced size), upright, bottom row first.
    virtual nsDIBFilter::CDIB* LoadThumbnailDIB(SIZE* box, SIZE* storedSize) = 0;
    virtual IMediaFile* Clone() = 0;
    virtual int GetKind() = 0;
    // Points the path into another existing folder (the file itself is not moved).
    virtual void ChangeFolder(const wchar_t* folder) = 0;
};

// Base of the file classes the type manager registers as prototypes.
class CMediaFile : public IMediaFile {
public:
    virtual int ReservedQuery(int) = 0;
    // Sets the type code from the text's extension; TRUE when it is known.
    virtual BOOL MatchName(const wchar_t* text) = 0;
};
