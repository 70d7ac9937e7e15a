// The program's default skin (Skins\Default of the program folder): every section and entry is
// walked and whatever it names must be there (pictures that load, image-list names inside the
// image list, caption styles, enumerations, installed font faces, the pages and views the shell
// looks up, the profile icons); then every dialog section is built as a skinned dialog at its
// design size and 100 pixels wider and taller, with each control inside it and showing its skin.
#include "classlib/Image.h"
#include "common/Helpers.h"
#include "skin/SkinButton.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using nsSkin::ReadSkinRect;

// The result ends in a backslash, so callers append a file name directly.
std::wstring SkinFolder()
{
    return testsupport::ProgramFolder() + L"Skins\\Default\\";
}
std::wstring SkinFile()
{
    return SkinFolder() + L"skin.ini";
}

// The skin file is read afresh on each call and nothing is cached. A section without lines is what
// the tests take as a missing section.
std::vector<std::wstring> Lines(const std::wstring& section)
{
    std::vector<std::wstring> lines;
    CSkinIniFile(SkinFile()).ReadSection(section, lines);
    return lines;
}

// A missing key and a key with an empty value both come back as an empty string, and callers treat
// the two alike.
std::wstring Value(const std::wstring& section, const std::wstring& key)
{
    return CSkinIniFile::GetSectionValue(Lines(section), key, L"");
}

// The first token of every numbered entry of a control section.
std::vector<std::wstring> EntryNames(const std::wstring& section)
{
    std::vector<std::wstring> names;
    // ReadSkinToken cuts the token it returns off the front of its argument. The lambda takes the
    // entry by value so that it has its own string to consume, and the later field readers in
    // these tests depend on the same cutting.
    nsSkin::WalkSkinEntriesOverLineCount(Lines(section),
                                         [&](int, std::wstring value) { names.push_back(ReadSkinToken(value)); });
    return names;
}

// The comparison is exact, including case and the odd spellings in the required lists.
bool Has(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// GDI+ has to be running before CImage can load a file. The size is written only after a
// successful load, so on failure the caller's value stays as it was.
bool PictureLoads(const std::wstring& path, SIZE* size = nullptr)
{
    skindialogtest::EnsureGdiplus();
    CImage image;
    if (!image.Load(path))
        return false;
    if (size)
        *size = SIZE{image.GetWidth(), image.GetHeight()};
    return true;
}

std::vector<std::wstring> DialogSections()
{
    // The API fills the buffer with names that each end in a null, and an empty name closes the
    // list. The vector starts zeroed, so an empty result ends the loop at once.
    std::vector<wchar_t> names(65536);
    GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), SkinFile().c_str());
    std::vector<std::wstring> dialogs;
    // Steps over a name and its null: from MainDlg, seven letters, the next name starts eight
    // characters on. A section counts as a dialog when it has a Windowtype value.
    for (const wchar_t* name = names.data(); *name; name += wcslen(name) + 1)
        if (!Value(name, L"Windowtype").empty())
            dialogs.push_back(name);
    return dialogs;
}

// What the shell's windows look up by name, section by section.
struct SRequired {
    const wchar_t* section;
    // The table below fills these lists by position, so their order must not change without it.
    // The first seven are names of entries in the section's control subsections, while keys are
    // looked up in the section itself.
    std::vector<std::wstring> buttons, labels, edits, combos, sliders, progress, views, keys;
};

