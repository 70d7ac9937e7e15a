// Shared helpers of the title navigation tests.
#include "tests/shell/titlenav/TitleNavTestSupport.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>

#include "common/GdiplusEncoders.h"
#include "common/GdiplusSession.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "tests/support/PictureSamples.h"

namespace titlenavtest {

// Builds the material of the title navigation tests: the XML of a title folder, a package holding
// that XML with a generated picture, and a temporary template folder for the download manager.
// TitlePackage puts the XML from TitleFolderXml and the picture's bytes into one package. The
// title's group is derived from its id, so 9301 gives 700 + 1 = 701, and ids with the same last
// two digits share a group. Descriptions must be ASCII without XML special characters, as they are
// narrowed and inserted unescaped.
std::string TitleFolderXml(int id, const std::wstring& description)
{
    std::string name;
    for (wchar_t c : description)
        name += static_cast<char>(c);
    const std::string number = std::to_string(id);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Templates>\n<Titles description=\"Title\\" + number +
           "\">\n<TitleGroupInfo>\n<Group id=\"" + std::to_string(700 + id % 100) +
           "\" description=\"Downloads\"/>\n"
           "</TitleGroupInfo>\n<Title id=\"" +
           number + "\" description=\"" + name + "\" Totaltime=\"3000\" Thumb=\"back.png\" GroupID=\"" +
           std::to_string(700 + id % 100) +
           "\" VideoSize=\"640,360\">\n<Images>\n<Image Path=\"back.png\" StartT=\"0\" StopT=\"-1\" Duration=\"-1\" "
           "LocationPoint=\"-1\" style=\"0\"/>\n</Images>\n<Texts>\n<Text content=\"Hello\" Color=\"255,255,255\" "
           "Font=\"DejaVu Sans,40,1\" StartT=\"0\" StopT=\"3000\" Duration=\"-1\" LocationPoint=\"0,100,640,80\" "
           "style=\"0\"/>\n</Texts>\n</Title>\n</Titles>\n</Templates>\n";
}

std::string TitlePackage(int id, const std::wstring& description, int extraFolders)
{
    // Opened before the sample picture is written and kept until the function returns.
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder scratch(L"titlenav picture");
    const std::wstring picture = scratch.File(L"back.png");
    testsupport::WriteSamplePicture(picture, L"image/png", 64, 36);
    // The picture must stay the second entry, because the loop below takes its bytes from
    // entries[1].
    std::vector<nsTitleNav::SPackageEntry> entries = {{L"Template.xml", TitleFolderXml(id, description)},
                                                      {L"back.png", testsupport::ReadBytes(picture)}};
    // With extraFolders = 2 this adds "part0\back.png" and "part1\back.png".
    for (int i = 0; i < extraFolders; ++i)
        entries.push_back({L"part" + std::to_wstring(i) + L"\\back.png", entries[1].bytes});
    return nsTitleNav::WriteTemplatePackage(entries);
}

std::wstring FileUrl(const std::wstring& path)
{
    wchar_t url[2048] = {};
    DWORD length = 2048;
    UrlCreateFromPathW(path.c_str(), url, &length, 0);
    return url;
}

CTemplateFolder::CTemplateFolder() : m_scratch(L"titlenav templates")
{
    // The scratch path ends in a backslash, which is dropped here; Contents adds it again for the
    // walk.
    m_path = m_scratch.Path().substr(0, m_scratch.Path().size() - 1);
    // Remembered before it is replaced and given back by the destructor. The manager is shared by
    // the whole process, so nested objects must end in reverse order.
    m_previous = COnlineProfileManager::GetInstance()->GetTemplateFolder();
    COnlineProfileManager::GetInstance()->SetTemplateFolder(m_path);
}

CTemplateFolder::~CTemplateFolder()
{
    COnlineProfileManager::GetInstance()->SetTemplateFolder(m_previous);
}

std::vector<std::wstring> CTemplateFolder::Contents() const
{
    return EntriesBelow(m_path + L"\\", false);
}

std::vector<std::wstring> EntriesBelow(const std::wstring& root, bool foldersOnly)
{
    std::vector<std::wstring> found;
    // A std::function, because the lambda has to call itself for each subfolder.
    std::function<void(const std::wstring&)> walk = [&](const std::wstring& relative) {
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW((root + relative + L"*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring name = data.cFileName;
            const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // Following "." or ".." would make the walk go round without end.
            if (name == L"." || name == L".." || (foldersOnly && !folder))
                continue;
            found.push_back(relative + name);
            if (folder)
                walk(relative + name + L"\\");
        } while (FindNextFileW(search, &data));
        FindClose(search);
    };
    walk(L"");
    // The order in which the search returns names depends on the file system, so sorting makes the
    // result comparable.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace titlenavtest
