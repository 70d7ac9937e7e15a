// Reading Profile.xml (through the file-management module, or as a plain file) and Group.xml.
#include "engine/profiles/ConvertProfileStore.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "common/FileSystem.h"
#include "common/Helpers.h"
#include "common/MarkupDocument.h"
#include "common/StringConv.h"
#include "common/TextDecode.h"
#include "interfaces/FileReader.h"

namespace {

constexpr const wchar_t* kProfileAttributes[] = {L"icon", L"FourCC", L"FormatType", L"ovc", L"oac", L"fmt"};
// ParseProfileXml searches for the names in this order, so a new one belongs at the place where
// its element stands in the file.
constexpr const wchar_t* kProfileChildren[] = {L"name", L"desc",    L"resolution", L"fps",      L"vbr",    L"abr",
                                               L"sr",   L"channel", L"vquality",   L"aquality", L"vcodec", L"acodec"};
constexpr const wchar_t* kDefaultChildren[] = {L"resolution", L"fps", L"vbr", L"abr", L"sr", L"channel"};

// A decimal id; anything that is not a number from 1 to 2^32 - 1 gives 0.
uint32_t ReadId(const std::wstring& text)
{
    // A number too long for the type comes back as the type's limit and so fails the range check
    // as well. Callers take 0 as "no id".
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return value > 0 && value <= 0xFFFFFFFFLL ? static_cast<uint32_t>(value) : 0;
}

// Exactly the buffer's bytes: the data has no terminator of its own. The ANSI code page, unless a
// byte-order mark says UTF-8 or UTF-16.
std::wstring DecodedText(IFileBuffer& buffer)
{
    const int size = buffer.GetSize();
    const char* data = static_cast<const char*>(buffer.GetData());
    // An empty result makes ReadProfileFile load the file by its path instead.
    if (size <= 0 || !data)
        return std::wstring();
    std::wstring text;
    std::wstring problem;
    nsWin::DecodeTextBytes(std::string_view(data, static_cast<size_t>(size)), nsWin::ETextBytes::AnsiCodePage, text,
                           problem);
    return text;
}

// "W x H" with two positive numbers, as the encoder commands need it.
bool IsFrameSize(const std::wstring& text)
{
    const size_t x = text.find(L'x');
    if (x == std::wstring::npos || x == 0 || x + 1 == text.size())
        return false;
    // Only the first x is exempt, so a second x, a space or a sign makes the text invalid.
    for (size_t at = 0; at < text.size(); ++at)
        if (at != x && (text[at] < L'0' || text[at] > L'9'))
            return false;
    // At most five digits on each side keep both numbers far within a long. "1920x1080" passes
    // with four and four; "0x480" fails because its width is not positive.
    return x <= 5 && text.size() - x - 1 <= 5 && std::wcstol(text.c_str(), nullptr, 10) > 0 &&
           std::wcstol(text.c_str() + x + 1, nullptr, 10) > 0;
}

std::vector<std::wstring> ListItems(const std::wstring& list)
{
    std::vector<std::wstring> items;
    CSkinTokenReader tokens(list);
    while (!tokens.AtEnd())
        items.push_back(tokens.Next());
    return items;
}

// What keeps a profile from producing, or empty when it can: a container and both codecs, frame
// sizes of the form W x H, and each default one of its list's items.
std::wstring ProfileProblem(const CConvertProfile& profile)
{
    // The checks stop at the first problem, so a report names one reason even when the profile has
    // several.
    if (profile.GetFormat().empty())
        return L"it names no container (fmt)";
    if (profile.GetVideoCodec().empty() || profile.GetAudioCodec().empty())
        return L"it names no video or no audio codec (ovc, oac)";
    for (const std::wstring& size : ListItems(profile.GetValue(L"resolution")))
        if (!IsFrameSize(size))
            return L"its frame size \"" + size + L"\" is not W x H";
    for (const auto& [key, value] : profile.Defaults()) {
        if (key == L"resolution" && !IsFrameSize(value))
            return L"its default frame size \"" + value + L"\" is not W x H";
        const std::vector<std::wstring> items = ListItems(profile.GetValue(key));
        // The comparison is of text, not of numbers: with the list holding "29.97", a default of
        // "29.970" is refused. A default whose list has no items is accepted.
        if (!items.empty() && std::find(items.begin(), items.end(), value) == items.end())
            return L"its default " + key + L" \"" + value + L"\" is not in its list";
    }
    return {};
}

void NoteUnreadable(const std::wstring& path, const std::wstring& error)
{
    // Goes to the debugger output only; the report callback hears of single profiles, not of a
    // file that cannot be parsed.
    const std::wstring line = L"Profiles: \"" + path + L"\" is not read (" + error + L").\n";
    OutputDebugStringW(line.c_str());
}

} // namespace

