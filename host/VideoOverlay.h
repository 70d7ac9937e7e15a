// The host player draws into an X11 window given by its id, and under Wine only top-level and
// popup windows have one. For a child window of the program the bridge keeps a popup of its own
// over the child's screen rectangle, shown and hidden with it, and hands the popup's X11 id on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bridge {

class VideoOverlay {
public:
    VideoOverlay() = default;
    ~VideoOverlay();
    VideoOverlay(const VideoOverlay&) = delete;
    VideoOverlay& operator=(const VideoOverlay&) = delete;

    // The X11 id the host player is to draw into for the Windows window; 0 when there is none.
    // A top-level window gives its own id; a child gets the overlay popup.
    unsigned long Start(HWND target);

private:
    static DWORD WINAPI ThreadMain(void* argument);
    void Follow();

    HWND m_target = nullptr;
    HWND m_popup = nullptr;
    HANDLE m_thread = nullptr;
    HANDLE m_ready = nullptr;
    DWORD m_threadId = 0;
    unsigned long m_x11Window = 0;
};

// Rewrites "-wid N" among the player's arguments to the X11 id that shows window N.
void MapPlayerWindowArgument(std::vector<std::string>& arguments, VideoOverlay& overlay);

} // namespace bridge
