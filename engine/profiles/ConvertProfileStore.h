// The output profile store: every profile of "Profile\Profile.xml" beside the program and the
// groups of "Profile\Group.xml" that arrange them for the user. Read once, then only looked up.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/profiles/ConvertProfile.h"

namespace nsWin {
class CMarkupDocument;
}
struct IFileReader;

struct SProfileItem {
    uint32_t profileId = 0;
    int32_t reserved = 0; // not set by the store
    std::wstring icon;
    std::wstring name;
    std::wstring desc;
};

struct SProfileGroup {
    std::wstring icon;
    std::wstring title;
    std::vector<SProfileItem> items;
};

using ProfileMap = std::map<uint32_t, CConvertProfile>;
// Tells whoever edits the profile files about a problem in them (a message box in the product).
using ProfileProblemReport = std::function<void(const std::wstring& text)>;

// The profile file's key for the file-management module.
inline constexpr wchar_t kProfileFileKey[] = L"k9pqte";

// The reader the shell found on the module bus at start-up; may be null.
void SetProfileFileReader(IFileReader* reader);
IFileReader* GetProfileFileReader();
void ShowProfileProblem(const std::wstring& text);

// 0 when the file does not exist, else 1 (also when it held no profile).
int ReadProfileFile(const std::wstring& path, ProfileMap& profiles, IFileReader* reader = GetProfileFileReader(),
                    const ProfileProblemReport& report = ShowProfileProblem);
void ParseProfileXml(nsWin::CMarkupDocument& document, ProfileMap& profiles,
                     const ProfileProblemReport& report = ShowProfileProblem);
// 0 when the file does not exist, else 1; groups are appended.
int ReadGroupFile(const std::wstring& path, const ProfileMap& profiles, std::vector<SProfileGroup>& groups);

class CConvertProfileStore {
public:
    CConvertProfileStore() = default;
    CConvertProfileStore(const CConvertProfileStore&) = delete;
    CConvertProfileStore& operator=(const CConvertProfileStore&) = delete;

    // Reads "Profile.xml" and "Group.xml" of the folder; true when both were read and at least
    // one profile exists.
    bool Load(const std::wstring& folder);
    // Forgets every profile and group.
    void Clear();

    // "Device": every group but the format groups; "Format": "Common Video" and "HD Video";
    // null or anything else: all groups. The list stays valid until the next "Device" or
    // "Format" call.
    const std::vector<SProfileGroup>& GetGroups(const wchar_t* category);

    const ProfileMap& Profiles() const { return m_profiles; }
    const CConvertProfile* FindProfile(uint32_t id) const;
    int GetSelectedProfileId() const { return m_selectedProfileId; }
    void SetSelectedProfileId(int id) { m_selectedProfileId = id; }

    // Where Load reads encoded files and reports problems; the process-wide reader and a
    // message box unless set.
    void SetFileReader(IFileReader* reader)
    {
        m_reader = reader;
        m_readerSet = true;
    }
    void SetProblemReport(ProfileProblemReport report) { m_report = std::move(report); }

private:
    ProfileMap m_profiles;
    std::vector<SProfileGroup> m_groups;
    int m_selectedProfileId = -1;
    std::vector<SProfileGroup> m_filteredGroups;
    IFileReader* m_reader = nullptr;
    bool m_readerSet = false;
    ProfileProblemReport m_report = ShowProfileProblem;
};

// The process's store, loaded from "Profile" in the program folder on first use; null while
// it cannot be loaded (the next call tries again).
CConvertProfileStore* GetConvertProfileStore();
