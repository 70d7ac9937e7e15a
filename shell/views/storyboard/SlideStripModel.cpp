// Slot arithmetic of the slide strip.
#include "shell/views/storyboard/SlideStripModel.h"

#include "shell/views/storyboard/StripScroll.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace nsStoryboard {

namespace {

bool Contains(const RECT& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

void Shift(RECT& box, int dx)
{
    box.left += dx;
    box.right += dx;
}

} // namespace

int SSlideListItem::HitTest(POINT point) const
{
    if (Contains(slideBox, point))
        return info.type;
    if (Contains(transitionBox, point))
        return HitTransition;
    const RECT whole{slideBox.left, slideBox.top, transitionBox.right, slideBox.bottom};
    return Contains(whole, point) ? HitBetween : HitOutside;
}

void SSlideListItem::MoveBy(int dx)
{
    Shift(slideBox, dx);
    Shift(pictureBox, dx);
    Shift(transitionBox, dx);
}

CSlideStripModel::CSlideStripModel() = default;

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
        slot.pictureBox = slot.slideBox;
        m_slots.push_back(std::move(slot));
    }
}

void CSlideStripModel::FitWidth(int width)
{
    if (Pitch() <= 0)
        return;
    m_pageWidth = m_clientWidth = width;
    m_prefilled = std::max<size_t>(static_cast<size_t>(std::max(width, 0) / Pitch()), 1);
    size_t keep = 0; // the slots up to the last slide, and one empty slot after them
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].HoldsSlide())
            keep = i + 2;
    keep = std::max(keep, m_prefilled);
    while (m_slots.size() > keep && !m_slots.back().HoldsSlide())
        m_slots.pop_back();
    while (m_slots.size() < m_prefilled) {
        SSlideListItem slot;
        PlaceNewSlot(slot, m_slots.empty() ? m_slideTemplate.left - m_scrollPos : m_slots.back().slideBox.left + Pitch());
        m_slots.push_back(std::move(slot));
    }
    if (m_selected && *m_selected >= m_slots.size())
        m_selected.reset();
    ScrollTo(std::min(m_scrollPos, ScrollLimit()));
}

size_t CSlideStripModel::SlideCount() const
{
    return static_cast<size_t>(std::count_if(m_slots.begin(), m_slots.end(),
                                             [](const SSlideListItem& slot) { return slot.HoldsSlide(); }));
}

int CSlideStripModel::TotalWidth() const { return m_gap + static_cast<int>(m_slots.size()) * Pitch(); }

// The largest position a bar of range 0..total with a page of the page width takes.
int CSlideStripModel::ScrollLimit() const
{
    return NeedsScrollBar() ? ScrollLimitOf(TotalWidth(), m_pageWidth) : 0;
}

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

int CSlideStripModel::RandomDraw()
{
    if (m_draw)
        return m_draw();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return std::rand();
}

int CSlideStripModel::RandomTransition(int base)
{
    const int id = static_cast<int>((static_cast<unsigned>(RandomDraw()) + static_cast<unsigned>(base)) % 20);
    return id == 0 ? 20 : id;
}

int CSlideStripModel::NextPictureTransition()
{
    ++m_pictureCounter;
    if (m_oneTransition && m_fixedTransition != -1)
        return m_fixedTransition;
    const int id = RandomTransition(m_pictureCounter);
    if (m_fixedTransition == -1)
        m_fixedTransition = id;
    return id;
}

int CSlideStripModel::NextVideoTransition()
{
    ++m_videoCounter;
    if (m_oneTransition && m_fixedTransition != -1)
        return m_fixedTransition;
    const int id = RandomTransition(m_videoCounter);
    if (m_fixedTransition == -1)
        m_fixedTransition = id;
    return id;
}

int CSlideStripModel::DropTransition()
{
    if (m_oneTransition && m_fixedTransition != -1)
        return m_fixedTransition;
    return RandomTransition(static_cast<int>(m_slots.size()));
}

std::optional<size_t> CSlideStripModel::FirstEmpty() const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i].HoldsSlide())
            return i;
    return std::nullopt;
}

size_t CSlideStripModel::FillFirstEmpty(const SSlideItemInfo& info)
{
    if (!FirstEmpty())
        AppendEmptySlot();
    const size_t index = *FirstEmpty();
    m_slots[index].info = info;
    if (index + 1 == m_slots.size())
        AppendEmptySlot();
    return index;
}

void CSlideStripModel::PlaceNewSlot(SSlideListItem& slot, int slideLeft) const
{
    const int slideWidth = m_slideTemplate.right - m_slideTemplate.left;
    const int transitionWidth = m_transitionTemplate.right - m_transitionTemplate.left;
    slot.slideBox = RECT{slideLeft, m_slideTemplate.top, slideLeft + slideWidth, m_slideTemplate.bottom};
    slot.pictureBox = slot.slideBox;
    const int transitionLeft = slot.slideBox.right + m_gap;
    slot.transitionBox = RECT{transitionLeft, m_transitionTemplate.top, transitionLeft + transitionWidth,
                              m_transitionTemplate.bottom};
}

