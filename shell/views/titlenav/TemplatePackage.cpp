// Reading and checking template packages.
#include "shell/views/titlenav/TemplatePackage.h"

#include <windows.h>

#include <cwctype>
#include <set>

#include "common/MarkupDocument.h"
#include "common/TextDecode.h"
#include "engine/titles/FontFileCheck.h"
#include "engine/titles/TemplateStore.h"
#include "shell/views/titlenav/PackageStream.h"
#include "shell/views/titlenav/TemplatePackageCheck.h"

namespace nsTitleNav {
namespace {

// The code turns entries into a package's bytes and checks such bytes again before their content
// is used. The check goes through CheckTemplatePackage: it fixes the limit and the magic, lets
// CheckLayout walk the entries, then reads what is left so that the checksum can outrank any other
// finding. Names pass CheckedName and the file kind test before an entry is accepted. The stream
// carries the shared state, its position and running checksum, so the reads must stay in package
// order. ReadTemplatePackage then cuts the files out of memory by the offsets the check recorded.
constexpr char kMagic[4] = {'V', 'T', 'P', 'K'};

// The lowest byte goes first whatever the machine's own order: 258 is written as 2, 1, 0, 0.
void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The length is compared first, so the pointer to the tail cannot start before the text.
bool EndsWithNoCase(const std::wstring& text, const wchar_t* end)
{
    const size_t length = wcslen(end);
    return text.size() >= length && _wcsicmp(text.c_str() + text.size() - length, end) == 0;
}

// What a title folder holds: its description, pictures and fonts.
bool IsTemplateFileKind(const std::wstring& name)
{
    static const wchar_t* const kKinds[] = {L".xml", L".png",  L".jpg", L".jpeg", L".bmp", L".gif",
                                            L".tif", L".tiff", L".ttf", L".otf",  L".ico"};
    for (const wchar_t* kind : kKinds)
        if (EndsWithNoCase(name, kind))
            return true;
    return false;
}

// A name the system takes for a device whatever folder it is in: "nul.png" opens no file.
bool IsDeviceName(const std::wstring& part)
{
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    // Only the text before the first dot counts, so "nul.a.png" is tested as "nul"; the spaces at
    // its end are dropped next, so "nul .png" is too.
    std::wstring stem = part.substr(0, part.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    for (const wchar_t* device : kDevices)
        if (_wcsicmp(stem.c_str(), device) == 0)
            return true;
    // The numbered devices are exactly three letters and one more character: "COM1" goes on to the
    // digit test, "COM10" and "COM" are ordinary names.
    if (stem.size() != 4 || (_wcsnicmp(stem.c_str(), L"COM", 3) != 0 && _wcsnicmp(stem.c_str(), L"LPT", 3) != 0))
        return false;
    const wchar_t digit = stem[3];
    // Besides 0 to 9, the superscript digits one, two and three count, since Windows takes them in
    // device names as well.
    return (digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// The titles the description holds where the template store looks for them, counted up to one
// past what a title folder may hold.
size_t CountDescribedTitles(const std::string& bytes)
{
    std::wstring text;
    std::wstring problem;
    nsWin::CMarkupDocument doc;
    // Text that does not decode or parse, or lacks the expected elements, counts as no titles,
    // which CheckLayout later reports as a description without a title.
    if (!nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::Utf8, text, problem) || !doc.SetDoc(text) ||
        !doc.FindElem(L"Templates") || !doc.IntoElem() || !doc.FindElem(L"Titles"))
        return 0;
    size_t titles = 0;
    // The "<=" lets the count reach the maximum plus one and stop there, enough for the caller to
    // see the excess without walking a huge list.
    while (titles <= kMaxTitlesPerFolder && doc.FindChildElem(L"Title"))
        ++titles;
    return titles;
}

// A relative path of plain parts, with "\" between them; empty when the name is not one.
std::wstring CheckedName(const std::wstring& name)
{
    if (name.empty() || name.size() > kMaxPackageNameLength)
        return {};
    std::wstring out;
    std::wstring part;
    // Runs at each separator and once at the end. An empty part refuses leading, doubled and
    // trailing separators; "." and ".." would leave or blur the folder. Windows drops a dot or
    // space at the end of a name, so such a part would be written under a different name than the
    // one checked.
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
        // The colon keeps out drive letters and named streams; the control characters include a
        // zero, which would cut the path short in system calls.
        if (c < 32 || wcschr(L"<>:\"|?*", c))
            return {};
        part += c;
    }
    // The last part has no separator after it, so it is tested and added here: "fonts/a.ttf" comes
    // out as "fonts\a.ttf".
    if (!endPart())
        return {};
    return out;
}

bool IsFontName(const std::wstring& name)
{
    return EndsWithNoCase(name, L".ttf") || EndsWithNoCase(name, L".otf");
}

// The layout after the magic, the names, fonts and description, walked once; the first problem
// found, or empty.
// Every byte of the body is read, so the checksum can be compared whatever was found.
std::wstring CheckLayout(CPackageStream& stream, std::vector<SPackageItem>& items)
{
    uint32_t version = 0;
    uint32_t count = 0;
    if (!stream.ReadU32(version) || version != 1 || !stream.ReadU32(count) || count > kMaxPackageEntries)
        return L"The template package has a version or size this program does not read.";
    std::set<std::wstring> seen;
    size_t titles = 0;
    bool hasTemplate = false;
    for (uint32_t index = 0; index < count; ++index) {
        uint16_t length = 0;
        std::wstring name;
        uint32_t size = 0;
        std::string nameBytes;
        // The length is in 16-bit units, so twice as many bytes must be left. The product is at
        // most 131070 and cannot overflow.
        if (!stream.ReadU16(length) || stream.Left() < length * 2u)
            return L"The template package is cut short.";
        nameBytes.resize(length * 2u);
        stream.Read(nameBytes.data(), nameBytes.size());
        // Each unit is low byte first: 0x41, 0x00 gives "A". The casts to uint8_t keep a byte
        // above 0x7F from being widened as a negative number.
        for (size_t i = 0; i < nameBytes.size(); i += 2)
            name +=
                static_cast<wchar_t>(static_cast<uint8_t>(nameBytes[i]) | static_cast<uint8_t>(nameBytes[i + 1]) << 8);
        // The size is held against the maximum and the bytes left before a buffer of that size is
        // made.
        if (!stream.ReadU32(size) || size > kMaxPackageEntryBytes || stream.Left() < size)
            return L"The template package is cut short.";
        // The position now stands at the entry's first data byte; that offset is what later finds
        // the file again.
        SPackageItem item{CheckedName(name), stream.Position(), size};
        if (item.name.empty() || !IsTemplateFileKind(item.name))
            return L"The template package holds a file a template does not use: \"" + name + L"\".";
        // The whole path is compared, so only a root "Template.xml" is the description; one in a
        // subfolder is passed along like a picture.
        const bool isTemplate = _wcsicmp(item.name.c_str(), L"Template.xml") == 0;
        if (isTemplate && size > kMaxTitleFileBytes)
            return L"The template package's Template.xml is larger than a template's description may be (" +
                   std::to_wstring(kMaxTitleFileBytes / 1024) + L" KB).";
        if (isTemplate || IsFontName(item.name)) {
            // Only what is checked by its content is held, one file at a time.
            std::string bytes(size, '\0');
            if (!stream.Read(bytes.data(), size))
                return L"The template package is cut short.";
            if (isTemplate) {
                titles = CountDescribedTitles(bytes);
                if (titles > kMaxTitlesPerFolder)
                    return L"The template package's Template.xml describes more titles than a template may hold (" +
                           std::to_wstring(kMaxTitlesPerFolder) + L").";
            } else if (!IsSoundFontData(bytes))
                return L"The template package holds a broken font: \"" + name + L"\".";
        } else if (!stream.Pass(size)) {
            return L"The template package is cut short.";
        }
        // The names already have one kind of separator, so folding the case makes "A/b.png" and
        // "a\B.png" equal, as they would be on disk.
        std::wstring folded;
        for (wchar_t c : item.name)
            folded += static_cast<wchar_t>(towlower(c));
        if (!seen.insert(folded).second)
            return L"The template package holds \"" + name + L"\" twice.";
        hasTemplate = hasTemplate || isTemplate;
        items.push_back(std::move(item));
    }
    if (stream.Left() != 0)
        return L"The template package has bytes after its last file.";
    if (!hasTemplate)
        return L"The template package has no Template.xml.";
    if (titles == 0)
        return L"The template package's Template.xml describes no title.";
    return {};
}

} // namespace

// Names and contents are written as given, so a name must fit a 16-bit length and the contents a
// 32-bit one; the rules for names are applied on reading.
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
    // The checksum is worked out before PutU32 appends to the text, so it covers everything from
    // the magic to the last entry's bytes.
    PutU32(out, ~UpdateCrc32(kCrcStart, out.data(), out.size()));
    return out;
}

bool CheckTemplatePackage(CPackageStream& stream, std::vector<SPackageItem>& items, std::wstring& problem)
{
    items.clear();
    char magic[4] = {};
    // Sixteen bytes are the magic, version, count and checksum of a package without entries. Below
    // that, taking off the last four would make no sense and could wrap around.
    if (stream.Size() >= 16)
        stream.SetLimit(stream.Size() - 4);
    if (stream.Size() < 16 || !stream.Read(magic, 4) || std::string(magic, 4) != std::string(kMagic, 4)) {
        problem = L"The file is not a template package.";
        return false;
    }
    // The finding is kept and not returned yet, because the checksum has the first word.
    const std::wstring found = CheckLayout(stream, items);
    // A damaged package says so first, whatever its damage looks like: the rest of the body is
    // read through the checksum.
    const bool read = stream.Pass(stream.Left());
    uint32_t stored = 0;
    if (read && (!stream.ReadTrailingU32(stored) || stored != stream.Checksum())) {
        problem = L"The template package is damaged or incomplete (its checksum does not match).";
        items.clear();
        return false;
    }
    // A body that could not be read to its end, for a read error or a cancel, has no checksum to
    // compare, so the layout's finding is not reported either. The items are emptied on every
    // failure.
    if (!read || !found.empty()) {
        problem = read ? found : L"The template package cannot be read.";
        items.clear();
        return false;
    }
    return true;
}

bool ReadTemplatePackage(const std::string& bytes, std::vector<SPackageEntry>& entries, std::wstring& problem)
{
    entries.clear();
    CPackageStream stream(bytes);
    std::vector<SPackageItem> items;
    if (!CheckTemplatePackage(stream, items, problem))
        return false;
    // The offsets count from the start of the same bytes the stream borrowed, so they index the
    // string directly.
    for (SPackageItem& item : items)
        entries.push_back({std::move(item.name), bytes.substr(static_cast<size_t>(item.offset), item.size)});
    return true;
}

} // namespace nsTitleNav
