// The template pages and the storyboard seen from outside the program: where the skin puts them,
// what they show, and a mouse drag between them.
#include "tests/shell/session/SessionTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "common/Path.h"
#include "common/StringConv.h"
#include "engine/titles/TemplateStore.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionSupport.h"

namespace sessiontest {

namespace {

// The numbers of a view entry "Name,x,y,w,h,more..." of a skin section; empty when the section
// has no entry of that name.
std::vector<int> SkinViewNumbers(const std::wstring& skinFolder, const wchar_t* section, const wchar_t* name)
{
    std::vector<wchar_t> buffer(32768, L'\0');
    const std::wstring ini = WithBackslash(skinFolder) + L"skin.ini";
    GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), ini.c_str());
    const std::wstring prefix = std::wstring(name) + L",";
    for (const wchar_t* line = buffer.data(); *line; line += wcslen(line) + 1) {
        const wchar_t* value = wcschr(line, L'=');
        if (!value || wcsncmp(value + 1, prefix.c_str(), prefix.size()) != 0)
            continue;
        std::vector<int> numbers;
        for (const wchar_t* token = value + 1 + prefix.size(); *token;) {
            wchar_t* end = nullptr;
            const long number = wcstol(token, &end, 10);
            if (end == token)
                numbers.push_back(0); // a file name or other text: kept as a place
            else
                numbers.push_back(static_cast<int>(number));
            token = wcschr(token, L',');
            if (!token)
                break;
            ++token;
        }
        return numbers;
    }
    return {};
}

// The view's rectangle within its parent's client area.
RECT ViewRect(const std::vector<int>& numbers)
{
    if (numbers.size() < 4)
        return RECT{};
    return RECT{numbers[0], numbers[1], numbers[0] + numbers[2], numbers[1] + numbers[3]};
}

RECT Offset(RECT rect, POINT by)
{
    OffsetRect(&rect, by.x, by.y);
    return rect;
}

POINT CentreOfRect(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT ClientOrigin(HWND window)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

// A template grid on the screen: its cells as the skin lays them out, row by row.
struct SGrid {
    RECT screen{};
    RECT first{};
    int spanH = 0, spanV = 0, columns = 1;

    RECT Cell(int index) const
    {
        const int w = first.right - first.left;
        const int h = first.bottom - first.top;
        RECT cell{first.left + (index % columns) * (w + spanH), first.top + (index / columns) * (h + spanV), 0, 0};
        cell.right = cell.left + w;
        cell.bottom = cell.top + h;
        return Offset(cell, POINT{screen.left, screen.top});
    }
    bool Shows(int index) const { return Cell(index).bottom <= screen.bottom; }
};

// The grid of a template page of the browser page ("EffectView" or "TitleView").
SGrid PageGrid(HWND main, const std::wstring& skinFolder, const wchar_t* page)
{
    const RECT browse = ViewRect(SkinViewNumbers(skinFolder, L"MainDlg/APPVIEWS", L"BrowseFileWnd"));
    const RECT pageRect = ViewRect(SkinViewNumbers(skinFolder, L"BrowseFileWnd/APPVIEWS", page));
    const std::vector<int> grid =
        SkinViewNumbers(skinFolder, (std::wstring(page) + L"/APPVIEWS").c_str(), L"ThumblistCtrl");
    SGrid out;
    if (grid.size() < 18)
        return out;
    const POINT origin = ClientOrigin(main);
    out.screen = Offset(
        Offset(Offset(ViewRect(grid), POINT{pageRect.left, pageRect.top}), POINT{browse.left, browse.top}), origin);
    // Background and selection colours (four numbers each), then the first cell and the spans.
    out.first = RECT{grid[12], grid[13], grid[12] + grid[14], grid[13] + grid[15]};
    out.spanH = grid[16];
    out.spanV = grid[17];
    const int step = grid[14] + out.spanH;
    out.columns = step > 0 ? std::max(1, static_cast<int>(grid[2] - out.first.left) / step) : 1;
    return out;
}

// Of the pictures, the one whose look differs most from what the screen shows there now.
int LeastAlike(const std::vector<std::wstring>& pictures, COLORREF shown, COLORREF* chosenLook)
{
    int chosen = -1;
    int farthest = -1;
    for (size_t i = 0; i < pictures.size(); ++i) {
        COLORREF look = 0;
        if (!PictureMeanColour(pictures[i], &look))
            continue;
        const int distance = ColourDistance(look, shown);
        if (distance > farthest) {
            farthest = distance;
            chosen = static_cast<int>(i);
            *chosenLook = look;
        }
    }
    return chosen;
}

// Close enough for a picture stretched on the screen (a stretched picture keeps its mean within a
// few steps); a pick must look farther than this from what was there, or its drag cannot be told.
constexpr int kSameLook = 20;

std::string AttributeAfter(const std::string& text, size_t from, const char* name)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = text.find(key, from);
    const size_t elementEnd = text.find('>', from);
    if (at == std::string::npos || at > elementEnd)
        return {};
    const size_t start = at + key.size();
    return text.substr(start, text.find('"', start) - start);
}

} // namespace

