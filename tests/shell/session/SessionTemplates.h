// Templates picked as a user picks them: the main window's Transitions and Titles pages shown by
// their tab buttons, a template dragged by mouse from a page's grid onto the slide strip or the
// title card, and what the saved project keeps of the pick.
#pragma once

#include <windows.h>

#include <string>

namespace sessiontest {

// How a pick shows on the main window: the box it is drawn in (client coordinates) and the mean
// colour of the box's middle.
struct SShownPick {
    RECT inMain{};
    COLORREF look = 0;
};

struct STransitionPick {
    int id = 0;
    SShownPick shown;
};

struct STitlePick {
    std::wstring thumbName; // the file name of the title's picture
    std::wstring firstText;
    SShownPick shown;
};

// Shows the Transitions page and drags the transition that looks least like what the slot's
// transition box shows now onto that box; checks that the box then shows it. Id 0 on failure
// (reported).
STransitionPick DragTransitionOntoSlide(HWND main, const std::wstring& skinFolder, int slot);

// Shows the Titles page and drags the title of the first group that looks least like the card's
// picture onto the card; checks that the card then shows it. An empty pick on failure (reported).
STitlePick DragTitleOntoCard(HWND main, const std::wstring& skinFolder);

// True when the main window shows the pick as it did when it was made.
bool StillShows(HWND main, const SShownPick& shown);

// From the text of a saved project: the transition kept for the slide of that file (-1 when the
// project holds no such slide), and the title card's picture name and first text.
int SavedTransitionOf(const std::string& project, const std::string& fileName);
STitlePick SavedTitle(const std::string& project);

} // namespace sessiontest