const std::vector<SRequired>& Required()
{
    // Built once, on the first call, and then shared by reference.
    static const std::vector<SRequired> required = {
        {L"MainDlg",
         {L"BtnNewProject", L"BtnOpenProject", L"BtnSaveProject", L"BtnMore", L"Minimize", L"BtnMaximize", L"Power_Off",
          L"BtnAddImage", L"BtnAddMusic", L"BtnEdit", L"BtnDelete", L"BtnClear", L"BtnUnfiedTransi", L"BtnStart"},
         {L"MainDlgTitle"},
         {},
         {},
         {},
         {},
         {L"BrowseFileWnd", L"PreViewWnd", L"SlideList", L"TitleWnd", L"MusicList", L"ProfileCombo"},
         {L"InitSize"}},
        {L"BrowseFileWnd",
         {L"BtnMediaView", L"BtnTitleView", L"BtnEffectView", L"BtnImportFile"},
         {},
         {},
         {},
         {},
         {},
         {L"ListWnd", L"TitleView", L"EffectView"},
         {L"InitSize"}},
        {L"ListWnd",
         {L"BtnThumbnailAll", L"BtnThumbnailImage", L"BtnThumbnailVideo", L"BtnThumbnailAudio", L"SaveToComputer"},
         {L"FolderName"},
         {},
         {},
         {},
         {},
         {L"FolderList"},
         {L"InitSize"}},
        {L"FolderList", {}, {}, {}, {}, {}, {}, {}, {L"WndMoveType"}},
        {L"TitleView", {L"BtnDownProfile"}, {}, {}, {}, {}, {}, {L"TemplateList", L"ThumblistCtrl"}, {}},
        {L"EffectView", {}, {}, {}, {}, {}, {}, {L"ThumblistCtrl"}, {}},
        {L"TemplateList", {}, {}, {}, {}, {}, {}, {}, {L"WndMoveType"}},
        {L"PreViewWnd", {L"BntPlay", L"BntStop"}, {L"labPlayTime"}, {}, {}, {L"PlayProgressMM"}, {}, {}, {L"InitSize"}},
        {L"SlideList", {}, {}, {}, {}, {}, {}, {}, {L"BackColor", L"FirstItem", L"SecondItem", L"DefautItem"}},
        {L"MusicList", {}, {}, {}, {}, {}, {}, {}, {L"WndMoveType"}},
        {L"TitleWnd", {}, {}, {}, {}, {}, {}, {}, {L"WndMoveType"}},
        {L"ExportFileWnd",
         {L"BtnDev", L"BtnFmt", L"BtnYoutebe", L"BtnFacebook", L"BtnAdvset", L"BtnSaveVideo", L"BtnUpload",
          L"BtnClose"},
         {L"LabDevice", L"LabDeviceValue"},
         {},
         {},
         {},
         {},
         {L"DeviceWnd", L"AdvsetCofWnd", L"FaceBookUploadWnd"},
         {L"InitSize"}},
        {L"DeviceWnd",
         {L"BtnFolder"},
         {L"LabModeNoticeText"},
         {L"editName", L"editFolder"},
         {L"cbOutPutMode"},
         {},
         {},
         {},
         {L"Main", L"DevImage"}},
        {L"AdvsetCofWnd",
         {},
         {},
         {},
         {L"cbResolution", L"cbVideoRate", L"cbAudioRate", L"cbSampleRate"},
         {},
         {},
         {},
         {}},
        {L"FaceBookUploadWnd",
         {L"BtnCreateUpload", L"BtnFolderF"},
         {},
         {L"editTiltelF", L"editFolderF"},
         {},
         {},
         {},
         {},
         {}},
        {L"YoutebeUploadWnd", {}, {}, {}, {}, {}, {}, {}, {L"Main"}},
        {L"TotalProgressDlg",
         {L"BtnProgressCancel"},
         {L"labTotalPos", L"labTotalProgressTitle"},
         {},
         {},
         {},
         {L"TotalProgress"},
         {},
         {L"InitSize"}},
        {L"TitleNavDlg",
         {L"BtnNext", L"BtnNavDlgClose", L"BtnCustomProfile"},
         {},
         {},
         {},
         {},
         {},
         {},
         {L"InitSize", L"WebDlg"}},
        {L"MediaNavDlg",
         {L"BtnNextSkip", L"BtnMediaNavDlgFinish", L"BtnMediaNavDlgClose"},
         {},
         {},
         {},
         {},
         {},
         {L"ImageThumblist"},
         {L"InitSize"}},
        {L"ProfilePopup",
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {L"TextClr", L"BkClr", L"HiTextClr", L"HiBkClr", L"BorderClr", L"Width", L"Height", L"SplitLine", L"MaxColumn",
          L"LItemLeft", L"LItemTop", L"LItemWidth", L"LItemHeight", L"SpanH", L"SpanV", L"IconHeight", L"GroupFont",
          L"ListFont"}},
        {L"SCROLLBAR", {}, {}, {}, {}, {}, {}, {}, {L"TrackColor", L"ThumbColor", L"ThumbDownColor", L"ArrowColor"}},
    };
    return required;
}