STransitionPick DragTransitionOntoSlide(HWND main, const std::wstring& skinFolder, int slot)
{
    HWND tab = FindByText(main, L"Transitions");
    if (!tab) {
        ADD_FAILURE() << "no Transitions tab";
        return {};
    }
    SetForegroundWindow(main);
    programtest::ClickAt(CentreOf(tab));
    Sleep(600);

    // The slot's transition box: the skin's second item, one pitch further for every slot.
    const RECT strip = ViewRect(SkinViewNumbers(skinFolder, L"MainDlg/APPVIEWS", L"SlideList"));
    const std::wstring ini = WithBackslash(skinFolder) + L"skin.ini";
    wchar_t first[64] = {}, second[64] = {};
    GetPrivateProfileStringW(L"SlideList", L"FirstItem", L"", first, 64, ini.c_str());
    GetPrivateProfileStringW(L"SlideList", L"SecondItem", L"", second, 64, ini.c_str());
    int sx = 0, sy = 0, sw = 0, sh = 0, tx = 0, ty = 0, tw = 0, th = 0;
    if (swscanf(first, L"%d,%d,%d,%d", &sx, &sy, &sw, &sh) != 4 ||
        swscanf(second, L"%d,%d,%d,%d", &tx, &ty, &tw, &th) != 4) {
        ADD_FAILURE() << "the skin places no slide boxes";
        return {};
    }
    const int pitch = (tx + tw - sx) + (tx - (sx + sw));
    const RECT inMain{strip.left + tx + slot * pitch, strip.top + ty, strip.left + tx + slot * pitch + tw,
                      strip.top + ty + th};
    const RECT box = Offset(inMain, ClientOrigin(main));

    // The transitions in the grid's order, as the program's template store lists them.
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    const SGrid grid = PageGrid(main, skinFolder, L"EffectView");
    std::vector<std::wstring> icons;
    std::vector<int> ids;
    for (const SC_Profile_Transition_Info& transition : store->transitions.transitions) {
        if (!grid.Shows(static_cast<int>(icons.size())))
            break;
        icons.push_back(transition.icon);
        ids.push_back(transition.id);
    }
    COLORREF wanted = 0;
    const COLORREF before = ScreenMeanColour(MiddleHalf(box));
    const int cell = LeastAlike(icons, before, &wanted);
    if (cell < 0) {
        ADD_FAILURE() << "no transition picture could be read";
        return {};
    }
    EXPECT_GT(ColourDistance(before, wanted), kSameLook) << "every transition looks like the slide's own";
    SaveShot(main, L"session-transitions");
    SetForegroundWindow(main);
    programtest::DragFromTo(CentreOfRect(grid.Cell(cell)), CentreOfRect(box));
    COLORREF after = 0;
    WaitForScreen(
        [&] {
            after = ScreenMeanColour(MiddleHalf(box));
            return ColourDistance(after, wanted) < kSameLook;
        },
        15000);
    EXPECT_LT(ColourDistance(after, wanted), kSameLook)
        << "the slide's transition box shows the dragged transition " << ids[static_cast<size_t>(cell)] << " ("
        << nsWin::WideToUtf8(icons[static_cast<size_t>(cell)]) << ")";
    return STransitionPick{ids[static_cast<size_t>(cell)], SShownPick{inMain, wanted}};
}

