// Playback reports to the preview pane, from the player's reader thread and the preview image window.
#pragma once

struct IPlayEventSink {
    // The playing position in seconds and in percent of the length.
    virtual void OnPosition(double seconds, int percent) = 0;
    // The length of what is playing, in seconds.
    virtual void OnLength(double seconds) = 0;
    // The video size as the player shows it and as the source has it.
    virtual void OnVideoSize(int displayWidth, int displayHeight, int sourceWidth, int sourceHeight) = 0;
    // Playing ended or was stopped.
    virtual void OnStop() = 0;

protected:
    ~IPlayEventSink() = default;
};
