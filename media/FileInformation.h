// The record in which the folder watcher reports one changed file: its folder and its find data.
#pragma once

#include <windows.h>

#include <string>

class CFileInformation {
public:
    CFileInformation() = default;
    CFileInformation(std::wstring folder, const WIN32_FIND_DATAW& findData)
        : m_folder(std::move(folder)), m_findData(findData)
    {
    }
    CFileInformation(const CFileInformation&) = default;
    CFileInformation& operator=(const CFileInformation&) = default;
    virtual ~CFileInformation() = default;

    std::wstring GetFileName() const { return m_findData.cFileName; }
    std::wstring GetFolder() const { return m_folder; }
    // Folder and name with one backslash between them (none after an empty folder).
    std::wstring GetFullPath() const;
    const WIN32_FIND_DATAW& GetFindData() const { return m_findData; }

private:
    std::wstring m_folder = L"default.txt";
    WIN32_FIND_DATAW m_findData{};
};
