// The slots of the slide strip without their window: geometry, slide infos, selection, scrolling,
// the choice of transition ids and the export of slide items. The strip's window draws them and
// loads their pictures; everything here is plain arithmetic on the slot list.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/SlideItem.h"

namespace nsStoryboard {

enum ESlotType : int {
    SlotEmpty = -1,
    SlotPicture = 1,
    SlotVideo = 2,
};

// What a slot hit test finds.
enum ESlotHit : int {
    HitOutside = -1,
    HitBetween = 0,
    HitPicture = SlotPicture,
    HitVideo = SlotVideo,
    HitTransition = 3,
};

struct SSlideItemInfo {
    int type = SlotEmpty;
    std::wstring path;
    int transitionId = 0; // 1..20; 0 in a slot never filled
};

struct SSlideListItem {
    RECT slideBox{};
    RECT pictureBox{}; // the slide picture fitted into the slide box
    RECT transitionBox{};
    std::unique_ptr<Gdiplus::Bitmap> slidePicture;
    std::unique_ptr<Gdiplus::Bitmap> transitionPicture;
    bool slideLit = false;
    bool transitionLit = false;
    SSlideItemInfo info;
    unsigned pictureTicket = 0; // the slide picture asked for and not come yet

    bool HoldsSlide() const { return info.type == SlotPicture || info.type == SlotVideo; }
    int HitTest(POINT point) const;
    void MoveBy(int dx);
};

class CSlideStripModel {
public:
    // A picture slide lasts this long in production; videos take their own length.
    static constexpr int kPictureDurationMs = 2000;
    // The title item's transition when no transition is fixed for all.
    static constexpr int kTitleTransition = 10;

    CSlideStripModel();

    // Slot templates from the skin ("FirstItem", "SecondItem") and the strip's width: as many
    // empty slots as fit the width.
    void Layout(const RECT& slideTemplate, const RECT& transitionTemplate, int clientWidth);
    void SetClientWidth(int width) { m_clientWidth = width; }
    // A new strip width: empty slots are added up to its right end, or the empty ones past it
    // dropped (one empty slot after the slides stays); the page follows the width and a
    // position past the new end comes back.
    void FitWidth(int width);

    int Gap() const { return m_gap; }
    int UnitWidth() const { return m_unitWidth; }
    int Pitch() const { return m_unitWidth + m_gap; }
    int PageWidth() const { return m_pageWidth; }
    size_t PrefilledCount() const { return m_prefilled; }
    const std::vector<SSlideListItem>& Slots() const { return m_slots; }
    std::vector<SSlideListItem>& Slots() { return m_slots; }
    size_t Count() const { return m_slots.size(); }
    size_t SlideCount() const;

    // Scrolling. The total is gap + slots × pitch; the bar shows when it exceeds the client width.
    int ScrollPos() const { return m_scrollPos; }
    int TotalWidth() const;
    bool NeedsScrollBar() const { return m_clientWidth < TotalWidth(); }
    int ScrollLimit() const;
    // Moves every slot by (old − new); false when the position stays.
    bool ScrollTo(int position);
    // A WM_HSCROLL code with its thumb position; false when nothing moved.
    bool OnHScroll(int code, int thumb);

    // Transition ids of new slides (see the file's comment on the random draw).
    int NextPictureTransition();
    int NextVideoTransition();
    int DropTransition();
    bool OneTransition() const { return m_oneTransition; }
    void SetOneTransition(bool on) { m_oneTransition = on; }
    int FixedTransition() const { return m_fixedTransition; }
    // Tests give the draw; the strip seeds the C library's generator with the time and draws once.
    void SetRandomDraw(std::function<int()> draw) { m_draw = std::move(draw); }

    // The skin's slide box of the first slot.
    const RECT& SlideTemplate() const { return m_slideTemplate; }
    // The first empty slot, if any.
    std::optional<size_t> FirstEmpty() const;
    // Fills the first empty slot (appending a new empty slot when it was the last); its index.
    size_t FillFirstEmpty(const SSlideItemInfo& info);
    // Appends an empty slot one pitch after the last and scrolls to the end.
    void AppendEmptySlot();
    // Inserts one slot per info before `target` (which moves right with all after it). Infos of
    // other types than picture and video are left out: an empty slot among slides would end
    // "apply to all" there. Returns how many slots were inserted.
    size_t InsertBefore(size_t target, const std::vector<SSlideItemInfo>& infos);
    // Removes a slot that holds a slide; the selection never outlives its slot.
    bool Remove(size_t index);
    void ResetAll();

    // Transitions for all: the fixed id becomes `id`; when the template exists every slide up to
    // the first empty slot takes it. Returns the indexes changed.
    std::vector<size_t> SetTransitionForAll(int id, bool templateExists);
    void SetTransition(size_t index, int id);

    // Selection.
    std::optional<size_t> Selected() const { return m_selected; }
    // The first slot whose slide or transition box holds the point becomes selected and lit.
    std::optional<size_t> SelectAt(POINT point);
    void ClearSelection();
    // The first slot holding a slide whose slide or transition box holds the point.
    std::optional<size_t> SlideAt(POINT point) const;
    // What follows the selected slot, for transition previews: the next slot's path when it is a
    // picture or a video clip, else the skin's video picture.
    std::wstring NextPicture(size_t index, const std::wstring& skinFolder) const;

    // Appends the slides as production and the project file take them; the vector's first item
    // (the title card's) takes the transition for all, or kTitleTransition.
    void FillProjectItems(std::vector<SC_Slide_Item>& items) const;

private:
    int RandomDraw();
    int RandomTransition(int base);
    void PlaceNewSlot(SSlideListItem& slot, int slideLeft) const;

    RECT m_slideTemplate{};
    RECT m_transitionTemplate{};
    int m_gap = 0;
    int m_unitWidth = 0;
    int m_pageWidth = 0;
    int m_clientWidth = 0;
    size_t m_prefilled = 0;
    int m_scrollPos = 0;
    std::vector<SSlideListItem> m_slots;
    std::optional<size_t> m_selected;
    bool m_oneTransition = false;
    int m_fixedTransition = -1;
    int m_pictureCounter = 10;
    int m_videoCounter = 100;
    std::function<int()> m_draw;
};

} // namespace nsStoryboard
