// A staged program folder.
#include "tests/shell/app/ProgramFolder.h"

#include <shlobj.h>

#include "common/StringConv.h"
#include "tests/shell/ShellTestSkin.h"

namespace programtest {

namespace {

// Stages a runnable copy of the program in a scratch folder and points the user's settings file at
// the skin in it. The constructor copies the files, adds a skin, saves the bytes of the present
// settings file and then writes its own; the destructor puts the old state back. That settings
// file lies in the user's application data, not in the scratch folder, so two staged programs
// alive at once would overwrite each other's settings.
bool CopyTree(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((from + L"*").c_str(), &found);
    // A source folder that cannot be searched counts as copied, which is why the constructor also
    // looks for skin.ini after copying the default skin.
    if (search == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        // The copy stands before "&& ok", so one failure makes the result false without stopping
        // the remaining files.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(from + name + L"\\", to + name + L"\\") && ok;
        else
            ok = CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

std::wstring SettingsFile()
{
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData);
    return std::wstring(appData) + L"\\Vostrel\\Settings.ini";
}

} // namespace

CStagedProgram::CStagedProgram(ESkin skin)
{
    const std::wstring from = testsupport::ProgramFolder();
    bool ok = true;
    for (const wchar_t* file :
         {L"Vostrel.exe", L"Buildmark.dll", L"Setkeeper.dll", L"Filedeck.dll", L"Clipforge.dll", L"Mediamorph.dll",
          L"Framegrab.dll", L"mediavault.dll", L"DibLibDll.dll", L"Product.ini"})
        ok = CopyFileW((from + file).c_str(), m_folder.File(file).c_str(), FALSE) && ok;
    CopyFileW((from + L"SkinScrollBar.dll").c_str(), m_folder.File(L"SkinScrollBar.dll").c_str(), FALSE); // optional
    ok = CopyTree(from + L"Profile\\", m_folder.File(L"Profile\\")) && ok;
    ok = CopyTree(from + L"Language\\", m_folder.File(L"Language\\")) && ok;
    // The title dialog of every start offers the shipped titles; downloads go through Streamlift.
    ok = CopyTree(from + L"template\\", m_folder.File(L"template\\")) && ok;
    // These results are not looked at, so a build without these files can still be ready.
    for (const wchar_t* file : {L"Streamlift.dll", L"loading.html", L"Guide.txt", L"Anleitung.txt"})
        CopyFileW((from + file).c_str(), m_folder.File(file).c_str(), FALSE);
    // CreateDirectoryW makes one level at a time, so Skins has to exist before Skins\Default.
    CreateDirectoryW(m_folder.File(L"Skins").c_str(), nullptr);
    CreateDirectoryW(SkinFolder().c_str(), nullptr);
    if (skin == ESkin::Default)
        ok = CopyTree(from + L"Skins\\Default\\", SkinFolder()) &&
             testsupport::FileExists(SkinFolder() + L"skin.ini") && ok;
    else
        ok = shelltest::WriteShellSkin(SkinFolder()) && ok;

    // The old bytes must be read before WriteSettings replaces them. When staging failed, "&&"
    // skips that write and the user's file stays as it was.
    m_settingsFile = SettingsFile();
    m_hadSettings = testsupport::FileExists(m_settingsFile);
    if (m_hadSettings)
        m_savedSettings = testsupport::ReadBytes(m_settingsFile);
    m_ready = ok && WriteSettings(SkinFolder());
}

CStagedProgram::~CStagedProgram()
{
    // A user who had no settings file gets none left behind.
    if (m_hadSettings)
        testsupport::WriteBytes(m_settingsFile, m_savedSettings);
    else
        DeleteFileW(m_settingsFile.c_str());
}

bool CStagedProgram::WriteSettings(const std::wstring& currentSkinPath, const std::wstring& moreLines)
{
    // Backslashes are doubled in the file: C:\a\b is written as C:\\a\\b.
    std::wstring escaped;
    for (wchar_t c : currentSkinPath) {
        if (c == L'\\')
            escaped += L'\\';
        escaped += c;
    }
    const std::wstring folder = m_settingsFile.substr(0, m_settingsFile.find_last_of(L'\\'));
    CreateDirectoryW(folder.c_str(), nullptr);
    // The further lines go in unchanged ahead of the skin path, so they must end with their own
    // line break or the path would join the last of them.
    return testsupport::WriteBytes(
        m_settingsFile, nsWin::WideToUtf8(L"[Settings]\r\n" + moreLines + L"CurrentSkinPath=" + escaped + L"\r\n"));
}

} // namespace programtest
