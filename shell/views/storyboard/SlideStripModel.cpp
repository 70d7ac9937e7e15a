// Slot arithmetic of the slide strip.
#include "shell/views/storyboard/SlideStripModel.h"

#include "shell/views/storyboard/StripScroll.h"

#include <algorithm>

namespace nsStoryboard {

namespace {

void Shift(RECT& box, int dx)
{
    box.left += dx;
    box.right += dx;
}

} // namespace

// The two boxes are tested before the whole slot, which contains the slide box and would hide the
// finer answers. With a slide box from 0 to 100 and a transition box from 110 to 140, x = 105 at
// slide height is HitBetween.
int CSlideStripModel::HitTest(size_t index, POINT point) const
{
    if (index >= m_slots.size())
        return HitOutside;
    const SSlideListItem& slot = m_slots[index];
    if (PtInRect(&slot.slideBox, point))
        return HoldsSlide(index) ? m_storyboard.Slides()[index].type : SlotEmpty;
    if (PtInRect(&slot.transitionBox, point))
        return HitTransition;
    const RECT whole{slot.slideBox.left, slot.slideBox.top, slot.transitionBox.right, slot.slideBox.bottom};
    return PtInRect(&whole, point) ? HitBetween : HitOutside;
}

void SSlideListItem::MoveBy(int dx)
{
    Shift(slideBox, dx);
    Shift(pictureBox, dx);
    Shift(transitionBox, dx);
}

// The storyboard is held by reference and used again in the destructor, so it must outlive the
// model.
CSlideStripModel::CSlideStripModel(CStoryboard& storyboard) : m_storyboard(storyboard)
{
    m_storyboard.AddObserver(this);
}

CSlideStripModel::~CSlideStripModel()
{
    m_storyboard.RemoveObserver(this);
}

// Runs after the storyboard has changed, so SlideCount already includes the change. Two slides
// added to three arrive as index 3 and count 2, and 3 + 2 = 5 marks them as appended.
void CSlideStripModel::OnStoryboardChanged(const SStoryboardChange& change)
{
    if (change.part != EStoryboardPart::Slides)
        return;
    switch (change.kind) {
    case EStoryboardChange::Inserted:
        // Slides added after the last one fill the empty slots; slides put among them push the
        // slots after them right.
        if (change.index + change.count == m_storyboard.SlideCount())
            for (size_t i = 0; i < change.count; ++i)
                FollowAppended();
        else
            FollowInserted(change.index, change.count);
        break;
    case EStoryboardChange::Removed:
        FollowRemoved(change.index);
        break;
    case EStoryboardChange::Reset:
        FollowReset();
        break;
    // These change no slot positions; only the follower below is told.
    case EStoryboardChange::Path:
    case EStoryboardChange::Transition:
        break;
    }
    // Called last, so that the follower finds the slots already fitted to the change.
    if (m_follower)
        m_follower(change);
}

// Starts the strip anew, unscrolled and with no selection. A client width of 1000 and a pitch of
// 150 give 6 slots, and this count stays the minimum that later removals and resets return to.
void CSlideStripModel::Layout(const RECT& slideTemplate, const RECT& transitionTemplate, int clientWidth)
{
    m_slideTemplate = slideTemplate;
    m_transitionTemplate = transitionTemplate;
    m_gap = transitionTemplate.left - slideTemplate.right;
    m_unitWidth = transitionTemplate.right - slideTemplate.left;
    m_pageWidth = m_clientWidth = clientWidth;
    m_scrollPos = 0;
    m_selected.reset();
    m_slots.clear();
    // A skin without usable templates still gets one slot, so that slides can be added.
    m_prefilled = Pitch() > 0 ? static_cast<size_t>(std::max(clientWidth, 0) / Pitch()) : 0;
    m_prefilled = std::max<size_t>(m_prefilled, 1);
    for (size_t i = 0; i < m_prefilled; ++i) {
        SSlideListItem slot;
        slot.slideBox = m_slideTemplate;
        slot.transitionBox = m_transitionTemplate;
        slot.MoveBy(static_cast<int>(i) * Pitch());
        // Set after the move, since a new slot's picture box is still empty and would only have
        // been shifted.
        slot.pictureBox = slot.slideBox;
        m_slots.push_back(std::move(slot));
    }
    // A strip laid out over a storyboard that holds slides shows them as if they came now.
    for (size_t i = 0; i < m_storyboard.SlideCount(); ++i)
        FollowAppended();
}

// Adapts the number of slots to a new width without touching those that hold slides. With room for
// 4 slots and 5 slides in the storyboard, 6 slots are kept: the slides and one empty slot after
// them.
void CSlideStripModel::FitWidth(int width)
{
    if (Pitch() <= 0)
        return;
    m_pageWidth = m_clientWidth = width;
    m_prefilled = std::max<size_t>(static_cast<size_t>(std::max(width, 0) / Pitch()), 1);
    size_t keep = 0; // the slots up to the last slide, and one empty slot after them
    if (SlideCount() > 0)
        keep = SlideCount() + 1;
    keep = std::max(keep, m_prefilled);
    while (m_slots.size() > keep && !HoldsSlide(m_slots.size() - 1))
        m_slots.pop_back();
    while (m_slots.size() < m_prefilled) {
        SSlideListItem slot;
        // New slots continue from the last one, whose box already includes the scroll shift; only
        // the first slot has to subtract it.
        PlaceNewSlot(slot,
                     m_slots.empty() ? m_slideTemplate.left - m_scrollPos : m_slots.back().slideBox.left + Pitch());
        m_slots.push_back(std::move(slot));
    }
    if (m_selected && *m_selected >= m_slots.size())
        m_selected.reset();
    // Fewer slots or a wider page can lower the limit, so the position is brought back to it.
    ScrollTo(std::min(m_scrollPos, ScrollLimit()));
}

// One leading gap plus a pitch for each slot: 4 slots with a pitch of 150 and a gap of 10 give
// 610.
int CSlideStripModel::TotalWidth() const
{
    return m_gap + static_cast<int>(m_slots.size()) * Pitch();
}

// The largest position a bar of range 0..total with a page of the page width takes.
int CSlideStripModel::ScrollLimit() const
{
    return NeedsScrollBar() ? ScrollLimitOf(TotalWidth(), m_pageWidth) : 0;
}

// Shifts all the boxes by the difference so that they stay in client coordinates, and returns
// whether anything moved.
bool CSlideStripModel::ScrollTo(int position)
{
    if (position == m_scrollPos)
        return false;
    for (SSlideListItem& slot : m_slots)
        slot.MoveBy(m_scrollPos - position);
    m_scrollPos = position;
    return true;
}

bool CSlideStripModel::OnHScroll(int code, int thumb)
{
    if (thumb < 0)
        return false;
    return ScrollTo(NextScrollPosition(code, thumb, m_scrollPos, ScrollLimit(), m_pageWidth));
}

// Slides fill the slots from the left without holes, so the first empty slot has the slide count
// as its index.
std::optional<size_t> CSlideStripModel::FirstEmpty() const
{
    if (SlideCount() < m_slots.size())
        return SlideCount();
    return std::nullopt;
}

// Makes sure the last slide has a slot and that an empty one follows it. With 6 slots, a sixth
// slide brings a seventh slot. When several slides arrive together, the first call does the work
// for all of them and the rest change nothing.
void CSlideStripModel::FollowAppended()
{
    // The slide is in the storyboard already: its slot is the one at its index.
    const size_t index = SlideCount() - 1;
    while (m_slots.size() <= index)
        AppendEmptySlot();
    if (index + 1 == m_slots.size())
        AppendEmptySlot();
}

// Sets only the three boxes. slideLeft is a client coordinate, so the caller has already allowed
// for scrolling.
void CSlideStripModel::PlaceNewSlot(SSlideListItem& slot, int slideLeft) const
{
    const int slideWidth = m_slideTemplate.right - m_slideTemplate.left;
    const int transitionWidth = m_transitionTemplate.right - m_transitionTemplate.left;
    slot.slideBox = RECT{slideLeft, m_slideTemplate.top, slideLeft + slideWidth, m_slideTemplate.bottom};
    slot.pictureBox = slot.slideBox;
    const int transitionLeft = slot.slideBox.right + m_gap;
    slot.transitionBox =
        RECT{transitionLeft, m_transitionTemplate.top, transitionLeft + transitionWidth, m_transitionTemplate.bottom};
}

void CSlideStripModel::AppendEmptySlot()
{
    SSlideListItem slot;
    const int left = m_slots.empty() ? m_slideTemplate.left - m_scrollPos : m_slots.back().slideBox.left + Pitch();
    PlaceNewSlot(slot, left);
    m_slots.push_back(std::move(slot));
    // The limit is taken after the new slot is added, and the strip then scrolls to its end. From
    // position 0 with a limit of 160, all slots move 160 to the left.
    const int limit = ScrollLimit();
    for (SSlideListItem& each : m_slots)
        each.MoveBy(-(limit - m_scrollPos));
    m_scrollPos = limit;
}

void CSlideStripModel::FollowInserted(size_t target, size_t count)
{
    if (target >= m_slots.size())
        return;
    const int n = static_cast<int>(count);
    // Remembered before the slots move, because the new ones take over this place. With a pitch of
    // 150 and two slides inserted at 300, the old slot goes to 600 and the new ones stand at 300
    // and 450.
    int left = m_slots[target].slideBox.left;
    for (size_t i = target; i < m_slots.size(); ++i)
        m_slots[i].MoveBy(n * Pitch());
    std::vector<SSlideListItem> made(count);
    for (SSlideListItem& slot : made) {
        PlaceNewSlot(slot, left);
        left += Pitch();
    }
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(target), std::make_move_iterator(made.begin()),
                   std::make_move_iterator(made.end()));
    // The selection stays on the same slide: index 4 becomes 6 when two slides go in at 3.
    if (m_selected && *m_selected >= target)
        *m_selected += count;
}

