// The project file (.KVZ): the storyboard as XML text, written and read through the XML class.
//
// Writing takes the storyboard as production takes it (title card first, then the slides) and
// the music paths. Reading never touches the storyboard: it gives what the file holds, bounded
// and clamped (ProjectFileLimits.h), and the list of what it could not read. A file that is
// damaged or cut off is read as far as its elements can be recovered.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/SlideItem.h"
#include "engine/records/TitleProfile.h"

namespace nsProject {

// One slide as the slide strip loads it: type 0 picture or 2 video, its path and transition kind.
struct SProjectSlide {
    int type = SlideTypePicture;
    std::wstring path;
    int transition = 0;
};

struct SProjectContent {
    std::optional<SC_Title_Profile> title;
    std::vector<SProjectSlide> slides;
    std::vector<std::wstring> music;
};

enum class EProjectRead {
    Complete,    // everything in the file was read
    Partial,     // read as far as it could be; `problems` says what was left out
    NotAProject, // unreadable, or no project element: nothing was read
};

struct SProjectReadResult {
    EProjectRead status = EProjectRead::NotAProject;
    SProjectContent content;
    std::vector<std::wstring> problems; // one line each, in file order
};

// The document text of a storyboard. Items of other types than picture, video and title, and
// title items without a title profile, are left out.
std::wstring WriteProjectText(const std::vector<SC_Slide_Item>& items, const std::vector<std::wstring>& music);

// Reads a document text (the file already decoded).
SProjectReadResult ReadProjectText(std::wstring_view text);
// Reads a file: UTF-8 without or with a byte-order mark; bytes that are not UTF-8 are replaced
// and reported.
SProjectReadResult ReadProjectFile(const std::wstring& path);

struct SProjectSaveResult {
    bool saved = false;
    std::wstring error; // why not, for the user
};

// Writes the text as UTF-8 to a temporary file beside `path`, then puts it in place of `path`.
// On any failure the old file is left as it was and the temporary file is removed.
SProjectSaveResult WriteProjectFile(const std::wstring& path, std::wstring_view text);

// The text of a damaged document rebuilt from the elements that can still be read: well-formed
// tags in their nesting, unmatched end tags and broken tags dropped, open elements closed at
// the end. Empty when no project element starts in it. Each thing dropped adds a line.
// `work`, when given, receives the open elements looked at for end tags.
std::wstring SalvageProjectText(std::wstring_view text, std::vector<std::wstring>& problems, size_t* work = nullptr);

} // namespace nsProject
