// The preview pane of the main window (view "PreViewWnd"): what the user selected (a picture, the
// first picture of a video, a transition, a title) with play and stop, the position slider and
// the time label. Videos are played by the slave-mode player in a child window of the pane.
#pragma once

#include <memory>
#include <string>

#include "engine/records/TitleProfile.h"
#include "interfaces/MediaVault.h"
#include "interfaces/PlayEventSink.h"
#include "shell/views/SkinDialogChild.h"
#include "shell/views/preview/ClipFramePicture.h"
#include "shell/views/preview/MPlayer.h"
#include "shell/views/preview/PreViewImageWnd.h"

class CPlayPreView : public CSkinDialogChildT<CSkinDialogEx, CMorviAppModuleUIMain>, public IPlayEventSink {
public:
    static constexpr int kModeStill = 0;
    static constexpr int kModeVideo = 2;
    static constexpr int kModeTitle = 3;
    static constexpr int kModeTransition = 4;
    static constexpr int kThumbnailBytes = 61880;

    CPlayPreView();
    ~CPlayPreView() override;

    // View parameters "x,y,w,h": where the picture and the video sit in the pane.
    BOOL CreateChildWindows(const std::wstring& params);
    void SetThumbnailCache(IThumbnailCache* cache) { m_thumbnails = cache; }

    void ShowMedia(int mode, const std::wstring& path);
    // The second may be a video clip: its first frame is shown.
    void PreviewTransition(const std::wstring& firstPicture, const std::wstring& secondPicture, int kind);
    // The pane keeps its own copy of the title (the card it came from may be deleted).
    void PreviewTitle(const SC_Title_Profile* title);

    BOOL ProcessCommand(const std::wstring& name) override;

    // IPlayEventSink
    void OnPosition(double seconds, int percent) override;
    void OnLength(double seconds) override;
    void OnVideoSize(int displayWidth, int displayHeight, int sourceWidth, int sourceHeight) override;
    void OnStop() override;

    int GetMode() const { return m_mode; }
    int GetPreviewDuration() const { return m_previewDuration; }
    double GetLength() const { return m_length; }
    const std::wstring& GetMediaPath() const { return m_mediaPath; }
    const RECT& GetChildRect() const { return m_childRect; }
    CPreViewImageWnd& ImageWindow() { return m_image; }
    CMPlayer& Player() { return *m_player; }
    HWND VideoHost() const { return m_videoHost.m_hWnd; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void Play();
    void Stop();
    void ShowImageWindow();
    void EnableNamed(const wchar_t* name, int state);
    void SetNamedValue(const wchar_t* name, int value);
    void SetNamedText(const wchar_t* name, const std::wstring& text);
    void ShowVideoThumbnail(const std::wstring& path);
    void OnPlayerError(const std::wstring& text);
    std::wstring SkinFolder() const;

    CWnd m_videoHost;
    CClipFramePicture m_clipFrame; // before the image window, which reads its files: it goes after
    CPreViewImageWnd m_image;
    std::unique_ptr<CMPlayer> m_player;
    std::wstring m_mediaPath;
    IThumbnailCache* m_thumbnails = nullptr;
    int m_mode = kModeStill;
    int m_previewDuration = 0;
    double m_length = 0.0;
    RECT m_childRect{};
    RECT m_paneDesignRect{};
    std::wstring m_error;
};

// "HH:MM:SS/HH:MM:SS" of the label.
std::wstring FormatPlayTime(double position, double length);
