// The slots of the slide strip without their window: geometry, the slides' pictures, selection
// and scrolling. Slot i shows the storyboard's slide i; the slots after the last slide are empty.
// The model follows the storyboard's slide notices; the strip's window draws the slots and loads
// their pictures.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/storyboard/Storyboard.h"

namespace nsStoryboard {

// What a slot hit test finds.
enum ESlotHit : int {
    HitOutside = -1,
    HitBetween = 0,
    HitPicture = SlotPicture,
    HitVideo = SlotVideo,
    HitTransition = 3,
};

struct SSlideListItem {
    RECT slideBox{};
    RECT pictureBox{}; // the slide picture fitted into the slide box
    RECT transitionBox{};
    std::unique_ptr<Gdiplus::Bitmap> slidePicture;
    std::unique_ptr<Gdiplus::Bitmap> transitionPicture;
    bool slideLit = false;
    bool transitionLit = false;
    unsigned pictureTicket = 0; // the slide picture asked for and not come yet

    void MoveBy(int dx);
};

class CSlideStripModel final : private IStoryboardObserver {
public:
    explicit CSlideStripModel(CStoryboard& storyboard);
    ~CSlideStripModel();
    CSlideStripModel(const CSlideStripModel&) = delete;
    CSlideStripModel& operator=(const CSlideStripModel&) = delete;

    CStoryboard& Storyboard() const { return m_storyboard; }
    // Told of every slide change after the slots followed it (the window loads and repaints).
    void SetFollower(std::function<void(const SStoryboardChange&)> follower) { m_follower = std::move(follower); }
    // The picture tickets of the slots the last change dropped, for the loader to forget.
    std::vector<unsigned> TakeDroppedTickets() { return std::move(m_droppedTickets); }

    // Slot templates from the skin ("FirstItem", "SecondItem") and the strip's width: as many
    // slots as fit the width, and one more for every slide past them.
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
    size_t SlideCount() const { return m_storyboard.SlideCount(); }
    bool HoldsSlide(size_t slot) const { return slot < m_storyboard.SlideCount(); }
    // The slide a slot shows; null for an empty slot.
    const SSlideItemInfo* SlideIn(size_t slot) const
    {
        return HoldsSlide(slot) ? &m_storyboard.Slides()[slot] : nullptr;
    }
    // What the point finds in the slot: its slide's type in the slide box, the transition, the
    // gap between them, or nothing.
    int HitTest(size_t slot, POINT point) const;

    // Scrolling. The total is gap + slots × pitch; the bar shows when it exceeds the client width.
    int ScrollPos() const { return m_scrollPos; }
    int TotalWidth() const;
    bool NeedsScrollBar() const { return m_clientWidth < TotalWidth(); }
    int ScrollLimit() const;
    // Moves every slot by (old − new); false when the position stays.
    bool ScrollTo(int position);
    // A WM_HSCROLL code with its thumb position; false when nothing moved.
    bool OnHScroll(int code, int thumb);

    // The skin's slide box of the first slot.
    const RECT& SlideTemplate() const { return m_slideTemplate; }
    // The first empty slot, if any.
    std::optional<size_t> FirstEmpty() const;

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

private:
    void OnStoryboardChanged(const SStoryboardChange& change) override;
    // A slide appended: it takes the first empty slot, and an empty slot follows it.
    void FollowAppended();
    void FollowInserted(size_t target, size_t count);
    void FollowRemoved(size_t index);
    void FollowReset();
    // Appends an empty slot one pitch after the last and scrolls to the end.
    void AppendEmptySlot();
    void PlaceNewSlot(SSlideListItem& slot, int slideLeft) const;

    CStoryboard& m_storyboard;
    std::function<void(const SStoryboardChange&)> m_follower;
    std::vector<unsigned> m_droppedTickets;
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
};

} // namespace nsStoryboard
