// The show being made: its one title, its slides in order and its music in the order it is
// joined. The strips draw it and change it, the project file reads and writes it, production
// takes it. It knows no window: whoever shows it observes its change notices.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/SlideItem.h"
#include "engine/records/TitleProfile.h"

namespace nsStoryboard {

enum ESlotType : int {
    SlotEmpty = -1,
    SlotPicture = 1,
    SlotVideo = 2,
};

struct SSlideItemInfo {
    int type = SlotEmpty;
    std::wstring path;
    int transitionId = 0; // 1..20
};

enum class EStoryboardPart { Title, Slides, Music };

enum class EStoryboardChange {
    Reset,      // the part was emptied (or, for the title, replaced)
    Inserted,   // `count` items now stand from `index` on
    Removed,    // the item at `index` went; the ones after it moved up
    Path,       // the slide at `index` shows another file
    Transition, // the slide at `index` leads out with another transition
};

struct SStoryboardChange {
    EStoryboardPart part = EStoryboardPart::Slides;
    EStoryboardChange kind = EStoryboardChange::Reset;
    size_t index = 0;
    size_t count = 0;
};

struct IStoryboardObserver {
    virtual void OnStoryboardChanged(const SStoryboardChange& change) = 0;

protected:
    ~IStoryboardObserver() = default;
};

class CStoryboard {
public:
    // A picture slide lasts this long in production; videos take their own length.
    static constexpr int kPictureDurationMs = 2000;
    // The title item's transition when no transition is fixed for all.
    static constexpr int kTitleTransition = 10;
    // A title made from a picture lasts this long.
    static constexpr int kPictureTitleMs = 4000;

    CStoryboard() = default;
    CStoryboard(const CStoryboard&) = delete;
    CStoryboard& operator=(const CStoryboard&) = delete;

    // Observers are told in the order they were added, after the change is made.
    void AddObserver(IStoryboardObserver* observer);
    void RemoveObserver(IStoryboardObserver* observer);

    // The title: the storyboard owns its copy from the moment it takes one until it is cleared
    // or replaced.
    bool HasTitle() const { return m_title != nullptr; }
    const SC_Title_Profile* Title() const { return m_title.get(); }
    void SetTitleProfile(const SC_Title_Profile& title);
    // A title of a picture's size showing the whole picture for 4 s.
    void SetPictureTitle(const std::wstring& path, int width, int height);
    // The title loses its texts and takes copies of the edited title's texts; the rest stays.
    void TakeEditedTexts(const SC_Title_Profile& edited);
    void ClearTitle();
    // A copy the caller owns; null while there is no title.
    std::unique_ptr<SC_Title_Profile> CopyTitle() const;

    // The slides, each a picture or a video.
    const std::vector<SSlideItemInfo>& Slides() const { return m_slides; }
    size_t SlideCount() const { return m_slides.size(); }
    // Appends a slide; its index. Other types than picture and video are refused (SIZE_MAX).
    size_t AddSlide(const SSlideItemInfo& slide);
    // Inserts the pictures and videos among `slides` before `before` (the end when past it),
    // leaving the others out: there is no empty slide. How many were inserted.
    size_t InsertSlides(size_t before, const std::vector<SSlideItemInfo>& slides);
    bool RemoveSlide(size_t index);
    void SetSlidePath(size_t index, const std::wstring& path);
    void SetTransition(size_t index, int id);
    void ClearSlides();

    // Transitions of new slides: a random draw, or the transition for all while one is fixed.
    int NextPictureTransition();
    int NextVideoTransition();
    // The transition of files dropped among `slots` places.
    int DropTransition(size_t slots);
    bool OneTransition() const { return m_oneTransition; }
    void SetOneTransition(bool on) { m_oneTransition = on; }
    int FixedTransition() const { return m_fixedTransition; }
    // The fixed id becomes `id`; when the template exists every slide takes it. The indexes changed.
    std::vector<size_t> SetTransitionForAll(int id, bool templateExists);
    // Tests give the draw; the storyboard seeds the C library's generator with the time and draws once.
    void SetRandomDraw(std::function<int()> draw) { m_draw = std::move(draw); }

    // The music files.
    const std::vector<std::wstring>& Music() const { return m_music; }
    void AddMusic(const std::vector<std::wstring>& paths);
    bool RemoveMusic(size_t index);
    void ClearMusic();

    // Title, slides and music all go.
    void Clear();

    // The items as production and the project file take them: the title's item first (pointing
    // at the storyboard's own title, with the transition for all or kTitleTransition), then the
    // slides in order.
    void FillProjectItems(std::vector<SC_Slide_Item>& items) const;

private:
    void Tell(EStoryboardPart part, EStoryboardChange kind, size_t index = 0, size_t count = 0);
    int RandomDraw();
    int RandomTransition(int base);
    int NextTransition(int& counter);

    std::unique_ptr<SC_Title_Profile> m_title;
    std::vector<SSlideItemInfo> m_slides;
    std::vector<std::wstring> m_music;
    bool m_oneTransition = false;
    int m_fixedTransition = -1;
    int m_pictureCounter = 10;
    int m_videoCounter = 100;
    std::function<int()> m_draw;
    std::vector<IStoryboardObserver*> m_observers;
};

} // namespace nsStoryboard
