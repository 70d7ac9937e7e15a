// The title card without its window: the storyboard's title as the card shows it, and whether
// the card is selected.
#pragma once

#include "shell/storyboard/Storyboard.h"

namespace nsStoryboard {

class CTitleCardModel {
public:
    explicit CTitleCardModel(CStoryboard& storyboard) : m_storyboard(storyboard) {}

    CStoryboard& Storyboard() const { return m_storyboard; }
    bool HasTitle() const { return m_storyboard.HasTitle(); }
    const SC_Title_Profile* Title() const { return m_storyboard.Title(); }

    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

private:
    CStoryboard& m_storyboard;
    bool m_selected = false;
};

} // namespace nsStoryboard
