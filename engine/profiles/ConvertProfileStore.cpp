// The output profile store and the process's one instance of it.
#include "engine/profiles/ConvertProfileStore.h"

#include <windows.h>

#include <memory>

#include "common/CaseFold.h"
#include "common/Path.h"
#include "common/Helpers.h"

namespace {

// Only the pointer is held, and nothing here releases it. A store uses it when no reader was set
// on the store itself.
IFileReader* g_profileFileReader = nullptr;

bool IsFormatGroupTitle(const std::wstring& title)
{
    return nsWin::EqualsNoCase(title, L"Common Video") || nsWin::EqualsNoCase(title, L"HD Video");
}

} // namespace

void SetProfileFileReader(IFileReader* reader)
{
    g_profileFileReader = reader;
}
IFileReader* GetProfileFileReader()
{
    return g_profileFileReader;
}

void ShowProfileProblem(const std::wstring& text)
{
    MessageBoxW(nullptr, text.c_str(), L"Profile file error", MB_OK | MB_ICONERROR);
}

bool CConvertProfileStore::Load(const std::wstring& folder)
{
    // The separate flag lets a store be given a null reader on purpose, which then means the plain
    // file and not the shared reader.
    IFileReader* reader = m_readerSet ? m_reader : GetProfileFileReader();
    if (!ReadProfileFile(nsWin::JoinPath(folder, L"Profile.xml"), m_profiles, reader, m_report))
        return false;
    // Must follow the profiles, whose ids the groups refer to. When Group.xml is missing the
    // result is false although m_profiles is already filled; GetConvertProfileStore clears that.
    const int groupFile = ReadGroupFile(nsWin::JoinPath(folder, L"Group.xml"), m_profiles, m_groups);
    return groupFile != 0 && !m_profiles.empty();
}

void CConvertProfileStore::Clear()
{
    m_filteredGroups.clear();
    m_groups.clear();
    m_profiles.clear();
}

const std::vector<SProfileGroup>& CConvertProfileStore::GetGroups(const wchar_t* category)
{
    if (!category)
        return m_groups;
    const bool device = nsWin::EqualsNoCase(category, L"Device");
    const bool format = nsWin::EqualsNoCase(category, L"Format");
    if (!device && !format)
        return m_groups;
    // The filtered list is a member, so a reference from an earlier filtered call shows the new
    // contents after this.
    m_filteredGroups.clear();
    // Device is whatever Format is not: "HD Video" goes to Format, and a title such as "Phones" to
    // Device.
    for (const SProfileGroup& group : m_groups)
        if (IsFormatGroupTitle(group.title) == format)
            m_filteredGroups.push_back(group);
    return m_filteredGroups;
}

const CConvertProfile* CConvertProfileStore::FindProfile(uint32_t id) const
{
    // The pointer leads into the map and stays valid while other profiles are added, but not past
    // Clear.
    const auto found = m_profiles.find(id);
    return found == m_profiles.end() ? nullptr : &found->second;
}

CConvertProfileStore* GetConvertProfileStore()
{
    // Built on first use and destroyed at process exit.
    static CConvertProfileStore store;
    static bool loaded = false;
    if (loaded)
        return &store;
    if (store.Load(GetModulePath(L"Profile"))) {
        loaded = true;
        return &store;
    }
    // The next call loads again. Profiles left over from this try would then be reported as
    // duplicates, and groups would be listed twice.
    store.Clear();
    return nullptr;
}
