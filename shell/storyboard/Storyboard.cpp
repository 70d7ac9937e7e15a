// The storyboard's title, slides and music, and the notices of their changes.
#include "shell/storyboard/Storyboard.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace nsStoryboard {

namespace {

// Keeps the show in memory as one optional title, an ordered list of slides and an ordered list of
// music files. A changing method checks its input, alters the stored data and then calls Tell,
// which passes one change notice to the registered observers, so an observer that reads the
// storyboard already sees the new state. Refused input returns early and sends no notice. New
// slides get their transition ids from a random draw mixed with running counters, or from the id
// fixed for all. FillProjectItems turns title and slides into the item list, whose title entry
// points into the storyboard itself.
bool IsSlide(const SSlideItemInfo& slide)
{
    return slide.type == SlotPicture || slide.type == SlotVideo;
}

} // namespace

void CStoryboard::AddObserver(IStoryboardObserver* observer)
{
    // A second registration is ignored, so an observer is told once per change and one
    // RemoveObserver call is enough. The pointer is stored as it is, so an observer must remove
    // itself before it dies.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CStoryboard::RemoveObserver(IStoryboardObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CStoryboard::Tell(EStoryboardPart part, EStoryboardChange kind, size_t index, size_t count)
{
    const SStoryboardChange change{part, kind, index, count};
    // A copy: an observer may go while it is told.
    const std::vector<IStoryboardObserver*> observers = m_observers;
    // Membership is checked again before each call, because an earlier observer may have removed
    // this one and its pointer may be dead. An observer added during the round is not in the copy
    // and first hears of the next change.
    for (IStoryboardObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnStoryboardChanged(change);
}

void CStoryboard::SetTitleProfile(const SC_Title_Profile& title)
{
    // The copy is complete before the old title is destroyed, so the storyboard's own Title() may
    // be passed in.
    m_title = std::make_unique<SC_Title_Profile>(title);
    Tell(EStoryboardPart::Title, EStoryboardChange::Reset);
}

void CStoryboard::SetPictureTitle(const std::wstring& path, int width, int height)
{
    // The new title is built apart and moved in at the end, so the old one stays whole until then.
    auto title = std::make_unique<SC_Title_Profile>();
    title->id = -1;
    title->width = width;
    title->height = height;
    title->thumbPath = path;
    title->totalTimeMs = kPictureTitleMs;
    SC_Title_Image image;
    image.path = path;
    image.style = 0;
    image.location = RECT{0, 0, width, height};
    image.start = 0;
    // The image stays for the whole title, from 0 to 4000 ms, the same value as the title's total
    // time.
    image.stop = kPictureTitleMs;
    image.end = kPictureTitleMs;
    title->images.push_back(std::move(image));
    m_title = std::move(title);
    Tell(EStoryboardPart::Title, EStoryboardChange::Reset);
}

void CStoryboard::TakeEditedTexts(const SC_Title_Profile& edited)
{
    // Without a title there is nothing to take the texts, and observers are not told.
    if (!m_title)
        return;
    // Changed in place: the profile keeps its address, so pointers from Title() or
    // FillProjectItems stay valid here, unlike after SetTitleProfile or ClearTitle.
    m_title->texts = edited.texts;
    Tell(EStoryboardPart::Title, EStoryboardChange::Reset);
}

void CStoryboard::ClearTitle()
{
    m_title.reset();
    Tell(EStoryboardPart::Title, EStoryboardChange::Reset);
}

std::unique_ptr<SC_Title_Profile> CStoryboard::CopyTitle() const
{
    return m_title ? std::make_unique<SC_Title_Profile>(*m_title) : nullptr;
}

size_t CStoryboard::AddSlide(const SSlideItemInfo& slide)
{
    if (!IsSlide(slide))
        return SIZE_MAX;
    m_slides.push_back(slide);
    Tell(EStoryboardPart::Slides, EStoryboardChange::Inserted, m_slides.size() - 1, 1);
    return m_slides.size() - 1;
}

size_t CStoryboard::InsertSlides(size_t before, const std::vector<SSlideItemInfo>& slides)
{
    std::vector<SSlideItemInfo> taken;
    // The filtered copy gives the number really inserted, which both the notice and the result
    // must carry. Two pictures and an empty slot count as 2.
    std::copy_if(slides.begin(), slides.end(), std::back_inserter(taken), IsSlide);
    if (taken.empty())
        return 0;
    // A position past the end means append: with 5 slides, 9 becomes 5, and the notice carries 5
    // as well.
    before = std::min(before, m_slides.size());
    m_slides.insert(m_slides.begin() + static_cast<std::ptrdiff_t>(before), taken.begin(), taken.end());
    Tell(EStoryboardPart::Slides, EStoryboardChange::Inserted, before, taken.size());
    return taken.size();
}

bool CStoryboard::RemoveSlide(size_t index)
{
    if (index >= m_slides.size())
        return false;
    m_slides.erase(m_slides.begin() + static_cast<std::ptrdiff_t>(index));
    Tell(EStoryboardPart::Slides, EStoryboardChange::Removed, index, 1);
    return true;
}

void CStoryboard::SetSlidePath(size_t index, const std::wstring& path)
{
    if (index >= m_slides.size())
        return;
    m_slides[index].path = path;
    Tell(EStoryboardPart::Slides, EStoryboardChange::Path, index, 1);
}

void CStoryboard::SetTransition(size_t index, int id)
{
    if (index >= m_slides.size())
        return;
    m_slides[index].transitionId = id;
    Tell(EStoryboardPart::Slides, EStoryboardChange::Transition, index, 1);
}

void CStoryboard::ClearSlides()
{
    m_slides.clear();
    Tell(EStoryboardPart::Slides, EStoryboardChange::Reset);
}

int CStoryboard::RandomDraw()
{
    // A draw that was set replaces the C generator completely, which makes the ids predictable.
    if (m_draw)
        return m_draw();
    // Seeding with the time in seconds makes draws within the same second equal. The base added in
    // RandomTransition is what tells them apart.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return std::rand();
}

int CStoryboard::RandomTransition(int base)
{
    // Maps draw plus base to 1..20, adding as unsigned so that a large sum wraps instead of
    // overflowing. Draw 35 with base 11 is 46 and gives 6; draw 29 with base 11 is 40, leaves 0
    // and becomes 20, since 0 is no transition id.
    const int id = static_cast<int>((static_cast<unsigned>(RandomDraw()) + static_cast<unsigned>(base)) % 20);
    return id == 0 ? 20 : id;
}

int CStoryboard::NextTransition(int& counter)
{
    // Counts up even when the fixed id is returned. With equal draws, two slides in a row get
    // neighbouring ids, for example 6 and then 7.
    ++counter;
    if (m_oneTransition && m_fixedTransition != -1)
        return m_fixedTransition;
    const int id = RandomTransition(counter);
    // The first id drawn becomes the fixed one even while one transition for all is off, so
    // switching it on later already has an id to hand out.
    if (m_fixedTransition == -1)
        m_fixedTransition = id;
    return id;
}

int CStoryboard::NextPictureTransition()
{
    return NextTransition(m_pictureCounter);
}

int CStoryboard::NextVideoTransition()
{
    return NextTransition(m_videoCounter);
}

int CStoryboard::DropTransition(size_t slots)
{
    if (m_oneTransition && m_fixedTransition != -1)
        return m_fixedTransition;
    // The number of places serves as the base. Unlike NextTransition, this neither counts up nor
    // fixes the id: 5 places and a draw of 14 give 19.
    return RandomTransition(static_cast<int>(slots));
}

std::vector<size_t> CStoryboard::SetTransitionForAll(int id, bool templateExists)
{
    // Stored before the template test, so the fixed id changes even when the slides keep theirs.
    // An id of -1 means that none is fixed.
    m_fixedTransition = id;
    std::vector<size_t> changed;
    if (!templateExists)
        return changed;
    for (size_t i = 0; i < m_slides.size(); ++i) {
        m_slides[i].transitionId = id;
        changed.push_back(i);
        // One notice per slide, sent while the loop runs: the slides after this index still have
        // their old transition.
        Tell(EStoryboardPart::Slides, EStoryboardChange::Transition, i, 1);
    }
    return changed;
}

void CStoryboard::AddMusic(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return;
    // The old size is the index of the first new file: 2 files added to 3 are reported as index 3,
    // count 2.
    const size_t first = m_music.size();
    m_music.insert(m_music.end(), paths.begin(), paths.end());
    Tell(EStoryboardPart::Music, EStoryboardChange::Inserted, first, paths.size());
}

bool CStoryboard::RemoveMusic(size_t index)
{
    if (index >= m_music.size())
        return false;
    m_music.erase(m_music.begin() + static_cast<std::ptrdiff_t>(index));
    Tell(EStoryboardPart::Music, EStoryboardChange::Removed, index, 1);
    return true;
}

void CStoryboard::ClearMusic()
{
    m_music.clear();
    Tell(EStoryboardPart::Music, EStoryboardChange::Reset);
}

void CStoryboard::Clear()
{
    // Observers get three Reset notices in this order, so at the first one slides and music are
    // still there.
    ClearTitle();
    ClearSlides();
    ClearMusic();
}

void CStoryboard::FillProjectItems(std::vector<SC_Slide_Item>& items) const
{
    if (m_title) {
        SC_Slide_Item item;
        item.type = SlideTypeTitle;
        // A borrowed pointer: the item must not be used after the title is replaced or cleared.
        item.titleProfile = m_title.get();
        items.push_back(std::move(item));
    }
    // The transition goes to the front item, which is the title only if the caller passed an empty
    // list. Without a title such a list is still empty here and nothing is set.
    if (!items.empty())
        items.front().transitionKind =
            m_oneTransition && m_fixedTransition != -1 ? m_fixedTransition : kTitleTransition;
    for (const SSlideItemInfo& slide : m_slides) {
        if (slide.type == SlotPicture)
            items.push_back(MakeSlideItem(SlideTypePicture, slide.path, kPictureDurationMs, slide.transitionId));
        else if (slide.type == SlotVideo)
            items.push_back(MakeSlideItem(SlideTypeVideo, slide.path, 0, slide.transitionId));
    }
}

} // namespace nsStoryboard