// The result tells only whether the file exists: 1 comes back even when it could not be parsed or
// gave no profile. CConvertProfileStore::Load therefore also checks that the map is not empty.
int ReadProfileFile(const std::wstring& path, ProfileMap& profiles, IFileReader* reader,
                    const ProfileProblemReport& report)
{
    if (!nsWin::IsExistingFile(path))
        return 0;
    std::wstring text;
    // The reader has the first try. When there is none, or it gives no buffer or no text, the
    // document loads the file itself further down.
    if (reader) {
        if (IFileBuffer* buffer = reader->LoadFile(path.c_str(), kProfileFileKey, 0)) {
            text = DecodedText(*buffer);
            // The text is a copy by now, so nothing refers to the buffer's bytes after this.
            buffer->Release();
        }
    }
    nsWin::CMarkupDocument document;
    const bool parsed = text.empty() ? document.Load(path) : document.SetDoc(text);
    if (!parsed)
        NoteUnreadable(path, document.GetError());
    ParseProfileXml(document, profiles, report);
    return 1;
}

void ParseProfileXml(nsWin::CMarkupDocument& document, ProfileMap& profiles, const ProfileProblemReport& report)
{
    // The document may have been searched before, so the walk starts again from the top.
    document.ResetPos();
    if (!document.FindElem(L"profile"))
        return;
    document.IntoElem();
    while (document.FindElem(L"format")) {
        const uint32_t id = ReadId(document.GetAttrib(L"id"));
        if (id == 0)
            continue;
        // Only accepted profiles are in the map. When the first profile with an id was left out
        // for a problem, a later one with the same id can still take its place.
        if (profiles.count(id)) {
            if (report)
                report(L"Profile.xml: the profile id " + std::to_wstring(id) +
                       L" is used more than once. Only the first profile with this id is used.");
            continue;
        }
        CConvertProfile profile(id);
        // Each attribute gets an entry whether or not the element has it, whereas a child gets one
        // only when it is found.
        for (const wchar_t* attribute : kProfileAttributes)
            profile.AddValue(attribute, document.GetAttrib(attribute));
        // Forward-only: a child that stands before the last one found is not seen.
        for (const wchar_t* child : kProfileChildren)
            if (document.FindChildElem(child))
                profile.AddValue(child, document.GetChildData());
        if (document.FindChildElem(L"default")) {
            document.IntoElem();
            for (const wchar_t* child : kDefaultChildren)
                if (document.FindChildElem(child))
                    profile.AddDefault(child, document.GetChildData());
            // Undoes the IntoElem above, so that the outer loop goes on with the next format
            // element rather than searching inside this one's defaults.
            document.OutOfElem();
        }
        // Checked only after the defaults are read, because each default is compared with the list
        // stored under the same key.
        const std::wstring problem = ProfileProblem(profile);
        if (!problem.empty()) {
            if (report)
                report(L"Profile.xml: the profile id " + std::to_wstring(id) + L" is left out: " + problem + L".");
            continue;
        }
        profiles.emplace(id, std::move(profile));
    }
}

// The profiles must be read before this, since the ids of a group are looked up in them at once.
// As with ReadProfileFile, 0 means only that the file does not exist.
int ReadGroupFile(const std::wstring& path, const ProfileMap& profiles, std::vector<SProfileGroup>& groups)
{
    if (!nsWin::IsExistingFile(path))
        return 0;
    nsWin::CMarkupDocument document;
    if (!document.Load(path))
        NoteUnreadable(path, document.GetError());
    if (!document.FindElem(L"Groups"))
        return 1;
    document.IntoElem();
    while (document.FindElem(L"Group")) {
        SProfileGroup group;
        group.icon = document.GetAttrib(L"icon");
        group.title = document.GetAttrib(L"title");
        const std::wstring list = document.GetAttrib(L"subitems");
        CSkinTokenReader tokens(list);
        while (!tokens.AtEnd()) {
            const std::wstring token = tokens.Next();
            if (token.empty())
                continue;
            // Text that is no id turns into 0, and ParseProfileXml stores no profile under 0, so
            // it is skipped like an unknown id.
            const auto found = profiles.find(ReadId(token));
            if (found == profiles.end())
                continue; // unknown ids are skipped quietly
            const CConvertProfile& profile = found->second;
            group.items.push_back(
                {profile.GetId(), 0, profile.GetIcon(), profile.GetValue(L"name"), profile.GetValue(L"desc")});
        }
        // A group is kept even when none of its ids was found, so callers can meet one without
        // items.
        groups.push_back(std::move(group));
    }
    return 1;
}
