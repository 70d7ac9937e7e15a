// The media-database module's interfaces: the vault opens the database, the thumbnail cache keeps
// packed thumbnail bitmaps (40-byte header and pixels) keyed by file path.
#pragma once

#include <unknwn.h>

// {5F455D9B-9367-43A8-9988-0BD8613CED79}
inline constexpr GUID IID_IMediaVault = {0x5F455D9B, 0x9367, 0x43A8, {0x99, 0x88, 0x0B, 0xD8, 0x61, 0x3C, 0xED, 0x79}};

// Called from several threads at once (user interface, thumbnail worker, snapshot thread).
struct IThumbnailCache {
    // Nonzero when a record for the path exists and fits: it is copied into the buffer, `size`
    // (the buffer's capacity on input) receives its length and `info` the two stored numbers.
    virtual int STDMETHODCALLTYPE Lookup(const wchar_t* path, BYTE* buffer, int* size, int info[2]) = 0;
    // Keeps a copy under the path, replacing an older one; nonzero when kept.
    virtual int STDMETHODCALLTYPE Store(const wchar_t* path, const BYTE* packedBitmap, int length,
                                        const int info[2]) = 0;

protected:
    ~IThumbnailCache() = default;
};

struct IMediaVault : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OpenDatabase(const wchar_t* path) = 0;
    // Owned by the vault; valid while it lives.
    virtual IThumbnailCache* STDMETHODCALLTYPE GetThumbnailCache() = 0;
};

// The factory, exported by ordinal 1.
using CreateMediaVaultProc = HRESULT (*)(const GUID& iid, void** out);
