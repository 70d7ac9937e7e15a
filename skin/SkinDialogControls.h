// What the dialog's control sections describe: one entry per created control, in creation order.
// The control classes take an entry and make the window.
#pragma once

#include "classlib/GdiObjects.h"
#include "classlib/Wnd.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace nsSkin {

// Four state pictures in the order Normal, Over, Down, Disabled, each with the part to use.
// The pictures are borrowed (from the dialog or the image list), never owned.
struct SSkinStatePictures {
    std::array<HBITMAP, 4> pictures{};
    std::array<RECT, 4> rects{};
};

struct SSkinControlEntry {
    SSkinControlEntry() = default;
    virtual ~SSkinControlEntry() = default;
    SSkinControlEntry(const SSkinControlEntry&) = delete;
    SSkinControlEntry& operator=(const SSkinControlEntry&) = delete;

    std::wstring name;
    int index = 0; // the entry's key number minus 1
    RECT rect{};   // as written in the skin, dialog client coordinates of the unstretched skin
    std::wstring tooltip;
    bool enabled = true;
    std::unique_ptr<CWnd> window; // made by the control class; none when it could not be made
};

struct SSkinButtonEntry : SSkinControlEntry {
    bool group = false;
    bool fade = false;
    bool checkMode = false;
    bool checked = false;
    std::wstring maskImage; // image-list name, upper-cased
    std::wstring imageEnum;
    std::wstring tooltipEnum;
    std::wstring captionEnum;
    std::wstring caption;  // translated
    std::wstring fontName; // [FONTSINFO] entry of the caption
    CRgn shape;            // from the mask image, red transparent; handed to the control
    SSkinStatePictures pictures;
};

struct SSkinLabelEntry : SSkinControlEntry {
    std::wstring face;
    int weight = 400;
    bool italic = false;
    int points = 0;
    int format = 0;
    COLORREF color = 0;
    std::wstring text; // translated, backslash-n turned into line breaks
    std::wstring backgroundEnum;
    bool scrolling = true;
    HBITMAP background = nullptr; // borrowed: the image-list picture or the dialog's Main
    RECT backgroundRect{};
};

struct SSkinSliderEntry : SSkinControlEntry {
    std::array<std::wstring, 4> thumbNames; // normal, dragged, hovered, disabled; upper-cased
    std::array<CBitmap, 4> thumbs;          // copies from the image list, owned by the slider
    bool horizontal = false;
    int position = 0;
    bool hasRange = false;
    int rangeMin = 0;
    int rangeMax = 0;
    std::wstring channelEnum;
    HBITMAP background = nullptr;      // the dialog's Main at the slider's rectangle
    std::array<HBITMAP, 3> channels{}; // background, filled part, highlight part
    std::array<RECT, 3> channelRects{};
};

struct SSkinProgressEntry : SSkinControlEntry {
    bool horizontal = false;
    std::wstring maskImage;
    std::wstring picturesEnum;
    bool notifyWhileDragging = true;
    bool clickable = false;
    CRgn shape;
    SSkinStatePictures pictures;
};

struct SSkinEditEntry : SSkinControlEntry {
    COLORREF color = 0;
    bool readOnly = false;
    int editFlag = 1;
    bool digitsOnly = false;
    bool password = false;
    DWORD style = 0; // the whole window style the edit is created with
};

struct SSkinListBoxEntry : SSkinControlEntry {
    COLORREF color = 0; // the name is read and not kept
};

struct SSkinComboBoxEntry : SSkinControlEntry {
    bool editable = false;
    // text, popup text, popup background, popup selected text, popup selected background, border
    std::array<COLORREF, 6> colors{};
    bool translucentPopup = false;
    std::wstring imagesEnum;
    RECT editRect{};
    std::vector<std::wstring> items; // translated
    DWORD style = 0;
    SSkinStatePictures pictures;
};

// One self-drawn text of the dialog (STRINGSINFO).
struct _STRING_INFO {
    std::wstring text;             // translated, painted
    std::wstring untranslatedText; // as written, for re-translation
    CFont font;
    COLORREF color = 0;
    RECT rect{};
    int format = 0;
    CBitmap background; // the part of Main under the rectangle (framed windows only)
};

} // namespace nsSkin