void CSlideStripModel::AppendEmptySlot()
{
    SSlideListItem slot;
    const int left = m_slots.empty() ? m_slideTemplate.left - m_scrollPos : m_slots.back().slideBox.left + Pitch();
    PlaceNewSlot(slot, left);
    m_slots.push_back(std::move(slot));
    const int limit = ScrollLimit();
    for (SSlideListItem& each : m_slots)
        each.MoveBy(-(limit - m_scrollPos));
    m_scrollPos = limit;
}

size_t CSlideStripModel::InsertBefore(size_t target, const std::vector<SSlideItemInfo>& infos)
{
    if (target >= m_slots.size())
        return 0;
    std::vector<SSlideItemInfo> slides;
    for (const SSlideItemInfo& info : infos)
        if (info.type == SlotPicture || info.type == SlotVideo)
            slides.push_back(info);
    if (slides.empty())
        return 0;
    const int n = static_cast<int>(slides.size());
    int left = m_slots[target].slideBox.left;
    for (size_t i = target; i < m_slots.size(); ++i)
        m_slots[i].MoveBy(n * Pitch());
    std::vector<SSlideListItem> made(slides.size());
    for (size_t i = 0; i < slides.size(); ++i) {
        PlaceNewSlot(made[i], left);
        made[i].info = slides[i];
        left += Pitch();
    }
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(target), std::make_move_iterator(made.begin()),
                   std::make_move_iterator(made.end()));
    if (m_selected && *m_selected >= target)
        *m_selected += slides.size();
    return slides.size();
}

bool CSlideStripModel::Remove(size_t index)
{
    if (index >= m_slots.size() || !m_slots[index].HoldsSlide())
        return false;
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
    return true;
}

void CSlideStripModel::ResetAll()
{
    while (m_slots.size() > m_prefilled)
        m_slots.pop_back();
    for (SSlideListItem& slot : m_slots) {
        slot.slidePicture.reset();
        slot.pictureTicket = 0;
        slot.transitionPicture.reset();
        slot.MoveBy(m_scrollPos);
        slot.pictureBox = slot.slideBox;
        slot.slideLit = slot.transitionLit = false;
        slot.info.type = SlotEmpty;
        slot.info.path.clear();
    }
    m_selected.reset();
    m_scrollPos = 0;
}

std::vector<size_t> CSlideStripModel::SetTransitionForAll(int id, bool templateExists)
{
    m_fixedTransition = id;
    std::vector<size_t> changed;
    if (!templateExists)
        return changed;
    for (size_t i = 0; i < m_slots.size() && m_slots[i].HoldsSlide(); ++i) {
        m_slots[i].info.transitionId = id;
        changed.push_back(i);
    }
    return changed;
}

void CSlideStripModel::SetTransition(size_t index, int id)
{
    if (index < m_slots.size())
        m_slots[index].info.transitionId = id;
}

std::optional<size_t> CSlideStripModel::SelectAt(POINT point)
{
    ClearSelection();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (Contains(m_slots[i].slideBox, point) || Contains(m_slots[i].transitionBox, point)) {
            m_selected = i;
            break;
        }
    }
    if (m_selected && m_slots[*m_selected].HoldsSlide())
        m_slots[*m_selected].slideLit = m_slots[*m_selected].transitionLit = true;
    return m_selected;
}

void CSlideStripModel::ClearSelection()
{
    for (SSlideListItem& slot : m_slots)
        slot.slideLit = slot.transitionLit = false;
    m_selected.reset();
}

std::optional<size_t> CSlideStripModel::SlideAt(POINT point) const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].HoldsSlide() && (Contains(m_slots[i].slideBox, point) || Contains(m_slots[i].transitionBox, point)))
            return i;
    return std::nullopt;
}

std::wstring CSlideStripModel::NextPicture(size_t index, const std::wstring& skinFolder) const
{
    // A clip is the preview's to show by its first frame.
    if (index + 1 < m_slots.size() &&
        (m_slots[index + 1].info.type == SlotPicture || m_slots[index + 1].info.type == SlotVideo))
        return m_slots[index + 1].info.path;
    return skinFolder + L"\\VideoNormal.PNG";
}

void CSlideStripModel::FillProjectItems(std::vector<SC_Slide_Item>& items) const
{
    if (!items.empty())
        items.front().transitionKind =
            m_oneTransition && m_fixedTransition != -1 ? m_fixedTransition : kTitleTransition;
    for (const SSlideListItem& slot : m_slots) {
        if (slot.info.type == SlotPicture)
            items.push_back(MakeSlideItem(SlideTypePicture, slot.info.path, kPictureDurationMs, slot.info.transitionId));
        else if (slot.info.type == SlotVideo)
            items.push_back(MakeSlideItem(SlideTypeVideo, slot.info.path, 0, slot.info.transitionId));
    }
}

} // namespace nsStoryboard
