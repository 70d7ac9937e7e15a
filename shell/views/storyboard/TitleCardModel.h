// The title card's title without its window: the card owns its copy from the moment it takes
// one until it is cleared or replaced.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/records/SlideItem.h"
#include "engine/records/TitleProfile.h"

namespace nsStoryboard {

class CTitleCardModel {
public:
    // A title made from a dropped picture lasts this long.
    static constexpr int kPictureTitleMs = 4000;

    bool HasTitle() const { return m_title != nullptr; }
    const SC_Title_Profile* Title() const { return m_title.get(); }
    void SetTitleProfile(const SC_Title_Profile& title) { m_title = std::make_unique<SC_Title_Profile>(title); }
    void ClearTitle() { m_title.reset(); }
    // A copy the caller owns; null while there is no title.
    std::unique_ptr<SC_Title_Profile> CopyTitle() const
    {
        return m_title ? std::make_unique<SC_Title_Profile>(*m_title) : nullptr;
    }
    // A title of a picture's size showing the whole picture for 4 s.
    void SetPictureTitle(const std::wstring& path, int width, int height);
    // The title loses its texts and takes copies of the edited title's texts; the rest stays.
    void TakeEditedTexts(const SC_Title_Profile& edited);

    // One type-3 item pointing at the card's title, when it holds one.
    void FillProjectItems(std::vector<SC_Slide_Item>& items) const;

    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

private:
    std::unique_ptr<SC_Title_Profile> m_title;
    bool m_selected = false;
};

} // namespace nsStoryboard
