// A program folder staged for one test: the program and its libraries and data files copied
// from the build's program folder, a skin written by the test, and the user's settings file
// pointed at that skin for the test's length (the file is put back afterwards).
#pragma once

#include <string>

#include "tests/support/TestFiles.h"

namespace programtest {

class CStagedProgram {
public:
    enum class ESkin { Test, Default };
    // The test's own small skin, or the program's default skin from the build.
    explicit CStagedProgram(ESkin skin = ESkin::Test);
    ~CStagedProgram();
    CStagedProgram(const CStagedProgram&) = delete;
    CStagedProgram& operator=(const CStagedProgram&) = delete;

    bool Ready() const { return m_ready; }
    const std::wstring& Folder() const { return m_folder.Path(); }
    std::wstring Program() const { return m_folder.File(L"Vostrel.exe"); }
    std::wstring SkinFolder() const { return m_folder.File(L"Skins\\Default\\"); }

    // Rewrites the settings file: the skin folder and further lines (name=value); by default the
    // media page at start-up is skipped.
    bool WriteSettings(const std::wstring& currentSkinPath, const std::wstring& moreLines = L"NextSkp=1\r\n");

private:
    testsupport::ScratchFolder m_folder{L"program"};
    std::wstring m_settingsFile;
    std::string m_savedSettings;
    bool m_hadSettings = false;
    bool m_ready = false;
};

} // namespace programtest
