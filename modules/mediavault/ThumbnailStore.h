// A file store of thumbnail records: one file a record in a folder, named by a hash of the
// case-folded path and holding the path itself, so that a hash collision reads as a miss.
// Writes go to a temporary file that replaces the record, so a reader never sees half a record.
#pragma once

#include "interfaces/MediaVault.h"

#include <mutex>
#include <string>

class CThumbnailStore : public IThumbnailCache {
public:
    // Records larger than this are refused (the system's records are 136 x 91 thumbnails).
    static constexpr int kMaxRecordBytes = 16 * 1024 * 1024;

    CThumbnailStore() = default;
    CThumbnailStore(const CThumbnailStore&) = delete;
    CThumbnailStore& operator=(const CThumbnailStore&) = delete;
    virtual ~CThumbnailStore() = default;

    // The folder that holds the records (created when missing); FALSE when it cannot be made.
    BOOL Open(const std::wstring& folder);
    bool IsOpen() const;

    int STDMETHODCALLTYPE Lookup(const wchar_t* path, BYTE* buffer, int* size, int info[2]) override;
    int STDMETHODCALLTYPE Store(const wchar_t* path, const BYTE* packedBitmap, int length, const int info[2]) override;

private:
    std::wstring RecordFileOf(const std::wstring& key) const;

    mutable std::mutex m_lock;
    std::wstring m_folder; // with a trailing backslash; empty while closed
};
