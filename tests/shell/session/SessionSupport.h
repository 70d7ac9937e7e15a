// Driving the real program as a user does: its windows' texts read from outside, controls found
// by their captions, keys typed through the system, and its dialogs awaited.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/shell/app/ProgramRun.h"
#include "tests/support/LanguageFileText.h"

namespace sessiontest {

struct SWindowText {
    HWND window;
    std::wstring className;
    std::wstring text;
};

// Every visible descendant of the window that has a text, in window order.
std::vector<SWindowText> VisibleTexts(HWND top);
// The first visible descendant with exactly this text; null when none.
HWND FindByText(HWND top, const std::wstring& text);
POINT CentreOf(HWND window);

void PressKey(WORD key);
// The cursor brought onto the point in two steps, as a hand moves it: a button that holds the
// mouse while hovered lets it go at the first, the window under the point sees the second.
void HoverAt(POINT screen);
void TypeText(const std::wstring& text);

// A visible top-level window of the process with that class (and title when given).
HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* title, DWORD timeoutMs);
// A popup menu shown anywhere on the screen.
HWND WaitForMenu(DWORD timeoutMs);
// The n-th language of the More menu's list (Deutsch first: the files are read by name), chosen
// by the keys; `moreCaption` is the button's caption in the language shown now.
void ChooseLanguage(HWND main, const wchar_t* moreCaption, int position);
// The More menu's "Help", chosen by the keys.
void ChooseHelp(HWND main, const wchar_t* moreCaption);

// Waits for the file dialog, types the text into its name field and presses its OK button. A
// folder typed in (closes false) is shown by the dialog, which stays.
testing::AssertionResult AnswerFileDialog(DWORD processId, const wchar_t* title, const std::wstring& typed,
                                          bool closes = true);
// The visible edits under the window, top to bottom.
std::vector<HWND> VisibleEdits(HWND top);

std::wstring WithBackslash(std::wstring folder);
// A visible top-level window of the program besides the given ones, of that width (0: any);
// tooltips of the buttons the mouse was on do not count.
HWND WaitForWindowBesides(const programtest::CProgramRun& run, const std::vector<HWND>& known, int width,
                          DWORD timeoutMs);
// The files of a folder of the build's program folder copied into the same folder of a staged one.
bool StageProgramFiles(const std::wstring& relativeFolder, const std::wstring& stagedFolder);
// A media file made by the program folder's encoder from its arguments.
bool MakeMedia(const std::wstring& arguments, const std::wstring& output);

// With VOSTREL_SHOTS set to a folder: the window as it is on the screen, saved there as name.png.
void SaveShot(HWND window, const wchar_t* name);

// Asks every visible top-level window whose title holds the text to close (the file windows the
// end of a production opens on the output folder, for one).
void CloseWindowsTitled(const std::wstring& titlePart);
// A visible top-level window of any program whose title holds the text; null when none came.
HWND WaitForWindowTitled(const std::wstring& titlePart, DWORD timeoutMs);

// The mean colour of a screen area as it is shown now.
COLORREF ScreenMeanColour(const RECT& screen);
// Looks at the screen every 100 ms until shows() is true or limitMs have passed (a slot's picture
// is decoded on a lane and drawn later, at the machine's pace); false when it never showed.
bool WaitForScreen(const std::function<bool()>& shows, DWORD limitMs);
// The mean colour of the middle half of a picture file (both ways); false when it cannot be read.
bool PictureMeanColour(const std::wstring& path, COLORREF* mean);
// The largest difference of the three channels.
int ColourDistance(COLORREF a, COLORREF b);
// The middle half of a rectangle (both ways).
RECT MiddleHalf(const RECT& rect);

// A message's answer from a window of the program (0 when it does not answer in time).
LRESULT Ask(HWND window, UINT message, DWORD limitMs = 5000);
// Waits until the condition holds, looking every pollMs; false when it never did.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs = 200);

// The media pane's thumbnail list: the largest visible list view of the main window.
HWND FindMediaViewer(HWND main);
// The visible control with exactly that caption exists and is enabled.
bool CaptionEnabled(HWND main, const std::wstring& caption);
// "Import Directory" through the Import button's menu (the button's caption in the language
// shown), the folder browser answered with Enter: the folder it opens at is taken.
void ImportDirectory(const programtest::CProgramRun& run, HWND main, const std::wstring& importCaption);

// The settings of a user past the media page whose media came from that folder last, where the
// folder browser of "Import Directory" opens.
std::wstring MediaFolderSettings(const std::wstring& folder);

// A folder of the test's own in the user's Pictures, where a user keeps photos and where the
// folder browser can show it (it does not open folders under the hidden temporary one).
class CPicturesFolder {
public:
    explicit CPicturesFolder(const std::wstring& name);
    ~CPicturesFolder();
    CPicturesFolder(const CPicturesFolder&) = delete;
    CPicturesFolder& operator=(const CPicturesFolder&) = delete;
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + name; }

private:
    std::wstring m_path;
};

using testsupport::ReadLanguageSections;

} // namespace sessiontest
