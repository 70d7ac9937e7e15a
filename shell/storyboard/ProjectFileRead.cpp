// Reading the project file into what the storyboard loads. Elements are found by the first word
// of their name and only forward among siblings, as the file is written; everything taken from
// the file is bounded and clamped before it goes on.
#include "shell/storyboard/ProjectFile.h"

#include <windows.h>

#include <algorithm>

#include "common/MarkupDocument.h"
#include "common/StringConv.h"
#include "shell/storyboard/ProjectFileLimits.h"

namespace nsProject {

namespace {

// Turns the bytes of a project file into bounded content and a list of problems. ReadProjectFile
// decodes the bytes for ReadProjectText, which parses the text, or the text that
// SalvageProjectText rebuilds when the first parse fails, and lets the reader walk the tree. The
// reader moves one shared position in the document: a method that steps into an element must step
// out again before it returns, or its caller's next search runs among the wrong siblings. Refusals
// and clamps are noted as problems, and whether that list is empty decides between Complete and
// Partial.
class CProjectReader {
public:
    // Both references are kept, so the document and the result must outlive the reader. The
    // document must already stand on the project element when ReadRoot is called.
    CProjectReader(nsWin::CMarkupDocument& doc, SProjectReadResult& result) : m_doc(doc), m_result(result) {}

    void ReadRoot()
    {
        m_doc.IntoElem();
        // Counts the item elements found, including those left out, so "Item 3" in a message is
        // the third in the file and not the third slide kept.
        int ordinal = 0;
        while (m_doc.FindElem(L"Item Element"))
            ReadItem(++ordinal);
        // Looked for only after the items, the order in which WriteProjectText writes them,
        // because a search does not go back.
        if (m_doc.FindElem(L"Music"))
            ReadMusic();
        m_doc.OutOfElem();
    }

private:
    // No file name holds them; a path with them was damaged or made to mislead.
    static bool HasControlCharacter(const std::wstring& path)
    {
        for (const wchar_t c : path)
            if (c < 32)
                return true;
        return false;
    }

    void Problem(std::wstring text) { m_result.problems.push_back(std::move(text)); }

    // Reads a number and forces it into low..high, telling the user when that changed it. An
    // "Effect" of 25 on the third item, with a range of 0 to 20, returns 20 and adds "Item 3:
    // Effect 25 is outside 0 to 20 and was set to 20."
    int Clamped(const wchar_t* attribute, int low, int high, const std::wstring& what)
    {
        const int value = m_doc.GetAttribInt(attribute);
        const int clamped = ClampValue(value, low, high);
        if (clamped != value)
            Problem(what + L": " + attribute + L" " + std::to_wstring(value) + L" is outside " + std::to_wstring(low) +
                    L" to " + std::to_wstring(high) + L" and was set to " + std::to_wstring(clamped) + L".");
        return clamped;
    }

    // A path that does not fit the storyboard's buffers is refused: a cut path names another file.
    bool PathFits(const std::wstring& path, const std::wstring& what)
    {
        if (path.empty()) {
            Problem(what + L" has no file name and was left out.");
            return false;
        }
        // The limit is 259, which leaves room for the terminating null in a MAX_PATH buffer: 259
        // characters pass, 260 do not. A null within the string would end the path early in such a
        // buffer, so it is refused as well.
        if (path.size() > kMaxPathLength || path.find(L'\0') != std::wstring::npos) {
            Problem(what + L" has a file name longer than " + std::to_wstring(kMaxPathLength) +
                    L" characters and was left out.");
            return false;
        }
        if (HasControlCharacter(path)) {
            Problem(what + L" has a control character in its file name and was left out.");
            return false;
        }
        return true;
    }

