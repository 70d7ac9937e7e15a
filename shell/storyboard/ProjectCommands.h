// Saving and opening a project on the storyboard, as the project commands do them.
#pragma once

#include <string>

#include "shell/storyboard/ProjectFile.h"
#include "shell/storyboard/Storyboard.h"

struct ICommandExecutive;
struct IUIOperation;

namespace nsProject {

using nsStoryboard::CStoryboard;

inline constexpr wchar_t kProjectExtension[] = L".KVZ";
inline constexpr wchar_t kInvalidProjectText[] = L"Invalid project file!";

struct SProjectOutcome {
    bool done = false;    // saved, or opened (wholly or in part)
    std::wstring message; // for a message box; empty when there is nothing to tell
};

// The chosen name with ".KVZ" appended unless it ends so, in any case.
std::wstring WithProjectExtension(const std::wstring& path);

// Writes the storyboard; a failure leaves an existing file as it was and says why.
SProjectOutcome SaveProject(const std::wstring& path, CStoryboard& storyboard);

// Replaces the storyboard with the file's content. A file that is not a project changes nothing
// ("Invalid project file!"); a damaged one is opened as far as it can be read, and the message
// lists what was left out. The start, delete and clear commands follow the new storyboard.
SProjectOutcome OpenProject(const std::wstring& path, CStoryboard& storyboard, ICommandExecutive* executive,
                            IUIOperation* ui);

// The storyboard as its project file would hold it; empty when there is nothing on it to lose
// (no title, slide or music). Two equal texts mean nothing changed in between.
std::wstring StoryboardText(CStoryboard& storyboard);

// The commands that act on what the storyboard holds: "BtnStart", "BtnDelete", "BtnClear" and
// "BtnEdit", enabled or disabled together and refreshed (with "BtnSaveVideo").
void EnableStoryboardCommands(int enabled, ICommandExecutive* executive, IUIOperation* ui);

// Enables those commands when the storyboard holds an item, disables them otherwise.
void UpdateStoryboardCommands(CStoryboard& storyboard, ICommandExecutive* executive, IUIOperation* ui);
// Same Transition works on slides: enabled while the storyboard's items hold one (the title card
// is none).
void FollowSlides(const std::vector<SC_Slide_Item>& items, ICommandExecutive* executive, IUIOperation* ui);

// The lines of a message for what a read left out (at most `maxLines`, then a count of the rest).
std::wstring DescribeProblems(const std::vector<std::wstring>& problems, size_t maxLines = 12);

} // namespace nsProject