void CSlideStripModel::FollowRemoved(size_t index)
{
    if (index >= m_slots.size())
        return;
    // The ticket is noted before the slot that holds it is erased.
    m_droppedTickets.push_back(m_slots[index].pictureTicket);
    // Decided before the erase: a strip at its minimum count gets an empty slot back at the end,
    // while a longer one just becomes shorter.
    const bool refill = m_slots.size() == m_prefilled;
    for (size_t i = index; i < m_slots.size(); ++i)
        m_slots[i].MoveBy(-Pitch());
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(index));
    // The selection follows its slot, and goes with it.
    if (m_selected && *m_selected == index)
        m_selected.reset();
    else if (m_selected && *m_selected > index)
        --*m_selected;
    if (refill)
        AppendEmptySlot();
}

void CSlideStripModel::FollowReset()
{
    // Tickets are collected from all slots first, including those about to be removed.
    for (const SSlideListItem& slot : m_slots)
        m_droppedTickets.push_back(slot.pictureTicket);
    while (m_slots.size() > m_prefilled)
        m_slots.pop_back();
    for (SSlideListItem& slot : m_slots) {
        slot.slidePicture.reset();
        slot.pictureTicket = 0;
        slot.transitionPicture.reset();
        // Undoes the scroll shift, so it must come before m_scrollPos is set to zero below.
        slot.MoveBy(m_scrollPos);
        slot.pictureBox = slot.slideBox;
        slot.slideLit = slot.transitionLit = false;
    }
    m_selected.reset();
    m_scrollPos = 0;
}