// EnumFontFamiliesExW calls this only for a font that matches the query, so being called at all is
// the answer. The last argument carries the address of the caller's bool.
int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero stops the enumeration, since one match is enough.
    return 0;
}

// Findings are gathered here instead of failing on the spot, so one run lists everything that is
// absent. It outlives the fixture object, which is why SetUp empties it.
std::vector<std::wstring> Missing;

// Only records the text. The test fails later, in TearDown, with one failure for each entry.
void Report(const std::wstring& what)
{
    Missing.push_back(what);
}

class DefaultSkin : public testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the assertion, because TearDown runs even when SetUp fails and would
        // otherwise repeat the findings of an earlier test.
        Missing.clear();
        ASSERT_TRUE(testsupport::FileExists(SkinFile())) << "no default skin in the program folder";
    }
    void TearDown() override
    {
        for (const std::wstring& what : Missing)
            ADD_FAILURE() << "missing: " << std::string(what.begin(), what.end());
    }
};

TEST_F(DefaultSkin, HasEveryNameTheShellLooksUp)
{
    for (const SRequired& r : Required()) {
        const std::wstring s = r.section;
        // A missing section does not end the round: the names expected in it are still reported
        // one by one below.
        if (Lines(s).empty())
            Report(L"section [" + s + L"]");
        // Joins the section and the suffix, so MainDlg with /BUTTONS reads [MainDlg/BUTTONS], and
        // an absent BtnStart is reported under that heading. The check runs one way: entries in
        // the skin that the table does not list are accepted.
        const auto check = [&](const std::vector<std::wstring>& names, const wchar_t* suffix) {
            const std::vector<std::wstring> present = EntryNames(s + suffix);
            for (const std::wstring& name : names)
                if (!Has(present, name))
                    Report(L"[" + s + suffix + L"] " + name);
        };
        check(r.buttons, L"/BUTTONS");
        check(r.labels, L"/TEXTINFO");
        check(r.edits, L"/EDITS");
        check(r.combos, L"/COMBOBOXINFO");
        check(r.sliders, L"/TRACKBARINFO");
        check(r.progress, L"/PROGRESSINFO");
        check(r.views, L"/APPVIEWS");
        for (const std::wstring& key : r.keys)
            if (Value(s, key).empty())
                Report(L"[" + s + L"] " + key);
    }
    // These pictures are looked for by fixed file names in the skin folder, not through an entry
    // of the skin file.
    for (const wchar_t* picture :
         {L"VideoNormal.PNG", L"A.png", L"B.png", L"DefaultVideoimg.bmp", L"DefaultImageimg.bmp",
          L"DefaultMusicimg.bmp", L"left_side.bmp", L"right_side.bmp", L"ImportMedia.PNG"})
        if (!PictureLoads(SkinFolder() + picture))
            Report(std::wstring(L"picture ") + picture);
}

