// The owner of the command handlers' windows.
#include "shell/uimain/ModuleCommandWindows.h"

CModuleCommandWindows::CModuleCommandWindows(CMainAppDlg& main, nsStoryboard::CStoryboard& storyboard)
    : m_views(main), m_titleCard(m_views), m_slides(m_views), m_music(m_views, storyboard),
      m_storyboard(main, m_views, storyboard), m_preview(m_views), m_main(main, m_views), m_navigation(m_block),
      m_choices(m_block)
{
}

SCommandWindows CModuleCommandWindows::Windows()
{
    SCommandWindows all;
    all.titleCard = &m_titleCard;
    all.slides = &m_slides;
    all.music = &m_music;
    all.storyboard = &m_storyboard;
    all.preview = &m_preview;
    all.main = &m_main;
    all.navigation = &m_navigation;
    all.exportDialog = &m_export;
    all.choices = &m_choices;
    return all;
}
