// The preview pane's playback reports: the slider, the time label and the buttons follow what
// the player or the image window plays. Both report on the user-interface thread.
#include "shell/views/preview/PlayPreView.h"

#include "common/Helpers.h"

namespace {

// The percent the slider shows, shared by the player and the image window.
int g_lastPercent = 0;

constexpr wchar_t kZeroTime[] = L"00:00:00/00:00:00";

} // namespace

std::wstring FormatPlayTime(double position, double length)
{
    return FormatTimeHMS(static_cast<int>(position)) + L"/" + FormatTimeHMS(static_cast<int>(length));
}

void CPlayPreView::OnPosition(double seconds, int percent)
{
    if (percent != g_lastPercent) {
        SetNamedValue(L"PlayProgressMM", percent);
        g_lastPercent = percent;
    }
    SetNamedText(L"labPlayTime", FormatPlayTime(seconds, m_length));
}

void CPlayPreView::OnLength(double seconds)
{
    SetNamedText(L"labPlayTime", L"00:00:00/" + FormatTimeHMS(static_cast<int>(seconds)));
    m_length = seconds;
}

void CPlayPreView::OnVideoSize(int, int, int, int) {}

void CPlayPreView::OnStop()
{
    if (m_mode == kModeVideo)
        ShowImageWindow(); // the video's thumbnail again, not the player's last frame
    EnableNamed(L"BntStop", 0);
    EnableNamed(L"BntPlay", 1);
    EnableNamed(L"PlayProgressMM", 0);
    if (ICommandExecutive* executive = GetViewBlock().executive) {
        executive->SetValue(L"PlayProgressMM", 0, FALSE);
        executive->SetText(L"labPlayTime", kZeroTime, FALSE);
    }
    // The slider is back at 0: the next report of any percent shows.
    g_lastPercent = 0;
    UpdateUI(L"");
}
