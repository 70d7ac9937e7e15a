// The media pane and the strips of the real program seen from outside: a folder of the user's
// Pictures to import from, the pane's thumbnail list, where a colour shows on the screen, the
// folder import through the Import button's menu, and the captions that say how things stand.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "tests/shell/app/ProgramRun.h"

namespace sessiontest {

// The slide strip's and the music strip's rectangles in the main window's client area, as the
// default skin places them.
inline constexpr RECT kSlideStrip{184, 504, 184 + 908, 504 + 138};
inline constexpr RECT kMusicStrip{184, 650, 184 + 908, 650 + 40};

// A folder of the test's own in the user's Pictures, where a user keeps photos and where the
// folder browser can show it (it does not open folders under the hidden temporary one).
class CPicturesFolder {
public:
    explicit CPicturesFolder(const std::wstring& name);
    ~CPicturesFolder();
    CPicturesFolder(const CPicturesFolder&) = delete;
    CPicturesFolder& operator=(const CPicturesFolder&) = delete;
    const std::wstring& Path() const { return m_path; } // with its trailing backslash
    std::wstring File(const std::wstring& name) const { return m_path + name; }

private:
    std::wstring m_path;
};

// The media pane's thumbnail list: the largest visible list view of the main window.
HWND FindMediaViewer(HWND main);
// A message without parameters sent to a window of the program, its answer (0 when it hangs).
LRESULT Ask(HWND window, UINT message, DWORD limitMs = 5000);
// Polls the condition every pollMs; false when it did not hold within the time.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs = 200);

// Where the screen shows pixels of a colour inside the window: how many (every second one both
// ways) and their centre in screen coordinates.
struct SColourSpot {
    int pixels = 0;
    POINT centre{};
};
SColourSpot FindColour(HWND window, const std::function<bool(int r, int g, int b)>& matches);

// Whether a visible text under the main window holds the part (the pane's caption, a label).
bool CaptionShows(HWND main, const std::wstring& part);
bool CaptionEnabled(HWND main, const std::wstring& caption);
void PressCtrlA();
// "Import Directory" through the Import button's menu, the folder browser taken by Enter where it
// starts (the folder media came from last).
void ImportFolderByMenu(programtest::CProgramRun& run, HWND main, const std::wstring& importCaption);
// The setting that makes the folder browser start in the folder, as the settings file spells it.
std::wstring LastMediaFolderSetting(const std::wstring& folder);
// The settings of a user past the media page whose media came from that folder last.
std::wstring MediaFolderSettings(const std::wstring& folder);

} // namespace sessiontest
