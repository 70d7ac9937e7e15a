// The template store: the transition and title templates shipped in the "template" folder
// beside the program (and title folders added later under "template\Title"), read once.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/records/TitleProfile.h"

namespace nsWin {
class CMarkupDocument;
}

// One part of the store: 1 = transitions, 2 = titles.
struct SC_Profile_Type {
    virtual ~SC_Profile_Type() = default;
    virtual int GetType() const = 0;
    virtual std::wstring GetDescription() const = 0;
};

struct SC_Profile_Transition_Info : SC_Profile_ShortInfo {
    int id = 0;
    std::wstring title;
    std::wstring icon; // the picture's full path when it was found, else as written

    std::wstring GetThumbPath() const override { return icon; }
};

struct SC_Title_Group {
    int kind = 2;
    int id = 0;
    std::wstring description;
};

struct SC_Profile_Transitions : SC_Profile_Type {
    std::wstring description; // also the sub-folder of the transitions' files
    std::list<SC_Profile_Transition_Info> transitions;

    int GetType() const override { return 1; }
    std::wstring GetDescription() const override { return description; }
};

struct SC_Profile_Titles : SC_Profile_Type {
    std::wstring description;           // also the sub-folder of the titles' files
    std::list<SC_Title_Profile> titles; // a list, so that found titles stay put while more are added
    std::vector<SC_Title_Group> groups;

    int GetType() const override { return 2; }
    std::wstring GetDescription() const override { return description; }
};

// Bounds of one title folder's "Template.xml" (a downloaded template: one or two titles, a few
// kilobytes). A larger file is not read, and titles past the count are left out, so a start-up or
// an install never reads an outside file without end on the window's thread.
inline constexpr unsigned long long kMaxTitleFileBytes = 256u * 1024;
inline constexpr size_t kMaxTitlesPerFolder = 64;

class SC_Profile_Templates {
public:
    enum class ELoad { Everything, Nothing };

    // The process-wide store, loaded from the program folder's "template" on first use.
    static SC_Profile_Templates* GetInstance();

    // A store of another template folder (with its trailing backslash or without): tools and tests.
    explicit SC_Profile_Templates(const std::wstring& templateFolder, ELoad load = ELoad::Everything);
    SC_Profile_Templates(const SC_Profile_Templates&) = delete;
    SC_Profile_Templates& operator=(const SC_Profile_Templates&) = delete;

    // Type 1: a transition, type 2: a title; null when no item has the id or for other types.
    SC_Profile_ShortInfo* FindProfile(int type, int id);
    SC_Title_Profile* FindTitle(int id);
    std::vector<SC_Title_Group> GetTitleGroups() const;
    // Adds the titles of one more title folder; false when the file does not exist or is larger than
    // kMaxTitleFileBytes, or the folder holds a broken font.
    bool LoadTitleTemplate(const std::wstring& templateXmlPath);

    // The steps of loading.
    void ParseTemplateXml(nsWin::CMarkupDocument& doc);
    // False (with a debug line) for a file larger than kMaxTitleFileBytes; one that does not parse adds nothing.
    bool ParseTitleFile(const std::wstring& path);
    void ScanTitleFolders(const std::wstring& templateFolder);

    const std::wstring& TemplateFolder() const { return m_templateFolder; }

    SC_Profile_Transitions transitions;
    SC_Profile_Titles titles;

private:
    enum class EGroups { All, FirstIfNew };
    void ReadTransitions(nsWin::CMarkupDocument& doc);
    void ReadTitles(nsWin::CMarkupDocument& doc, EGroups groups);
    void ReadTitle(nsWin::CMarkupDocument& doc, const std::wstring& subFolder);

    std::wstring m_templateFolder; // with its trailing backslash
};
