// The icon and picture cache of the profile pickers.
#include "shell/views/profiles/IconManager.h"

#include <shlwapi.h>

#include <vector>

#include "common/FileSystem.h"
#include "common/Path.h"

namespace {

// The whole file as a memory stream; null when it cannot be read.
IStream* ReadFileStream(const std::wstring& path)
{
    // Sharing for read, write and delete lets the open succeed while another program holds the
    // file, and the handle is closed before any decoding starts.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    std::vector<BYTE> bytes;
    LARGE_INTEGER size{};
    // An empty file, or one of 64 << 20 (67,108,864) bytes or more, is not read and ends in null;
    // the limit also keeps the later casts to DWORD and UINT lossless.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
            bytes.clear();
    }
    CloseHandle(file);
    // SHCreateMemStream copies the bytes, so the vector may go away; the caller owns the one
    // reference to the stream.
    return bytes.empty() ? nullptr : SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
}

} // namespace

CIconManager::SImage::~SImage()
{
    image.reset(); // GDI+ reads the stream until the picture is gone
    if (stream)
        stream->Release();
}

CIconManager::~CIconManager()
{
    m_images.clear();
    m_icons.clear();
}

CIconManager& CIconManager::GetInstance()
{
    static CIconManager* manager = new CIconManager(); // lives until the process ends
    return *manager;
}

std::wstring CIconManager::IconFile(const std::wstring& name, const wchar_t* extension) const
{
    return nsWin::JoinPath(nsWin::JoinPath(m_folder, L"Icons"), name + extension);
}

HICON CIconManager::GetIcon(const std::wstring& name)
{
    return LookupOrLoadIcon(name, IconFile(name, L".ico"));
}

Gdiplus::Image* CIconManager::GetImage(const std::wstring& name)
{
    return LookupOrLoadImage(name, IconFile(name, L".png"));
}

// The name alone is the key: once an icon is held under it, a different file passed with the same
// name is ignored. A null entry does not count as a hit, so a failed load is tried again.
HICON CIconManager::LookupOrLoadIcon(const std::wstring& name, const std::wstring& file)
{
    const auto found = m_icons.find(name);
    if (found != m_icons.end() && found->second)
        return found->second;
    if (!nsWin::IsExistingFile(file))
        return nullptr;
    ++m_loads;
    auto* icon = static_cast<HICON>(
        LoadImageW(nullptr, file.c_str(), IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE | LR_LOADFROMFILE));
    m_icons[name] = icon;
    return icon;
}

// The cache owns the returned picture. An entry that holds a picture is never replaced, so the
// pointer stays good for as long as the manager lives.
Gdiplus::Image* CIconManager::LookupOrLoadImage(const std::wstring& name, const std::wstring& file)
{
    const auto found = m_images.find(name);
    if (found != m_images.end() && found->second->image)
        return found->second->image.get();
    if (!nsWin::IsExistingFile(file))
        return nullptr;
    ++m_loads;
    auto entry = std::make_unique<SImage>();
    entry->stream = ReadFileStream(file);
    if (entry->stream) {
        entry->image.reset(Gdiplus::Image::FromStream(entry->stream));
        // FromStream can return an object whose decoding failed; dropping it here makes every kind
        // of failure look like null to the caller.
        if (entry->image && entry->image->GetLastStatus() != Gdiplus::Ok)
            entry->image.reset();
    }
    Gdiplus::Image* image = entry->image.get();
    // A failed entry is stored too, and the next request replaces it. Moving the unique_ptr does
    // not move the SImage, so the pointer taken above remains right.
    m_images[name] = std::move(entry);
    return image;
}
