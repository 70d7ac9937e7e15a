// The title editor's working copy.
#include "modules/Clipforge/TitleEditModel.h"

#include <algorithm>

#include "engine/titles/TitleFont.h"

namespace {

// Holds a private copy of a title and edits one selected text element at a time. The setters reach
// that element through Current and do nothing when there is none; readers use SelectedText. Font
// changes take the stored font value apart, replace one part and write it back through
// FormatTitleFont. Both time setters keep start <= stop <= end within the title's length.
constexpr wchar_t kDefaultFace[] = L"DejaVu Sans";

} // namespace

std::wstring FormatTitleFont(const std::wstring& face, int points, int style)
{
    return face + L"," + std::to_wstring(points) + L"," + std::to_wstring(style);
}

CTitleEditModel::CTitleEditModel(const SC_Title_Profile& title) : m_title(title)
{
    m_selected = m_title.texts.empty() ? -1 : 0;
}

void CTitleEditModel::Select(int index)
{
    // An index out of range, such as -1 from a list without a selection, leaves the selection as
    // it was.
    if (index >= 0 && index < TextCount())
        m_selected = index;
}

const SC_Title_Text* CTitleEditModel::SelectedText() const
{
    return m_selected >= 0 && m_selected < TextCount() ? &m_title.texts[static_cast<size_t>(m_selected)] : nullptr;
}

SC_Title_Text* CTitleEditModel::Current()
{
    return m_selected >= 0 && m_selected < TextCount() ? &m_title.texts[static_cast<size_t>(m_selected)] : nullptr;
}

int CTitleEditModel::ClampTime(int ms) const
{
    // A negative total counts as 0, since std::clamp needs its lower bound not above the upper.
    return std::clamp(ms, 0, std::max(m_title.totalTimeMs, 0));
}

void CTitleEditModel::AddText(const std::wstring& content)
{
    SC_Title_Text text;
    text.content = content;
    // A new line looks like the one the user works on, one text height lower.
    const SC_Title_Text* model = SelectedText();
    // The first line of a title without texts (a picture title of any size) is sized to the
    // title: the default size is meant for a title 720 pixels high.
    const int firstSize = m_title.height > 0
                              ? std::clamp(kDefaultFontSize * m_title.height / kDefaultTitleHeight, 6, 400)
                              : kDefaultFontSize;
    // Without a selected line, a title 240 high gives 36 * 240 / 720 = 12.
    const int size = model ? SelectedSize() : firstSize;
    text.font = model ? model->font : FormatTitleFont(kDefaultFace, firstSize, 1);
    text.color = model ? model->color : RGB(255, 255, 255);
    const int left = model && model->location.left >= 0 ? model->location.left : std::max(m_title.width / 10, 0);
    const int top =
        model && model->location.top >= 0 ? model->location.top + size * 2 : std::max(m_title.height * 2 / 5, 0);
    // Keeps room for the line at the bottom: after a line at 100 with size 36 the next would start
    // at 172, but a title 240 high limits it to 168.
    const int y = std::min(top, std::max(m_title.height - size * 2, 0));
    text.location = RECT{left, y, left, y};
    text.style = 0;
    text.start = 0;
    text.stop = 0;
    text.end = std::max(m_title.totalTimeMs, 0);
    // The push may move the elements, so the model pointer must not be used after it.
    m_title.texts.push_back(text);
    m_selected = TextCount() - 1;
}

void CTitleEditModel::RemoveSelected()
{
    if (!Current())
        return;
    m_title.texts.erase(m_title.texts.begin() + m_selected);
    // The next element takes the freed index. Removing the last row selects the one before it, and
    // removing the only one gives -1.
    m_selected = std::min(m_selected, TextCount() - 1);
}

void CTitleEditModel::SetContent(const std::wstring& content)
{
    if (SC_Title_Text* text = Current())
        text->content = content;
}

std::wstring CTitleEditModel::SelectedFace() const
{
    const SC_Title_Text* text = SelectedText();
    if (!text)
        return {};
    const STitleFontSpec spec = ParseTitleFontSpec(text->font);
    return spec.face.empty() ? std::wstring(kDefaultFace) : spec.face;
}

int CTitleEditModel::SelectedSize() const
{
    const SC_Title_Text* text = SelectedText();
    return text ? ParseTitleFontSpec(text->font).size : kDefaultFontSize;
}

void CTitleEditModel::SetFont(const std::wstring& face, int points)
{
    SC_Title_Text* text = Current();
    if (!text)
        return;
    const STitleFontSpec spec = ParseTitleFontSpec(text->font);
    text->font = FormatTitleFont(face, std::max(points, 1), spec.style);
}

void CTitleEditModel::SetFace(const std::wstring& face)
{
    // A comma would split the "face,size,style" value in the wrong place, so such a face is
    // ignored, as is an empty or too long one.
    if (!face.empty() && face.find(L',') == std::wstring::npos && face.size() < kTitleFontFaceCapacity)
        SetFont(face, SelectedSize());
}

void CTitleEditModel::SetSize(int points)
{
    // A font value without a face gets the default face written into it here.
    SetFont(SelectedFace(), points);
}

void CTitleEditModel::SetColour(COLORREF colour)
{
    if (SC_Title_Text* text = Current())
        text->color = colour & 0xFFFFFF;
}

void CTitleEditModel::SetStart(int ms)
{
    SC_Title_Text* text = Current();
    if (!text)
        return;
    // With start 1000, stop 1500 and end 3000, a new start of 2800 gives stop 3000: the 500 ms are
    // cut at the end. A start of 4000 moves the end and stop to 4000 as well.
    const int animation = std::max(text->stop - text->start, 0);
    text->start = ClampTime(ms);
    text->end = std::max(text->end, text->start);
    text->stop = std::min(text->start + animation, text->end);
}

void CTitleEditModel::SetEnd(int ms)
{
    SC_Title_Text* text = Current();
    if (!text)
        return;
    text->end = ClampTime(ms);
    // The start is lowered before the stop is clamped, because the clamp needs start <= end.
    text->start = std::min(text->start, text->end);
    text->stop = std::clamp(text->stop, text->start, text->end);
}
