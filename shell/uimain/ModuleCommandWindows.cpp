// The owner of the command handlers' windows.
#include "shell/uimain/ModuleCommandWindows.h"

// Builds the window parts around one shared view lookup and one shared link block, both
// constructed before the parts that refer to them; the pointers handed out stay valid only while
// this owner lives.
CModuleCommandWindows::CModuleCommandWindows(CMainAppDlg& main, nsStoryboard::CStoryboard& storyboard)
    : m_views(main), m_titleCard(m_views), m_slides(m_views), m_music(m_views, storyboard),
      m_storyboard(main, m_views, storyboard), m_preview(m_views), m_main(main, m_views), m_navigation(m_block),
      m_choices(m_block)
{
}

SCommandWindows CModuleCommandWindows::Windows()
{
    return {&m_titleCard, &m_slides,     &m_music,  &m_storyboard, &m_preview,
            &m_main,      &m_navigation, &m_export, &m_choices};
}