    // False once a list is full; the first element that finds it full says so for all after it.
    bool Room(size_t size, size_t limit, bool& full, const std::wstring& what, const wchar_t* holder,
              const wchar_t* things)
    {
        // The caller keeps one `full` flag for each list. With 5000 slides held, the next one adds
        // a line and sets the flag; those after it are dropped without another line.
        if (size < limit)
            return true;
        if (!full)
            Problem(what + L" and all after it were left out: " + holder + L" holds at most " + std::to_wstring(limit) +
                    L" " + things + L".");
        full = true;
        return false;
    }

    // Cuts an overlong text instead of refusing it, since a shortened title text is still usable
    // where a shortened path is not.
    std::wstring Bounded(const wchar_t* attribute, size_t limit, const std::wstring& what)
    {
        std::wstring text = m_doc.GetAttrib(attribute);
        if (text.size() > limit) {
            text.resize(limit);
            // The cut may fall inside a surrogate pair and leave its first half at the end. That
            // half is no character by itself, so it goes too, and a text cut at 1024 may end up
            // with 1023.
            if (IS_HIGH_SURROGATE(text.back()))
                text.pop_back();
            Problem(what + L": " + attribute + L" was longer than " + std::to_wstring(limit) +
                    L" characters and was cut.");
        }
        return text;
    }

    void ReadItem(int ordinal)
    {
        const std::wstring what = L"Item " + std::to_wstring(ordinal);
        // The attribute name is spelled as WriteProjectText writes it; a change on one side only
        // would make the kind of each item unreadable.
        const int type = m_doc.GetAttribInt(L"Tpye");
        if (type == SlideTypeTitle) {
            // Only the item at the head of the storyboard is the title card.
            if (m_doc.GetAttribInt(L"Index") != 0)
                return;
            if (!m_doc.FindChildElem(L"Title")) {
                Problem(what + L" is a title without its title and was left out.");
                return;
            }
            // Makes the title just found the main position, which ReadTitle expects. The matching
            // OutOfElem returns to the item, so that the loop in ReadRoot goes on with the item's
            // next sibling.
            m_doc.IntoElem();
            // There is room for one title: a later title item that also has index 0 replaces this
            // one.
            m_result.content.title = ReadTitle();
            m_doc.OutOfElem();
            return;
        }
        if (type != SlideTypePicture && type != SlideTypeVideo) {
            Problem(what + L" is of an unknown kind (" + std::to_wstring(type) + L") and was left out.");
            return;
        }
        // Asked before the path is read, so that once the list is full, bad paths further on add
        // no lines of their own.
        if (!Room(m_result.content.slides.size(), kMaxSlides, m_slidesFull, what, L"a storyboard", L"slides"))
            return;
        SProjectSlide slide;
        slide.type = type;
        slide.path = m_doc.GetAttrib(L"InputFile");
        if (!PathFits(slide.path, what))
            return;
        // Read after the path was accepted, so a slide that is refused is not also reported for
        // its transition.
        slide.transition = Clamped(L"Effect", 0, kMaxTransitionKind, what);
        m_result.content.slides.push_back(std::move(slide));
    }

    // False for an element that ends before it starts: it would never be seen.
    template <typename Element>
    bool ReadElement(Element& element, const std::wstring& what)
    {
        // Shared by pictures and texts, which carry the same timing and location attributes. Each
        // value is clamped on its own, and start and end are compared only afterwards.
        element.start = Clamped(L"StartTime", 0, kMaxTitleTimeMs, what);
        element.stop = Clamped(L"Stop", 0, kMaxTitleTimeMs, what);
        // Without an end the element lasts until its animation comes to rest, so that the end a
        // save writes reads back as the same element.
        element.end = m_doc.HasAttrib(L"EndTime") ? Clamped(L"EndTime", 0, kMaxTitleTimeMs, what)
                                                  : std::max(element.start, element.stop);
        element.style = Clamped(L"Effect", 0, kMaxTitleStyle, what);
        // Negative positions are accepted, so an element may begin outside the canvas. The bound
        // is four times the largest canvas side, 16384 either way.
        element.location.left = Clamped(L"Left", -kMaxLocation, kMaxLocation, what);
        element.location.top = Clamped(L"Top", -kMaxLocation, kMaxLocation, what);
        element.location.right = Clamped(L"Right", -kMaxLocation, kMaxLocation, what);
        element.location.bottom = Clamped(L"Bottom", -kMaxLocation, kMaxLocation, what);
        // Equal times pass: start 2000 with end 2000 is kept, start 5000 with end 4000 is not. The
        // clamped values count, so 700000 and 650000 both become 600000 and the element stays.
        if (element.end < element.start) {
            Problem(what + L" ends (" + std::to_wstring(element.end) + L" ms) before it starts (" +
                    std::to_wstring(element.start) + L" ms) and was left out.");
            return false;
        }
        return true;
    }

