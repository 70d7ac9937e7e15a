// The picture half of the preview pane: a still picture, a transition played between two pictures
// or a title card animated over time, painted with GDI+ and reported to the pane as it plays.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classlib/Wnd.h"
#include "engine/records/TitleProfile.h"
#include "engine/titles/TitleFrameFit.h"
#include "engine/titles/TitleFrameRenderer.h"
#include "interfaces/PlayEventSink.h"

// The fitting rule of the production, in client coordinates of a frame rectangle.
RECT FitPictureRect(const RECT& frame, const RECT& picture);

class CPreViewImageWnd : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 1000;
    static constexpr UINT kTimerPeriod = 40;
    static constexpr int kFramesPerSecond = 25;
    static constexpr int kModeNone = 0;
    static constexpr int kModeStill = 10000;
    static constexpr int kModeTitle = 10001;

    CPreViewImageWnd();
    ~CPreViewImageWnd() override;

    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id = 0);

    // Each load stops what plays, forgets the built frames and rewinds the preview clock.
    void SetBitmap(Gdiplus::Bitmap& bitmap);
    void LoadImage(const std::wstring& path);
    void SetTransition(const std::wstring& fromPath, const std::wstring& toPath, int kind);
    // The window keeps its own copy of the title: the card it came from may be deleted meanwhile.
    void SetTitle(const std::wstring& thumbPath, const SC_Title_Profile& title);
    // The same with the still drawn from the title at its thumbnail's moment (the thumbnail file only
    // when nothing can be drawn): the title as it is now, after an edit too.
    void SetTitleAsItIs(const SC_Title_Profile& title);

    // Starts the frame timer (the pane does this on play, after setting the length).
    void StartAnimation();
    void StopAnimation();

    void SetSink(IPlayEventSink* sink) { m_sink = sink; }
    void SetLengthSeconds(int seconds) { m_lengthSeconds = seconds; }
    int GetLengthSeconds() const { return m_lengthSeconds; }
    // A line drawn over the picture (a player that failed); empty for none.
    void SetMessage(const std::wstring& text);
    const std::wstring& GetMessage() const { return m_message; }

    int GetMode() const { return m_mode; }
    bool IsBuilt() const { return m_built; }
    bool IsPlaying() const { return m_playing; }
    size_t FrameCount() const { return m_frames.size(); }
    bool HasFirstPicture() const { return m_first != nullptr; }
    bool HasSecondPicture() const { return m_second != nullptr; }
    bool ShowsFirstPicture() const { return m_current == nullptr || m_current == m_first.get(); }
    const RECT& FirstRect() const { return m_firstRect; }
    const RECT& SecondRect() const { return m_secondRect; }
    const SC_Title_Profile* GetTitle() const { return m_title ? &*m_title : nullptr; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    bool IsAnimated() const { return m_mode == kModeTitle || (m_mode >= 1 && m_mode <= 20); }
    void BeginLoad();
    void ComputeRects();
    RECT ClientRect() const;
    void BuildFrames();
    bool TitleTick();
    bool TransitionTick();
    // The end of a play: the first picture again, the clock rewound, one stop report.
    void EndPlaying();
    void ReportPosition();
    void PaintInto(Gdiplus::Graphics& graphics, const RECT& client);

    std::unique_ptr<Gdiplus::Bitmap> m_first;
    std::unique_ptr<Gdiplus::Bitmap> m_second;
    Gdiplus::Bitmap* m_current = nullptr; // one of m_first, the title renderer's frame or a frame of m_frames
    std::unique_ptr<CTitleFrameRenderer> m_titleRenderer; // the shown title's pictures and fonts
    // The title frame fitted into the client area as it was when drawn, painted as it is; null when
    // no title frame shows.
    CTitleFrameFit m_titleFit;
    const CFrameCanvas* m_titleShown = nullptr;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> m_frames;
    int m_mode = kModeNone;
    RECT m_firstRect{};
    RECT m_secondRect{};
    int m_lengthSeconds = 2;
    bool m_built = false;
    bool m_playing = false;
    IPlayEventSink* m_sink = nullptr;
    std::optional<SC_Title_Profile> m_title;
    std::wstring m_message;
};
