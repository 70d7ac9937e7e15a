// Reading, checking and installing template packages.
#include "shell/views/titlenav/TemplatePackage.h"

#include <windows.h>

#include <array>
#include <cwctype>
#include <set>

#include "common/FileSystem.h"
#include "common/MarkupDocument.h"
#include "common/Handle.h"
#include "common/TextDecode.h"
#include "engine/titles/FontFileCheck.h"

namespace nsTitleNav {
namespace {

constexpr char kMagic[4] = {'V', 'T', 'P', 'K'};

uint32_t Crc32(const std::string& bytes, size_t length)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

class CByteReader {
public:
    CByteReader(const std::string& bytes, size_t end) : m_bytes(bytes), m_end(end) {}
    bool U16(uint16_t& value)
    {
        if (m_end - m_at < 2)
            return false;
        value = static_cast<uint16_t>(Byte(0) | Byte(1) << 8);
        m_at += 2;
        return true;
    }
    bool U32(uint32_t& value)
    {
        if (m_end - m_at < 4)
            return false;
        value = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | static_cast<uint32_t>(Byte(3)) << 24;
        m_at += 4;
        return true;
    }
    bool Take(size_t count, std::string& out)
    {
        if (m_end - m_at < count)
            return false;
        out.assign(m_bytes, m_at, count);
        m_at += count;
        return true;
    }
    bool AtEnd() const { return m_at == m_end; }

private:
    uint32_t Byte(size_t offset) const { return static_cast<uint8_t>(m_bytes[m_at + offset]); }
    const std::string& m_bytes;
    size_t m_end;
    size_t m_at = 0;
};

bool EndsWithNoCase(const std::wstring& text, const wchar_t* end)
{
    const size_t length = wcslen(end);
    return text.size() >= length && _wcsicmp(text.c_str() + text.size() - length, end) == 0;
}

// What a title folder holds: its description, pictures and fonts.
bool IsTemplateFileKind(const std::wstring& name)
{
    static const wchar_t* const kKinds[] = {L".xml", L".png", L".jpg", L".jpeg", L".bmp", L".gif",
                                            L".tif", L".tiff", L".ttf", L".otf", L".ico"};
    for (const wchar_t* kind : kKinds)
        if (EndsWithNoCase(name, kind))
            return true;
    return false;
}

// A name the system takes for a device whatever folder it is in: "nul.png" opens no file.
bool IsDeviceName(const std::wstring& part)
{
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    std::wstring stem = part.substr(0, part.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    for (const wchar_t* device : kDevices)
        if (_wcsicmp(stem.c_str(), device) == 0)
            return true;
    if (stem.size() != 4 || (_wcsnicmp(stem.c_str(), L"COM", 3) != 0 && _wcsnicmp(stem.c_str(), L"LPT", 3) != 0))
        return false;
    const wchar_t digit = stem[3];
    return (digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// True when the description holds at least one title where the template store looks for them.
bool DescribesATitle(const std::string& bytes)
{
    std::wstring text;
    std::wstring problem;
    nsWin::CMarkupDocument doc;
    if (!nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::Utf8, text, problem) || !doc.SetDoc(text) ||
        !doc.FindElem(L"Templates") || !doc.IntoElem())
        return false;
    return doc.FindElem(L"Titles") && doc.FindChildElem(L"Title");
}

// A relative path of plain parts, with "\" between them; empty when the name is not one.
std::wstring CheckedName(const std::wstring& name)
{
    if (name.empty() || name.size() > kMaxPackageNameLength)
        return {};
    std::wstring out;
    std::wstring part;
    auto endPart = [&]() {
        if (part.empty() || part == L"." || part == L".." || part.back() == L'.' || part.back() == L' ' ||
            IsDeviceName(part))
            return false;
        if (!out.empty())
            out += L'\\';
        out += part;
        part.clear();
        return true;
    };
    for (wchar_t c : name) {
        if (c == L'\\' || c == L'/') {
            if (!endPart())
                return {};
            continue;
        }
        if (c < 32 || wcschr(L"<>:\"|?*", c))
            return {};
        part += c;
    }
    if (!endPart())
        return {};
    return out;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    nsWin::CHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    if (!file.IsValid())
        return false;
    DWORD written = 0;
    return bytes.empty() ||
           (::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size());
}

bool MakeFolders(const std::wstring& root, const std::wstring& relativeFile)
{
    size_t at = 0;
    while ((at = relativeFile.find(L'\\', at)) != std::wstring::npos) {
        const std::wstring folder = root + L"\\" + relativeFile.substr(0, at);
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        ++at;
    }
    return true;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveFolder(const std::wstring& folder)
{
    if (!IsFolder(folder))
        return;
    nsWin::DeleteFolderContents(folder);
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

std::string WriteTemplatePackage(const std::vector<SPackageEntry>& entries)
{
    std::string out(kMagic, 4);
    PutU32(out, 1);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& entry : entries) {
        out += static_cast<char>(entry.name.size() & 0xFF);
        out += static_cast<char>((entry.name.size() >> 8) & 0xFF);
        for (wchar_t c : entry.name) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>((c >> 8) & 0xFF);
        }
        PutU32(out, static_cast<uint32_t>(entry.bytes.size()));
        out += entry.bytes;
    }
    PutU32(out, Crc32(out, out.size()));
    return out;
}

bool ReadTemplatePackage(const std::string& bytes, std::vector<SPackageEntry>& entries, std::wstring& problem)
{
    entries.clear();
    if (bytes.size() < 16 || bytes.compare(0, 4, kMagic, 4) != 0) {
        problem = L"The file is not a template package.";
        return false;
    }
    const size_t body = bytes.size() - 4;
    CByteReader tail(bytes, bytes.size());
    std::string skipped;
    uint32_t stored = 0;
    tail.Take(body, skipped);
    tail.U32(stored);
    if (stored != Crc32(bytes, body)) {
        problem = L"The template package is damaged or incomplete (its checksum does not match).";
        return false;
    }
    CByteReader reader(bytes, body);
    std::string magic;
    uint32_t version = 0;
    uint32_t count = 0;
    reader.Take(4, magic);
    if (!reader.U32(version) || version != 1 || !reader.U32(count) || count > kMaxPackageEntries) {
        problem = L"The template package has a version or size this program does not read.";
        return false;
    }
    std::set<std::wstring> seen;
    bool hasTemplate = false;
    for (uint32_t index = 0; index < count; ++index) {
        uint16_t length = 0;
        std::string nameBytes;
        uint32_t size = 0;
        SPackageEntry entry;
        if (!reader.U16(length) || !reader.Take(length * 2u, nameBytes) || !reader.U32(size) ||
            size > kMaxPackageEntryBytes || !reader.Take(size, entry.bytes)) {
            problem = L"The template package is cut short.";
            return false;
        }
        std::wstring name;
        for (size_t i = 0; i < nameBytes.size(); i += 2)
            name += static_cast<wchar_t>(static_cast<uint8_t>(nameBytes[i]) | static_cast<uint8_t>(nameBytes[i + 1]) << 8);
        entry.name = CheckedName(name);
        if (entry.name.empty() || !IsTemplateFileKind(entry.name)) {
            problem = L"The template package holds a file a template does not use: \"" + name + L"\".";
            return false;
        }
        if ((EndsWithNoCase(entry.name, L".ttf") || EndsWithNoCase(entry.name, L".otf")) && !IsSoundFontData(entry.bytes)) {
            problem = L"The template package holds a broken font: \"" + name + L"\".";
            return false;
        }
        std::wstring folded;
        for (wchar_t c : entry.name)
            folded += static_cast<wchar_t>(towlower(c == L'/' ? L'\\' : c));
        if (!seen.insert(folded).second) {
            problem = L"The template package holds \"" + name + L"\" twice.";
            return false;
        }
        hasTemplate = hasTemplate || _wcsicmp(entry.name.c_str(), L"Template.xml") == 0;
        entries.push_back(std::move(entry));
    }
    if (!reader.AtEnd()) {
        problem = L"The template package has bytes after its last file.";
        return false;
    }
    if (!hasTemplate) {
        problem = L"The template package has no Template.xml.";
        return false;
    }
    for (const SPackageEntry& entry : entries)
        if (_wcsicmp(entry.name.c_str(), L"Template.xml") == 0 && !DescribesATitle(entry.bytes)) {
            problem = L"The template package's Template.xml describes no title.";
            return false;
        }
    return true;
}

std::wstring InstallTemplatePackage(const std::wstring& packagePath, const std::wstring& templateFolder,
                                    const std::wstring& folderName, std::wstring& problem)
{
    std::string bytes;
    if (nsWin::ReadFileBytes(packagePath, 300u * 1024 * 1024, bytes) != nsWin::EFileBytesRead::Ok) {
        problem = L"The downloaded template cannot be read.";
        return {};
    }
    std::vector<SPackageEntry> entries;
    if (!ReadTemplatePackage(bytes, entries, problem))
        return {};
    const std::wstring titles = templateFolder + L"\\Title";
    ::CreateDirectoryW(titles.c_str(), nullptr);
    const std::wstring target = titles + L"\\" + folderName;
    const std::wstring staging = target + L".installing";
    const std::wstring previous = target + L".previous";
    RemoveFolder(staging);
    RemoveFolder(previous);
    if (!::CreateDirectoryW(staging.c_str(), nullptr)) {
        problem = L"The folder " + staging + L" cannot be made.";
        return {};
    }
    for (const auto& entry : entries) {
        if (!MakeFolders(staging, entry.name) || !WriteWholeFile(staging + L"\\" + entry.name, entry.bytes)) {
            problem = L"The template's file " + entry.name + L" cannot be written.";
            RemoveFolder(staging);
            return {};
        }
    }
    const bool hadOld = IsFolder(target);
    if (hadOld && !::MoveFileW(target.c_str(), previous.c_str())) {
        problem = L"The installed template " + target + L" is in use and cannot be replaced.";
        RemoveFolder(staging);
        return {};
    }
    if (!::MoveFileW(staging.c_str(), target.c_str())) {
        problem = L"The template cannot be put in place at " + target + L".";
        if (hadOld)
            ::MoveFileW(previous.c_str(), target.c_str());
        RemoveFolder(staging);
        return {};
    }
    RemoveFolder(previous);
    return target + L"\\Template.xml";
}

void RemoveTitleFolder(const std::wstring& templateFolder, const std::wstring& folderName)
{
    if (!folderName.empty())
        RemoveFolder(templateFolder + L"\\Title\\" + folderName);
}

} // namespace nsTitleNav
