// The grammar of Template.xml: transitions, title groups and titles with their pictures and
// texts. Element search only moves forward, so the elements must stand in this order.
#include "common/MarkupDocument.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TemplateValues.h"

namespace {

// A title without a usable "VideoSize" is drawn at this size.
constexpr SIZE kDefaultTitleSize = {640, 480};

// Goes to the debugger output only and returns nothing, so the reading carries on with whatever
// replacement value the caller uses.
void NoteTemplateValue(int titleId, const wchar_t* name, const std::wstring& value, const wchar_t* outcome)
{
    const std::wstring line =
        L"Templates: title " + std::to_wstring(titleId) + L": " + name + L" \"" + value + L"\" " + outcome + L".\n";
    OutputDebugStringW(line.c_str());
}

// A location that is given but not usable is left as it was, with a line.
void ReadLocation(const nsWin::CMarkupDocument& doc, int titleId, RECT& location)
{
    // A missing attribute and "-1" are both ordinary, so only other values that fail to parse are
    // reported. "10, 20, 100, 50" becomes the rectangle 10, 20, 110, 70, while "10, 20, 0, 50" has
    // no width, leaves the location alone and is noted.
    const std::wstring value = doc.GetAttrib(L"LocationPoint");
    ApplyLocationPoint(value, location);
    if (!value.empty() && value != L"-1" && !ParseLocationRect(value))
        NoteTemplateValue(titleId, L"LocationPoint", value, L"is not a usable rectangle and is ignored");
}

// A number outside 0 to 11 keeps the style the element already has. Text without a number reads as
// 0, which is in range, so it sets style 0.
void ReadStyle(const nsWin::CMarkupDocument& doc, int& style)
{
    const int value = ReadTemplateDecimal(doc.GetAttrib(L"style"));
    if (value >= 0 && value <= 11)
        style = value;
}

// A template because pictures and texts are separate types that share only the member names start,
// stop and end.
template <typename Element>
void ReadTiming(const nsWin::CMarkupDocument& doc, int titleId, int totalTime, Element& element)
{
    const int startT = ReadTemplateDecimal(doc.GetAttrib(L"StartT"));
    // Only the report is made here; the raw negative value is passed on, and
    // NormalizeTemplateTiming turns it into 0.
    if (startT < 0)
        NoteTemplateValue(titleId, L"StartT", doc.GetAttrib(L"StartT"), L"is negative; 0 is used");
    // A "StopT" or "Duration" without a number arrives as 0, not as the -1 that means until the
    // end.
    const STemplateTiming timing =
        NormalizeTemplateTiming(totalTime, startT, ReadTemplateDecimal(doc.GetAttrib(L"StopT")),
                                ReadTemplateDecimal(doc.GetAttrib(L"Duration")));
    element.start = timing.start;
    element.stop = timing.stop;
    element.end = timing.end;
}

} // namespace

// Adds to the store's lists and clears nothing. A document without a "Templates" element leaves
// the store unchanged.
void SC_Profile_Templates::ParseTemplateXml(nsWin::CMarkupDocument& doc)
{
    // The caller may have moved the position already, and a forward search from there could miss
    // the root.
    doc.ResetPos();
    if (!doc.FindElem(L"Templates"))
        return;
    doc.IntoElem();
    ReadTransitions(doc);
    ReadTitles(doc, EGroups::All);
}

void SC_Profile_Templates::ReadTransitions(nsWin::CMarkupDocument& doc)
{
    // Returns before stepping in, so the level is unchanged and ReadTitles can still search for
    // its element.
    if (!doc.FindElem(L"Transitions"))
        return;
    // The attributes belong to the current element, so they are read before IntoElem. This
    // description is also the sub-folder in which the icons are looked up.
    transitions.description = doc.GetAttrib(L"description");
    doc.IntoElem();
    while (doc.FindElem(L"Transition")) {
        SC_Profile_Transition_Info transition;
        transition.id = ReadTemplateDecimal(doc.GetAttrib(L"id"));
        transition.title = doc.GetAttrib(L"title");
        transition.icon = ResolveTemplateFile(m_templateFolder, transitions.description, doc.GetAttrib(L"icon"));
        transitions.transitions.push_back(std::move(transition));
    }
    // Back to the level of "Transitions", where "Titles" is searched for next.
    doc.OutOfElem();
}