// An empty slot can be selected but is not lit. A press in the gap between the two boxes selects
// nothing and clears the old selection.
std::optional<size_t> CSlideStripModel::SelectAt(POINT point)
{
    ClearSelection();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (PtInRect(&m_slots[i].slideBox, point) || PtInRect(&m_slots[i].transitionBox, point)) {
            m_selected = i;
            break;
        }
    }
    if (m_selected && HoldsSlide(*m_selected))
        m_slots[*m_selected].slideLit = m_slots[*m_selected].transitionLit = true;
    return m_selected;
}

void CSlideStripModel::ClearSelection()
{
    for (SSlideListItem& slot : m_slots)
        slot.slideLit = slot.transitionLit = false;
    m_selected.reset();
}

// Unlike SelectAt, this passes over empty slots and leaves the selection alone.
std::optional<size_t> CSlideStripModel::SlideAt(POINT point) const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (HoldsSlide(i) && (PtInRect(&m_slots[i].slideBox, point) || PtInRect(&m_slots[i].transitionBox, point)))
            return i;
    return std::nullopt;
}

std::wstring CSlideStripModel::NextPicture(size_t index, const std::wstring& skinFolder) const
{
    // A clip is the preview's to show by its first frame.
    if (const SSlideItemInfo* next = SlideIn(index + 1))
        return next->path;
    // Used when no slide follows, as after the last one.
    return skinFolder + L"\\VideoNormal.PNG";
}

} // namespace nsStoryboard