    // The main position is the "Title" element.
    SC_Title_Profile ReadTitle()
    {
        SC_Title_Profile title;
        const std::wstring what = L"The title";
        title.totalTimeMs = Clamped(L"Duration", 0, kMaxTitleTimeMs, what);
        title.thumbPath = m_doc.GetAttrib(L"Thumb");
        // A bad picture path costs only the path, not the title. PathFits is not used here because
        // a title may have no picture, and an empty path must then raise no problem.
        if (title.thumbPath.size() > kMaxPathLength) {
            Problem(L"The title's picture has a file name longer than " + std::to_wstring(kMaxPathLength) +
                    L" characters and was left out.");
            title.thumbPath.clear();
        } else if (HasControlCharacter(title.thumbPath)) {
            Problem(L"The title's picture has a control character in its file name and was left out.");
            title.thumbPath.clear();
        }
        title.width = Clamped(L"Width", 0, kMaxTitleSide, what);
        title.height = Clamped(L"Height", 0, kMaxTitleSide, what);
        // One missing side replaces both, so 800x0 becomes 640x480 and not 800x480. A negative
        // side was already clamped to 0 and ends here too.
        if (title.width == 0 || title.height == 0) {
            // Its texts and pictures are kept; drawn at no size they would never be seen.
            Problem(L"The title has no size (" + std::to_wstring(title.width) + L"x" + std::to_wstring(title.height) +
                    L"); " + std::to_wstring(kSalvagedTitleWidth) + L"x" + std::to_wstring(kSalvagedTitleHeight) +
                    L" is used.");
            title.width = kSalvagedTitleWidth;
            title.height = kSalvagedTitleHeight;
        }
        m_doc.IntoElem();
        int count = 0;
        bool imagesFull = false;
        bool textsFull = false;
        while (m_doc.FindElem(L"Image Elements")) {
            const std::wstring element = L"Title picture " + std::to_wstring(++count);
            SC_Title_Image image;
            image.path = m_doc.GetAttrib(L"Path");
            if (!PathFits(image.path, element))
                continue;
            if (!ReadElement(image, element))
                continue;
            // Asked last, so that only pictures worth keeping are measured against the limit of
            // 256. Texts below are handled in the same order.
            if (Room(title.images.size(), kMaxTitleElements, imagesFull, element, L"a title", L"pictures"))
                title.images.push_back(std::move(image));
        }
        // Texts follow the pictures; start over so that a text written among them is not lost.
        m_doc.ResetMainPos();
        count = 0;
        while (m_doc.FindElem(L"Text Elements")) {
            const std::wstring element = L"Title text " + std::to_wstring(++count);
            SC_Title_Text text;
            text.content = Bounded(L"Text", kMaxTitleTextLength, element);
            text.font = Bounded(L"Font", kMaxFontLength, element);
            // Keeps the 24 bits of red, green and blue and drops the top byte, which in a COLORREF
            // can select a palette entry instead of a colour. A stored -1 becomes 0x00FFFFFF,
            // white.
            text.color = static_cast<COLORREF>(m_doc.GetAttribInt(L"FontColor")) & 0x00FFFFFF;
            if (!ReadElement(text, element))
                continue;
            if (Room(title.texts.size(), kMaxTitleElements, textsFull, element, L"a title", L"texts"))
                title.texts.push_back(std::move(text));
        }
        m_doc.OutOfElem();
        return title;
    }

