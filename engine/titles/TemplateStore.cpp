// The template store: loading, title folders and lookups.
#include "engine/titles/TemplateStore.h"

#include <algorithm>

#include "common/CaseFold.h"
#include "common/FileSystem.h"
#include "common/GdiplusSession.h"
#include "common/Handle.h"
#include "common/Helpers.h"
#include "common/MarkupDocument.h"
#include "common/Path.h"
#include "engine/titles/TemplateFonts.h"

namespace {

// Fills the store from a template folder and answers lookups by id. The constructor registers the
// shared fonts, parses the main Template.xml and then scans the title folders. For a title folder,
// found at start-up or added later through LoadTitleTemplate, the order matters: file size, broken
// fonts, font registration, then parsing, so that a refused folder leaves neither fonts nor titles
// behind. FindProfile and FindTitle hand out pointers into the store's own lists.
bool IsWithinTitleFileBound(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    // Both halves are needed: a file of 4 GiB plus 1 byte has a low half of 1 and would pass by
    // that alone.
    const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size <= kMaxTitleFileBytes)
        return true;
    OutputDebugStringW(
        (L"Title folder skipped, its Template.xml is larger than a template's: " + path + L"\n").c_str());
    return false;
}

} // namespace

SC_Profile_Templates* SC_Profile_Templates::GetInstance()
{
    // Built by the first call, which therefore does all the file reading; later calls return the
    // same store.
    static SC_Profile_Templates store(GetModulePath(L"template\\"));
    return &store;
}

SC_Profile_Templates::SC_Profile_Templates(const std::wstring& templateFolder, ELoad load)
    : m_templateFolder(nsWin::WithTrailingBackslash(templateFolder))
{
    // The folder is set even so, and the public loading steps can then be called one by one.
    if (load == ELoad::Nothing)
        return;
    // Font names are read and checked with GDI+; the session only counts up when it runs already.
    const nsWin::CGdiplusSession gdiplus;
    RegisterFonts(m_templateFolder + L"Font");
    nsWin::CMarkupDocument doc;
    doc.Load(m_templateFolder + L"Template.xml"); // a missing or broken file leaves no elements
    ParseTemplateXml(doc);
    ScanTitleFolders(m_templateFolder);
}

void SC_Profile_Templates::ScanTitleFolders(const std::wstring& templateFolder)
{
    const std::wstring titleRoot = nsWin::JoinPath(templateFolder, L"Title");
    WIN32_FIND_DATAW entry{};
    nsWin::CFindHandle find(FindFirstFileW(nsWin::JoinPath(titleRoot, L"*").c_str(), &entry));
    if (!find.IsValid())
        return;
    // Folders are taken in name order, so that every system lists the titles alike.
    std::vector<std::wstring> folders;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L".." || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        folders.push_back(nsWin::JoinPath(titleRoot, name));
    } while (FindNextFileW(find.Get(), &entry));
    std::sort(folders.begin(), folders.end(),
              [](const std::wstring& a, const std::wstring& b) { return nsWin::CompareNoCase(a, b) < 0; });
    for (const std::wstring& folder : folders) {
        const std::wstring file = nsWin::JoinPath(folder, L"Template.xml");
        // A folder without Template.xml is still used for its fonts.
        const bool described = nsWin::IsExistingFile(file);
        if (described && !IsWithinTitleFileBound(file))
            continue;
        // One broken font drops the whole folder, titles included. The test must precede the
        // registration, which would load the folder's other fonts.
        if (HoldsBrokenFont(folder)) {
            OutputDebugStringW((L"Title folder skipped: " + folder + L"\n").c_str());
            continue;
        }
        RegisterFontsOfFolder(folder);
        if (described)
            ParseTitleFile(file);
    }
}

bool SC_Profile_Templates::ParseTitleFile(const std::wstring& path)
{
    if (!IsWithinTitleFileBound(path))
        return false;
    nsWin::CMarkupDocument doc;
    if (!doc.Load(path) || !doc.FindElem(L"Templates"))
        return true; // read, and nothing in it: the folder counts as found
    doc.IntoElem();
    ReadTitles(doc, EGroups::FirstIfNew);
    return true;
}

bool SC_Profile_Templates::LoadTitleTemplate(const std::wstring& templateXmlPath)
{
    if (!nsWin::IsExistingFile(templateXmlPath) || !IsWithinTitleFileBound(templateXmlPath))
        return false;
    const nsWin::CGdiplusSession gdiplus;
    std::wstring folder = nsWin::FolderOf(templateXmlPath);
    // "C:\T\A\Template.xml" gives "C:\T\A\", which is cut to "C:\T\A"; an empty result or a lone
    // backslash is left as it is.
    if (folder.size() > 1)
        folder.pop_back(); // the folder without its trailing backslash
    if (HoldsBrokenFont(folder))
        return false;
    RegisterFontsOfFolder(folder);
    return ParseTitleFile(templateXmlPath);
}

// The type numbers match GetType of the two parts. The store owns the returned item, and list
// nodes do not move when more items are added.
SC_Profile_ShortInfo* SC_Profile_Templates::FindProfile(int type, int id)
{
    if (type == 1) {
        for (SC_Profile_Transition_Info& transition : transitions.transitions)
            if (transition.id == id)
                return &transition;
        return nullptr;
    }
    if (type == 2)
        return FindTitle(id);
    return nullptr;
}

// When titles share an id, the first one in the list wins.
SC_Title_Profile* SC_Profile_Templates::FindTitle(int id)
{
    for (SC_Title_Profile& title : titles.titles)
        if (title.id == id)
            return &title;
    return nullptr;
}

// A copy, so groups added later do not show in it.
std::vector<SC_Title_Group> SC_Profile_Templates::GetTitleGroups() const
{
    return titles.groups;
}
