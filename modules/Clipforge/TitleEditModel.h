// The title editor's working copy of a title: its text elements are added, changed and removed
// here; pictures and the other fields are kept as they came. Times are clamped to the title.
#pragma once

#include <windows.h>

#include <string>

#include "engine/records/TitleProfile.h"

class CTitleEditModel {
public:
    static constexpr int kDefaultFontSize = 36;
    static constexpr int kDefaultTitleHeight = 720;

    explicit CTitleEditModel(const SC_Title_Profile& title);

    const SC_Title_Profile& Title() const { return m_title; }
    int TextCount() const { return static_cast<int>(m_title.texts.size()); }
    // -1 when there is no text element.
    int Selected() const { return m_selected; }
    void Select(int index);
    const SC_Title_Text* SelectedText() const;

    // A new text element after the others, shown for the whole title, selected.
    void AddText(const std::wstring& content);
    void RemoveSelected();

    void SetContent(const std::wstring& content);
    void SetFace(const std::wstring& face);
    // Points; values below 1 become 1.
    void SetSize(int points);
    void SetColour(COLORREF colour);
    // Start and end in ms, kept inside 0..total with start <= end; the animation keeps its length
    // where it fits.
    void SetStart(int ms);
    void SetEnd(int ms);

    std::wstring SelectedFace() const;
    int SelectedSize() const;

private:
    SC_Title_Text* Current();
    void SetFont(const std::wstring& face, int points);
    int ClampTime(int ms) const;

    SC_Title_Profile m_title;
    int m_selected = -1;
};

// The face, size and style of a font value, written back as "face,size,style".
std::wstring FormatTitleFont(const std::wstring& face, int points, int style);
