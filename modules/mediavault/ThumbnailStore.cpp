// Thumbnail records as files: "MVT1", the key's length and characters, the two info words, the
// record's length and bytes.
#include "modules/mediavault/ThumbnailStore.h"

#include "common/Handle.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr char kMagic[4] = {'M', 'V', 'T', '1'};

std::wstring KeyOf(const wchar_t* path)
{
    std::wstring key(path);
    if (!key.empty())
        CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

uint64_t HashOf(const std::wstring& key)
{
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : key) {
        hash ^= static_cast<uint16_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

void PutWord(std::vector<BYTE>& out, uint32_t value)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), bytes, bytes + 4);
}

bool ReadWholeFile(const std::wstring& path, std::vector<BYTE>& bytes)
{
    const nsWin::CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.IsValid() || !GetFileSizeEx(file, &size) || size.QuadPart > CThumbnailStore::kMaxRecordBytes + 4096)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return bytes.empty() ||
           (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size());
}

bool WriteWholeFile(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    nsWin::CHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.IsValid() && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && file.Close();
}

// Reads one word at `at`, moving past it; false past the end.
bool TakeWord(const std::vector<BYTE>& bytes, size_t& at, uint32_t& value)
{
    if (at + 4 > bytes.size())
        return false;
    std::memcpy(&value, bytes.data() + at, 4);
    at += 4;
    return true;
}

} // namespace

BOOL CThumbnailStore::Open(const std::wstring& folder)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_folder.clear();
    if (folder.empty())
        return FALSE;
    std::wstring withSlash = folder;
    if (withSlash.back() != L'\\')
        withSlash += L'\\';
    if (!CreateDirectoryW(withSlash.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return FALSE;
    const DWORD attributes = GetFileAttributesW(withSlash.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    m_folder = withSlash;
    return TRUE;
}

bool CThumbnailStore::IsOpen() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return !m_folder.empty();
}

std::wstring CThumbnailStore::RecordFileOf(const std::wstring& key) const
{
    wchar_t name[32];
    swprintf(name, 32, L"%016llx.thumb", static_cast<unsigned long long>(HashOf(key)));
    return m_folder + name;
}

int CThumbnailStore::Lookup(const wchar_t* path, BYTE* buffer, int* size, int info[2])
{
    if (!path || !*path || !buffer || !size || *size <= 0)
        return 0;
    const std::wstring key = KeyOf(path);
    std::vector<BYTE> bytes;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_folder.empty() || !ReadWholeFile(RecordFileOf(key), bytes))
            return 0;
    }
    size_t at = 0;
    uint32_t keyLength = 0;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return 0;
    at = 4;
    if (!TakeWord(bytes, at, keyLength) || keyLength > 32768 || at + keyLength * sizeof(wchar_t) > bytes.size())
        return 0;
    const std::wstring stored(reinterpret_cast<const wchar_t*>(bytes.data() + at), keyLength);
    at += keyLength * sizeof(wchar_t);
    if (stored != key)
        return 0; // another path with the same hash
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t length = 0;
    if (!TakeWord(bytes, at, first) || !TakeWord(bytes, at, second) || !TakeWord(bytes, at, length) ||
        at + length != bytes.size())
        return 0;
    // A record that does not fit the caller's buffer is not handed out at all.
    if (length > static_cast<uint32_t>(*size))
        return 0;
    std::memcpy(buffer, bytes.data() + at, length);
    *size = static_cast<int>(length);
    if (info) {
        info[0] = static_cast<int>(first);
        info[1] = static_cast<int>(second);
    }
    return 1;
}

int CThumbnailStore::Store(const wchar_t* path, const BYTE* packedBitmap, int length, const int info[2])
{
    if (!path || !*path || !packedBitmap || length <= 0 || length > kMaxRecordBytes)
        return 0;
    const std::wstring key = KeyOf(path);
    std::vector<BYTE> bytes(kMagic, kMagic + 4);
    PutWord(bytes, static_cast<uint32_t>(key.size()));
    const BYTE* keyBytes = reinterpret_cast<const BYTE*>(key.data());
    bytes.insert(bytes.end(), keyBytes, keyBytes + key.size() * sizeof(wchar_t));
    PutWord(bytes, static_cast<uint32_t>(info ? info[0] : 0));
    PutWord(bytes, static_cast<uint32_t>(info ? info[1] : 0));
    PutWord(bytes, static_cast<uint32_t>(length));
    bytes.insert(bytes.end(), packedBitmap, packedBitmap + length);

    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_folder.empty())
        return 0;
    const std::wstring target = RecordFileOf(key);
    const std::wstring temporary = target + L".new";
    if (!WriteWholeFile(temporary, bytes)) {
        DeleteFileW(temporary.c_str());
        return 0;
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return 0;
    }
    return 1;
}