STitlePick DragTitleOntoCard(HWND main, const std::wstring& skinFolder)
{
    HWND tab = FindByText(main, L"Titles");
    if (!tab) {
        ADD_FAILURE() << "no Titles tab";
        return {};
    }
    SetForegroundWindow(main);
    programtest::ClickAt(CentreOf(tab));
    Sleep(600);

    // The card's picture box: the view's parameters after the frame picture's name.
    const std::vector<int> card = SkinViewNumbers(skinFolder, L"MainDlg/APPVIEWS", L"TitleWnd");
    if (card.size() < 9) {
        ADD_FAILURE() << "the skin places no title card";
        return {};
    }
    const RECT inMain{card[0] + card[5], card[1] + card[6], card[0] + card[5] + card[7], card[1] + card[6] + card[8]};
    const RECT box = Offset(inMain, ClientOrigin(main));

    // The page opens on its first group: its titles, and those of groups the store does not list.
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    const std::vector<SC_Title_Group> groups = store->GetTitleGroups();
    if (groups.empty()) {
        ADD_FAILURE() << "the template store has no title groups";
        return {};
    }
    const SGrid grid = PageGrid(main, skinFolder, L"TitleView");
    std::vector<const SC_Title_Profile*> titles;
    std::vector<std::wstring> thumbs;
    for (const SC_Title_Profile& title : store->titles.titles) {
        const bool listed = std::any_of(groups.begin(), groups.end(),
                                        [&title](const SC_Title_Group& group) { return group.id == title.groupId; });
        if ((title.groupId == groups.front().id || !listed) && grid.Shows(static_cast<int>(titles.size()))) {
            titles.push_back(&title);
            thumbs.push_back(title.thumbPath);
        }
    }
    COLORREF wanted = 0;
    const COLORREF before = ScreenMeanColour(MiddleHalf(box));
    const int cell = LeastAlike(thumbs, before, &wanted);
    if (cell < 0) {
        ADD_FAILURE() << "no title picture could be read";
        return {};
    }
    EXPECT_GT(ColourDistance(before, wanted), kSameLook) << "every title looks like the card's";
    SaveShot(main, L"session-titles");
    SetForegroundWindow(main);
    programtest::DragFromTo(CentreOfRect(grid.Cell(cell)), CentreOfRect(box));
    const SC_Title_Profile& title = *titles[static_cast<size_t>(cell)];
    EXPECT_TRUE(
        WaitForScreen([&] { return ColourDistance(ScreenMeanColour(MiddleHalf(box)), wanted) < kSameLook; }, 15000))
        << "the card shows the dragged title " << nsWin::WideToUtf8(title.description);
    return STitlePick{nsWin::FileNameOf(title.thumbPath),
                      title.texts.empty() ? std::wstring() : title.texts.front().content, SShownPick{inMain, wanted}};
}

bool StillShows(HWND main, const SShownPick& shown)
{
    const RECT box = Offset(shown.inMain, ClientOrigin(main));
    return ColourDistance(ScreenMeanColour(MiddleHalf(box)), shown.look) < kSameLook;
}

int SavedTransitionOf(const std::string& project, const std::string& fileName)
{
    const size_t at = project.find("\\" + fileName + "\"");
    if (at == std::string::npos)
        return -1;
    const size_t element = project.rfind('<', at);
    const std::string effect = AttributeAfter(project, element, "Effect");
    return effect.empty() ? -1 : atoi(effect.c_str());
}

STitlePick SavedTitle(const std::string& project)
{
    const size_t title = project.find("<Title ");
    if (title == std::string::npos)
        return {};
    const size_t text = project.find("<Text Elements ", title);
    return STitlePick{nsWin::FileNameOf(nsWin::Utf8ToWide(AttributeAfter(project, title, "Thumb"))),
                      text == std::string::npos ? std::wstring()
                                                : nsWin::Utf8ToWide(AttributeAfter(project, text, "Text"))};
}

} // namespace sessiontest