TEST_F(DefaultSkin, EveryPictureFontNameAndEnumerationItNamesExists)
{
    const CSkinIniFile file(SkinFile());
    SIZE listSize{};
    // When the image list does not load, listSize stays 0 x 0, so the entries walked next are
    // reported as lying outside it as well.
    if (!PictureLoads(SkinFolder() + file.GetString(L"SKININFO", L"ImageList", L""), &listSize))
        Report(L"[SKININFO] ImageList");
    std::set<std::wstring> listNames;
    // The names collected here are what the slider thumbs are checked against further down, so
    // this walk has to come first. Right and bottom are exclusive: in a list 44 wide, a rectangle
    // from 33 to 44 fits and one ending at 45 does not. Empty and reversed rectangles are reported
    // too.
    nsSkin::WalkSkinEntriesUntilGap(Lines(L"IMAGELISTINFO"), [&](int number, std::wstring value) {
        const std::wstring name = ReadSkinToken(value);
        const RECT rect = ReadSkinRect(value);
        listNames.insert(name);
        if (rect.right > listSize.cx || rect.bottom > listSize.cy || rect.right <= rect.left || rect.bottom <= rect.top)
            Report(L"[IMAGELISTINFO] " + name + L" inside the image list");
    });
    // The first token of each entry is the name that buttons refer to: fonts for caption styles,
    // enums for tooltip enumerations.
    std::set<std::wstring> fonts, enums;
    nsSkin::WalkSkinEntriesUntilGap(Lines(L"FONTSINFO"),
                                    [&](int, std::wstring value) { fonts.insert(ReadSkinToken(value)); });
    nsSkin::WalkSkinEntriesUntilGap(Lines(L"ENUMS"),
                                    [&](int, std::wstring value) { enums.insert(ReadSkinToken(value)); });

    std::set<std::wstring> faces;
    HDC screen = GetDC(nullptr);
    // Each face is looked up once, and the name is remembered whether it was found or not, so a
    // missing font used by many labels is reported a single time. An empty name is passed over.
    const auto face = [&](const std::wstring& name) {
        if (name.empty() || faces.count(name))
            return;
        LOGFONTW query{};
        // DEFAULT_CHARSET makes the query match the face in any character set, so only the name
        // decides.
        query.lfCharSet = DEFAULT_CHARSET;
        // Copies at most 31 characters. The zeroed structure supplies the final null when a name
        // fills the field.
        wcsncpy(query.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        bool found = false;
        EnumFontFamiliesExW(screen, &query, FontFound, reinterpret_cast<LPARAM>(&found), 0);
        if (!found)
            Report(L"installed font " + name);
        faces.insert(name);
    };
    nsSkin::WalkSkinEntriesUntilGap(Lines(L"FONTSINFO"), [&](int, std::wstring value) {
        // The face is the fourth field of a font entry, so the three before it are read and
        // dropped.
        for (int i = 0; i < 3; ++i)
            ReadSkinToken(value);
        face(ReadSkinToken(value));
    });

    for (const std::wstring& dialog : DialogSections()) {
        // These keys are optional, so an absent one is passed over and only a value that does not
        // load is reported. Main alone is required, which the check after this loop covers.
        for (const wchar_t* key : {L"Main", L"Over", L"Down", L"Disabled", L"NormalNoAdvancedPanel",
                                   L"MaskNoAdvancedPanel", L"ResizingMask"}) {
            const std::wstring value = Value(dialog, key);
            if (!value.empty() && !PictureLoads(SkinFolder() + value))
                Report(L"[" + dialog + L"] " + key + L"=" + value);
        }
        if (Value(dialog, L"Main").empty())
            Report(L"[" + dialog + L"] Main");
        // Fields can only be reached in order: name, rectangle, four tokens that are not checked
        // here, tooltip enumeration, caption, caption style. Leaving out one read would shift all
        // the later ones.
        nsSkin::WalkSkinEntriesUntilGap(Lines(dialog + L"/BUTTONS"), [&](int, std::wstring value) {
            const std::wstring name = ReadSkinToken(value);
            ReadSkinRect(value);
            for (int i = 0; i < 4; ++i)
                ReadSkinToken(value);
            const std::wstring tooltipEnum = ReadSkinToken(value);
            const std::wstring caption = ReadSkinToken(value);
            const std::wstring font = ReadSkinToken(value);
            // The style matters only for a button with a caption, so a button without one may name
            // any style or none.
            if (!caption.empty() && !fonts.count(font))
                Report(L"[" + dialog + L"/BUTTONS] " + name + L" caption style " + font);
            if (!tooltipEnum.empty() && !enums.count(tooltipEnum))
                Report(L"[" + dialog + L"/BUTTONS] " + name + L" enumeration " + tooltipEnum);
        });
        nsSkin::WalkSkinEntriesOverLineCount(Lines(dialog + L"/TEXTINFO"), [&](int, std::wstring value) {
            // The label's name is dropped because the face is the second field.
            ReadSkinToken(value);
            face(ReadSkinToken(value));
        });
        nsSkin::WalkSkinEntriesOverLineCount(Lines(dialog + L"/TRACKBARINFO"), [&](int, std::wstring value) {
            const std::wstring name = ReadSkinToken(value);
            // A slider entry names four thumb pictures after its own name. Each must be in the
            // image list, and an empty name is looked up like the others instead of being passed
            // over.
            for (int i = 0; i < 4; ++i) {
                const std::wstring thumb = ReadSkinToken(value);
                if (!listNames.count(thumb))
                    Report(L"[" + dialog + L"/TRACKBARINFO] " + name + L" thumb " + thumb);
            }
        });
    }
    // The checks above report and carry on instead of asserting, so control always gets here and
    // the screen DC is given back.
    ReleaseDC(nullptr, screen);

    // Pictures the views take from their APPVIEWS parameters.
    std::wstring music = Value(L"MainDlg/APPVIEWS", L"6");
    // Twelve fields are dropped and all the text that remains is taken as the file name, unlike
    // the next two entries, where a single token is read. If the entry is missing, only the folder
    // path is left, which does not load and is reported.
    for (int i = 0; i < 12; ++i)
        ReadSkinToken(music);
    if (!PictureLoads(SkinFolder() + music))
        Report(L"music block picture " + music);
    std::wstring title = Value(L"MainDlg/APPVIEWS", L"4");
    // The frame picture is the sixth field, after the five dropped here.
    for (int i = 0; i < 5; ++i)
        ReadSkinToken(title);
    if (!PictureLoads(SkinFolder() + ReadSkinToken(title)))
        Report(L"title card frame");
    std::wstring combo = Value(L"MainDlg/APPVIEWS", L"1");
    for (int i = 0; i < 5; ++i)
        ReadSkinToken(combo);
    SIZE bands{};
    // The picture is divided into four bands of equal height: 96 rows give 24 each, while 98 would
    // leave two over. The height is tested only after a successful load, when bands has been
    // filled.
    if (!PictureLoads(SkinFolder() + ReadSkinToken(combo), &bands) || bands.cy % 4 != 0)
        Report(L"profile button picture of four bands");
}

TEST_F(DefaultSkin, HasTheIconOfEveryProfileAndGroup)
{
    const std::string profiles = testsupport::ReadBytes(VOSTREL_SOURCE_DIR L"\\assets\\Profile\\Profile.xml");
    const std::string groups = testsupport::ReadBytes(VOSTREL_SOURCE_DIR L"\\assets\\Profile\\Group.xml");
    // Without these two checks an unreadable file would give no matches, and the loops below would
    // pass without testing anything.
    ASSERT_FALSE(profiles.empty());
    ASSERT_FALSE(groups.empty());
    // Captures the text between the quotes of each icon attribute. The iterators refer to this
    // object and to the searched string, so both must outlive the loops.
    const std::regex icon("icon=\"([^\"]+)\"");
    for (std::sregex_iterator it(profiles.begin(), profiles.end(), icon), end; it != end; ++it) {
        const std::string found = (*it)[1].str();
        const std::wstring name(found.begin(), found.end());
        // A profile needs two pictures: an icon value of abc asks for abc.png and abc_small.png.
        for (const std::wstring& file : {name + L".png", name + L"_small.png"})
            if (!PictureLoads(SkinFolder() + L"Icons\\" + file))
                Report(L"Icons\\" + file);
    }
    for (std::sregex_iterator it(groups.begin(), groups.end(), icon), end; it != end; ++it) {
        const std::string found = (*it)[1].str();
        const std::wstring name(found.begin(), found.end());
        const std::wstring path = SkinFolder() + L"Icons\\" + name + L".ico";
        // Groups use a real icon file, loaded at 16 x 16. An icon loaded from a file this way
        // belongs to the caller, hence the DestroyIcon below.
        HICON loaded = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
        if (!loaded)
            Report(L"Icons\\" + name + L".ico");
        else
            DestroyIcon(loaded);
    }
}

// Builds a dialog section; each control lies inside the window and shows its part of the skin.
class DefaultSkinDialogs : public testing::TestWithParam<int> {};

TEST_P(DefaultSkinDialogs, EverySectionBuildsAtItsDesignSizeAndLarger)
{
    const int grow = GetParam();
    for (const std::wstring& section : DialogSections()) {
        SCOPED_TRACE(std::string(section.begin(), section.end()) + " +" + std::to_string(grow));
        std::wstring size = Value(section, L"InitSize");
        RECT design = ReadSkinRect(size);
        // A section without a usable InitSize takes the size of its Main picture. With a picture
        // of 140 x 80 and a growth of 100, the window is opened at 240 x 180.
        if (design.right <= design.left) {
            SIZE main{};
            ASSERT_TRUE(PictureLoads(SkinFolder() + Value(section, L"Main"), &main));
            design = RECT{0, 0, main.cx, main.cy};
        }
        const int width = design.right - design.left + grow, height = design.bottom - design.top + grow;
        // A new dialog for each section, so no controls or pictures carry over from the one
        // before.
        skindialogtest::CTestSkinDialog dialog;
        ASSERT_TRUE(dialog.Open(SkinFile(), section, width, height));
        const RECT window = dialog.GetWindowRect();
        EXPECT_EQ(window.right - window.left, width);
        EXPECT_EQ(window.bottom - window.top, height);
        EXPECT_NE(dialog.GetMainImage(), nullptr);
        size_t controls = 0;
        // Compares the controls that were built with the entries counted straight from the skin
        // file, so an entry that produced no control shows up. A failed ASSERT in here leaves only
        // the lambda, and the other kinds of control are still checked.
        const auto inside = [&](const auto& entries, const wchar_t* kind, const wchar_t* suffix) {
            EXPECT_EQ(entries.size(), EntryNames(section + suffix).size()) << std::wstring(kind).size();
            for (const auto& entry : entries) {
                ++controls;
                ASSERT_TRUE(entry->window && entry->window->m_hWnd)
                    << std::string(entry->name.begin(), entry->name.end());
                RECT placed = entry->window->GetWindowRect();
                // GetWindowRect answers in screen coordinates. A null source window means the
                // screen, and the rectangle is passed as two points, so both corners are moved
                // into the dialog's coordinates.
                MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
                EXPECT_GE(placed.left, 0);
                EXPECT_GE(placed.top, 0);
                // The right and bottom edges are exclusive, so a control that touches the window's
                // border still passes.
                EXPECT_LE(placed.right, width);
                EXPECT_LE(placed.bottom, height);
            }
        };
        inside(dialog.GetButtons(), L"button", L"/BUTTONS");
        inside(dialog.GetLabels(), L"label", L"/TEXTINFO");
        inside(dialog.GetSliders(), L"slider", L"/TRACKBARINFO");
        inside(dialog.GetProgressBars(), L"progress", L"/PROGRESSINFO");
        inside(dialog.GetEdits(), L"edit", L"/EDITS");
        inside(dialog.GetComboBoxes(), L"combo", L"/COMBOBOXINFO");
        // A button shows the dialog's Main picture at its skin rectangle.
        for (const auto& button : dialog.GetButtons()) {
            // Picks a button whose look is predictable: a disabled one may show another picture, a
            // hidden one paints nothing, and a caption could cover the sampled pixel.
            if (!button->enabled || !button->window->IsWindowVisible() || !button->caption.empty())
                continue;
            button->window->Invalidate(FALSE);
            button->window->UpdateWindow();
            // The button must have finished painting before the main picture is selected below,
            // because a bitmap can be selected into only one DC at a time.
            testwin::PumpPending();
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, dialog.GetMainImage());
            // The button's rectangle gives its place in the main picture, so this pixel must equal
            // the one at 1,1 inside the button, even when the larger window has moved the button.
            const COLORREF expected = GetPixel(dc, button->rect.left + 1, button->rect.top + 1);
            // Puts the old bitmap back before the DC is deleted, which frees the dialog's picture
            // for its own painting.
            SelectObject(dc, old);
            DeleteDC(dc);
            EXPECT_EQ(testwin::WindowPixel(button->window->m_hWnd, 1, 1), expected)
                << std::string(button->name.begin(), button->name.end());
            // One suitable button for each dialog is enough.
            break;
        }
        // The window goes while its C++ object still exists, and the pump clears leftover messages
        // before the next section opens.
        dialog.DestroyWindow();
        testwin::PumpPending();
    }
}

// Each value makes its own test run over all the dialog sections.
INSTANTIATE_TEST_SUITE_P(DesignAndLarger, DefaultSkinDialogs, testing::Values(0, 100));

} // namespace
