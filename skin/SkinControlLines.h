// The lines of a skin dialog's control sections, field by field in the order the skin writes
// them. Loading a dialog and refreshing it in place read the same lines through these, so each
// format is written once.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace nsSkin {

// "/BUTTONS": name, rectangle, tooltip ("group" in front: one of a group), state ("T..." checked),
// mask image, image enum, tooltip enum, caption, font, caption enum.
struct SButtonLine {
    std::wstring name;
    RECT rect{};
    std::wstring tooltip; // without the group prefix
    bool group = false;
    std::wstring state;
    std::wstring maskImage;
    std::wstring imageEnum;
    std::wstring tooltipEnum;
    std::wstring caption;
    std::wstring fontName;
    std::wstring captionEnum;
};
SButtonLine ReadButtonLine(std::wstring value);

// "/TEXTINFO": name, face, bold, italic, points, format, colour, rectangle, text ("\n" breaks
// lines), tooltip, background enum, scrolling.
struct SLabelLine {
    std::wstring name;
    std::wstring face;
    bool bold = false;
    bool italic = false;
    int points = 0;
    int format = 0;
    COLORREF color = 0;
    RECT rect{};
    std::wstring text; // with its line breaks
    std::wstring tooltip;
    std::wstring backgroundEnum;
    std::wstring scrolling;
};
SLabelLine ReadLabelLine(std::wstring value);

// "/TRACKBARINFO": name, four thumb images, rectangle, orientation, position, tooltip, range
// minimum and maximum, channel enum.
struct SSliderLine {
    std::wstring name;
    std::array<std::wstring, 4> thumbNames;
    RECT rect{};
    std::wstring orientation;
    int position = 0;
    std::wstring tooltip;
    int rangeMin = 0;
    int rangeMax = 0;
    std::wstring channelEnum;
};
SSliderLine ReadSliderLine(std::wstring value);

// "/PROGRESSINFO": name, tooltip, rectangle, orientation, mask image, pictures enum, notify while
// dragging, not clickable.
struct SProgressLine {
    std::wstring name;
    std::wstring tooltip;
    RECT rect{};
    std::wstring orientation;
    std::wstring maskImage;
    std::wstring picturesEnum;
    std::wstring notify;
    int notClickable = 0;
};
SProgressLine ReadProgressLine(std::wstring value);

// "/EDITS": name, rectangle, colour, tooltip, read-only, edit flag, digits only, password, extra
// styles.
struct SEditLine {
    std::wstring name;
    RECT rect{};
    COLORREF color = 0;
    std::wstring tooltip;
    int readOnly = 0;
    std::wstring editFlag;
    int digitsOnly = 0;
    int password = 0;
    int extraStyle = 0;
};
SEditLine ReadEditLine(std::wstring value);

// "/LISTBOXS": name, rectangle, colour, tooltip.
struct SListBoxLine {
    std::wstring name;
    RECT rect{};
    COLORREF color = 0;
    std::wstring tooltip;
};
SListBoxLine ReadListBoxLine(std::wstring value);

// "/COMBOBOXINFO": name, rectangle, tooltip ("group" in front: editable), six colours,
// translucent popup, for an editable one its images enum and edit rectangle, then the items up
// to the first empty one.
struct SComboBoxLine {
    std::wstring name;
    RECT rect{};
    std::wstring tooltip; // without the group prefix
    bool editable = false;
    std::array<COLORREF, 6> colors{};
    int translucentPopup = 0;
    std::wstring imagesEnum;
    RECT editRect{};
    std::vector<std::wstring> items;
};
SComboBoxLine ReadComboBoxLine(std::wstring value);

// Removes a leading "group" (any case); true when it was there.
bool TakeGroupPrefix(std::wstring& text);

} // namespace nsSkin