// EGroups::All takes each group and title as it stands. EGroups::FirstIfNew takes at most one
// group, only when its id is new, and at most kMaxTitlesPerFolder titles.
void SC_Profile_Templates::ReadTitles(nsWin::CMarkupDocument& doc, EGroups groups)
{
    if (!doc.FindElem(L"Titles"))
        return;
    titles.description = doc.GetAttrib(L"description");
    const std::wstring subFolder = titles.description;
    doc.IntoElem();
    if (doc.FindElem(L"TitleGroupInfo")) {
        doc.IntoElem();
        while (doc.FindElem(L"Group")) {
            SC_Title_Group group;
            group.id = ReadTemplateDecimal(doc.GetAttrib(L"id"));
            group.description = doc.GetAttrib(L"description");
            // Groups with equal ids are all kept in this mode; ids are compared only for title
            // folders.
            if (groups == EGroups::All) {
                titles.groups.push_back(std::move(group));
                continue;
            }
            bool known = false;
            // Only the id decides. If group 3 exists, a second group 3 is dropped and the first
            // keeps its description; titles refer to groups by number, so theirs still match.
            for (const SC_Title_Group& existing : titles.groups)
                known = known || existing.id == group.id;
            if (!known)
                titles.groups.push_back(std::move(group));
            break; // a title folder brings one group at most
        }
        // Needed after the early break too: the search for "Title" runs at the level of
        // "TitleGroupInfo".
        doc.OutOfElem();
    }
    size_t read = 0;
    while (doc.FindElem(L"Title")) {
        // Tested after another title was found and before it is read, so a folder with exactly the
        // permitted number gives no message.
        if (groups == EGroups::FirstIfNew && read == kMaxTitlesPerFolder) {
            OutputDebugStringW((L"Templates: titles past the first " + std::to_wstring(kMaxTitlesPerFolder) +
                                L" of one title folder are left out.\n")
                                   .c_str());
            break;
        }
        ReadTitle(doc, subFolder);
        ++read;
    }
    doc.OutOfElem();
}

// The title's own attributes are read first, then its children. "Images" must be searched for
// before "Texts", and every IntoElem has its OutOfElem so that the caller's loop finds the next
// title.
void SC_Profile_Templates::ReadTitle(nsWin::CMarkupDocument& doc, const std::wstring& subFolder)
{
    SC_Title_Profile title;
    title.id = ReadTemplateDecimal(doc.GetAttrib(L"id"));
    title.description = doc.GetAttrib(L"description");
    // Read before the children, because the timing of each picture and text is worked out from it.
    title.totalTimeMs = ReadTemplateDecimal(doc.GetAttrib(L"Totaltime"));
    title.thumbPath = ResolveTemplateFile(m_templateFolder, subFolder, doc.GetAttrib(L"Thumb"));
    title.groupId = ReadTemplateDecimal(doc.GetAttrib(L"GroupID"));
    const std::wstring videoSize = doc.GetAttrib(L"VideoSize");
    const std::optional<SIZE> read = ParseVideoSize(videoSize);
    // A missing size takes the default silently; only one that is given and rejected is noted.
    if (!read && !videoSize.empty())
        NoteTemplateValue(title.id, L"VideoSize", videoSize, L"is not a usable size; 640x480 is used");
    const SIZE size = read.value_or(kDefaultTitleSize);
    title.width = size.cx;
    title.height = size.cy;

    doc.IntoElem();
    if (doc.FindElem(L"Images")) {
        doc.IntoElem();
        while (doc.FindElem(L"Image")) {
            SC_Title_Image image;
            image.path = ResolveTemplateFile(m_templateFolder, subFolder, doc.GetAttrib(L"Path"));
            ReadTiming(doc, title.id, title.totalTimeMs, image);
            ReadLocation(doc, title.id, image.location);
            ReadStyle(doc, image.style);
            title.images.push_back(std::move(image));
        }
        doc.OutOfElem();
    }
    if (doc.FindElem(L"Texts")) {
        doc.IntoElem();
        while (doc.FindElem(L"Text")) {
            SC_Title_Text text;
            text.content = doc.GetAttrib(L"content");
            // Without three readable numbers the text keeps the colour it was constructed with.
            if (const auto color = ParseTemplateColor(doc.GetAttrib(L"Color")))
                text.color = *color;
            text.font = ValidateFontSpec(doc.GetAttrib(L"Font"));
            ReadTiming(doc, title.id, title.totalTimeMs, text);
            ReadLocation(doc, title.id, text.location);
            ReadStyle(doc, text.style);
            title.texts.push_back(std::move(text));
        }
        doc.OutOfElem();
    }
    doc.OutOfElem();
    // Added last, when its pictures and texts are complete, since the local title is moved from
    // here.
    titles.titles.push_back(std::move(title));
}