    void ReadMusic()
    {
        m_doc.IntoElem();
        int count = 0;
        bool musicFull = false;
        while (m_doc.FindElem(L"Path")) {
            const std::wstring what = L"Music " + std::to_wstring(++count);
            // The path is the element's text and not an attribute, unlike the paths of slides and
            // title pictures.
            std::wstring path = m_doc.GetData();
            if (!PathFits(path, what))
                continue;
            if (Room(m_result.content.music.size(), kMaxMusic, musicFull, what, L"a storyboard", L"music files"))
                m_result.content.music.push_back(std::move(path));
        }
        m_doc.OutOfElem();
    }

    nsWin::CMarkupDocument& m_doc;
    SProjectReadResult& m_result;
    // Kept for the whole read because ReadItem runs once per item; the flags of the other lists
    // can be locals, as one call reads the whole list.
    bool m_slidesFull = false;
};

} // namespace

SProjectReadResult ReadProjectText(std::wstring_view text)
{
    SProjectReadResult result;
    nsWin::CMarkupDocument doc;
    if (!doc.SetDoc(text)) {
        // This line stays when the salvage succeeds, so a file that had to be rebuilt is Partial
        // even if all its items are then read.
        result.problems.push_back(L"The file is damaged (" + doc.GetError() + L").");
        const std::wstring salvaged = SalvageProjectText(text, result.problems);
        if (salvaged.empty() || !doc.SetDoc(salvaged)) {
            // A file that is not a project is returned with an empty list; callers then have only
            // the status to go by. The same holds below for a root of another name.
            result.problems.clear();
            return result;
        }
    }
    doc.ResetPos();
    if (!doc.FindElem(L"ZPJ Project")) {
        result.problems.clear();
        return result;
    }
    CProjectReader(doc, result).ReadRoot();
    result.status = result.problems.empty() ? EProjectRead::Complete : EProjectRead::Partial;
    return result;
}

SProjectReadResult ReadProjectFile(const std::wstring& path)
{
    std::string bytes;
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return {};
        LARGE_INTEGER size{};
        // A project of the largest storyboard is a few megabytes.
        constexpr LONGLONG kMaxBytes = 64ll * 1024 * 1024;
        // Checked before the buffer is sized, so a huge file is turned away without allocating for
        // it. The limit also keeps the later cast of the size to DWORD lossless.
        bool read = GetFileSizeEx(file, &size) && size.QuadPart <= kMaxBytes;
        if (read && size.QuadPart > 0) {
            bytes.resize(static_cast<size_t>(size.QuadPart));
            DWORD got = 0;
            // A short read counts as a failure, since otherwise the unread tail would be taken as
            // null characters.
            read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
        }
        CloseHandle(file);
        if (!read)
            return {};
    }
    // The byte-order mark is skipped, not decoded, so it reaches neither the parser nor the
    // comparison below.
    size_t skip = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::string_view body(bytes.data() + skip, bytes.size() - skip);
    std::wstring text = nsWin::Utf8ToWide(body);
    // Encoding the text again shows whether decoding replaced anything: a lone byte FF becomes
    // U+FFFD, which encodes as EF BF BD and no longer equals the input.
    const bool clean = nsWin::WideToUtf8(text) == body;
    SProjectReadResult result = ReadProjectText(text);
    if (!clean && result.status != EProjectRead::NotAProject) {
        // Put first because decoding comes before the parsing that gave the other lines. It also
        // turns a Complete result into Partial, to keep the status in step with the list.
        result.problems.insert(result.problems.begin(),
                               L"The file holds bytes that are not UTF-8 text; they were read as \xFFFD.");
        result.status = EProjectRead::Partial;
    }
    return result;
}

} // namespace nsProject
