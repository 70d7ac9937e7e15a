// Making a package's folders, by Wine's host path where it names the staging folder.
#include "shell/views/titlenav/PackageFolders.h"

#include <windows.h>
#include <winternl.h>

#include <cwctype>
#include <memory>

#include "common/Handle.h"

namespace nsTitleNav {
namespace {

using UnixFileName = char*(CDECL*)(LPCWSTR);

// What wine_get_unix_file_name gives is the caller's, on the process heap.
struct SProcessHeapFree {
    void operator()(char* bytes) const { ::HeapFree(::GetProcessHeap(), 0, bytes); }
};

// UNICODE_STRING counts its bytes in 16 bits.
constexpr size_t kLongestNativePath = 0xFFF0 / sizeof(wchar_t);

// The "\??\unix\..." path Wine gives the folder, or empty outside Wine.
std::wstring HostPathOf(const std::wstring& folder)
{
    const auto unixName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return {};
    const std::unique_ptr<char, SProcessHeapFree> name(unixName(folder.c_str()));
    if (!name)
        return {};
    std::wstring wide;
    const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.get(), -1, nullptr, 0);
    if (units > 1) {
        wide.resize(static_cast<size_t>(units));
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.get(), -1, wide.data(), units);
        wide.resize(static_cast<size_t>(units) - 1);
    }
    if (wide.empty() || wide[0] != L'/')
        return {};
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return L"\\??\\unix" + wide;
}

// Opens (disposition FILE_OPEN) or makes (FILE_CREATE) a folder by its native path.
nsWin::CHandle OpenNativeFolder(const std::wstring& path, ULONG disposition)
{
    if (path.size() > kLongestNativePath)
        return {};
    std::wstring buffer = path;
    const auto bytes = static_cast<USHORT>(buffer.size() * sizeof(wchar_t));
    UNICODE_STRING name{bytes, bytes, buffer.data()};
    OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof(attributes);
    attributes.ObjectName = &name;
    IO_STATUS_BLOCK io{};
    nsWin::CHandle folder;
    const NTSTATUS status = ::NtCreateFile(folder.Receive(), FILE_LIST_DIRECTORY | SYNCHRONIZE, &attributes, &io,
                                           nullptr, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           disposition, FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (status < 0)
        folder.Detach();
    return folder;
}

bool SameFile(HANDLE one, HANDLE other)
{
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return ::GetFileInformationByHandle(one, &a) && ::GetFileInformationByHandle(other, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// The root's host path when it opens the very folder its Windows path opens (a locale that is
// not UTF-8 could make it name another or none).
std::wstring CheckedHostPath(const std::wstring& root)
{
    const std::wstring host = HostPathOf(root);
    if (host.empty())
        return {};
    nsWin::CHandle byWindows(::CreateFileW(root.c_str(), FILE_LIST_DIRECTORY,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const nsWin::CHandle byHost = OpenNativeFolder(host, FILE_OPEN);
    if (!byWindows.IsValid() || !byHost.IsValid() || !SameFile(byWindows.Get(), byHost.Get()))
        return {};
    return host;
}

} // namespace

CPackageFolders::CPackageFolders(const std::wstring& root, EPath path, size_t windowsPathFolders)
    : m_root(root), m_windowsPathFolders(windowsPathFolders), m_hostLookedUp(path == EPath::WindowsOnly)
{
}

bool CPackageFolders::UsesHostPath()
{
    if (!m_hostLookedUp) {
        m_hostRoot = CheckedHostPath(m_root);
        m_hostLookedUp = true;
    }
    return !m_hostRoot.empty();
}

bool CPackageFolders::MakeFor(const std::wstring& relativeFile)
{
    size_t at = 0;
    while ((at = relativeFile.find(L'\\', at)) != std::wstring::npos) {
        const std::wstring folder = relativeFile.substr(0, at++);
        std::wstring folded;
        for (wchar_t c : folder)
            folded += static_cast<wchar_t>(towlower(c));
        if (!m_made.insert(folded).second)
            continue;
        ++m_requests;
        if (!Make(folder))
            return false;
    }
    return true;
}

bool CPackageFolders::Make(const std::wstring& folder)
{
    if (m_requests > m_windowsPathFolders && MakeByHostPath(folder)) {
        ++m_byHostPath;
        return true;
    }
    const std::wstring path = m_root + L"\\" + folder;
    return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool CPackageFolders::MakeByHostPath(const std::wstring& folder)
{
    // The checked names hold no "..", drive, stream or device, so the path stays below the root.
    return UsesHostPath() && OpenNativeFolder(m_hostRoot + L"\\" + folder, FILE_CREATE).IsValid();
}

} // namespace nsTitleNav
