// The title card's title.
#include "shell/views/storyboard/TitleCardModel.h"

namespace nsStoryboard {

// Keeps the card's title and offers it as a project item. A picture becomes a title with id -1 and
// one image that fills the given size for the whole duration; it replaces the previous title,
// while edited texts change only an existing one.
void CTitleCardModel::SetPictureTitle(const std::wstring& path, int width, int height)
{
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
    image.stop = kPictureTitleMs;
    image.end = kPictureTitleMs;
    title->images.push_back(std::move(image));
    m_title = std::move(title);
}

void CTitleCardModel::TakeEditedTexts(const SC_Title_Profile& edited)
{
    if (m_title)
        m_title->texts = edited.texts;
}

void CTitleCardModel::FillProjectItems(std::vector<SC_Slide_Item>& items) const
{
    if (!m_title)
        return;
    SC_Slide_Item item;
    item.type = SlideTypeTitle;
    // The item only borrows the title, so it must not be used after the title is replaced or
    // cleared.
    item.titleProfile = m_title.get();
    items.push_back(std::move(item));
}

} // namespace nsStoryboard
