// The slide strip of the main window (view "SlideList"): a row of slots, each a slide box and the
// box of the transition that leads out of it, showing the storyboard's slides. Slides come from
// the module's commands and drops, transitions from template drops or one transition for all;
// the strip puts them on the storyboard and draws whatever the storyboard holds.
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Wnd.h"
#include "interfaces/ModuleView.h"
#include "shell/views/storyboard/MediaJudge.h"
#include "shell/views/storyboard/SlidePictureLoader.h"
#include "shell/views/storyboard/SlideStripModel.h"
#include "shell/views/storyboard/StoryboardViewHelpers.h"

struct ICommandExecutive;
struct IAppSettings;
struct ILanguageManager;
struct IMediaEditor;
struct IThumbnailCache;

namespace nsStoryboard {

class CSkinSlideListCtrl : public CWnd, public IMorviAppModuleView {
public:
    // Without a storyboard the strip shows one of its own.
    explicit CSkinSlideListCtrl(CStoryboard* storyboard = nullptr);
    ~CSkinSlideListCtrl() override;

    void SetName(const std::wstring& name) { m_name = name; }
    void SetInterfaces(ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language,
                       IMediaEditor* editor, IThumbnailCache* thumbnails);
    BOOL Create(const RECT& rect, CWnd* parent);
    // Section "SlideList" of a skin file: "BackColor", "FirstItem", "SecondItem", "DefautItem".
    void LoadSkinSettings(const std::wstring& skinFile);

    void AddFile(const std::wstring& path);
    void AddFiles(const std::vector<std::wstring>& paths);
    void ResetAll();
    void RemoveItem(size_t index);
    void EditSelected(SIZE frameSize);
    void SetOneTransition(bool on) { Storyboard().SetOneTransition(on); }
    void ApplyTransitionToAll();
    // The selected slot's path and transition id; the next picture when the id is not 0.
    bool GetSelectedInfo(std::wstring& path, std::wstring& nextPicture, int& transitionId) const;
    void ClearSelection();
    void ReloadDefaultText();

    // Whether slide pictures are still being made (they arrive by themselves).
    bool PicturesPending() const { return m_loader.Pending() > 0; }
    // Whether dropped files are still being judged (they land by themselves).
    bool DropsPending() const { return m_judge.IsBusy(); }
    // Shown in the empty slots in place of the prompt while files are being judged (from the
    // strip's own drops or from an import that adds slides); empty: the prompt again.
    void SetCheckingText(const std::wstring& text);

    const CSlideStripModel& Model() const { return m_model; }
    CSlideStripModel& Model() { return m_model; }
    CStoryboard& Storyboard() const { return m_model.Storyboard(); }

    // IMorviAppModuleView
    LRESULT OnHostMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void OnNotify(IMorviAppModuleView*, LPARAM) override {}
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override;
    HRESULT Destroy() override;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnDropFiles(HDROP drop) override;
    void OnHScroll(UINT code, UINT position, HWND scrollBar) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnLButtonDblClk(UINT flags, POINT point) override;

private:
    // A slide change the slots followed: pictures for new and changed slides, the bar, the paint.
    void FollowStoryboard(const SStoryboardChange& change);
    void InsertFiles(size_t target, const std::vector<std::wstring>& paths);
    void DropProfile(const std::wstring& text, size_t slot);
    void LandJudgedDrop(std::optional<size_t> target, SVerdict verdict);
    void ShowJudgeProgress();
    void SetTransitionForAll(int id);
    // Pictures of a filled slot: its slide (or the video's frame) and its transition.
    void LoadSlotPictures(size_t index);
    std::unique_ptr<Gdiplus::Bitmap> VideoFrame(const std::wstring& path, int longestSide) const;
    void RequestSlidePicture(size_t index);
    // Tells the executive which slide is selected, so that the preview shows it as it is now.
    void RaiseSelectionChanged(size_t index);
    void TakeReadyPictures();
    std::unique_ptr<Gdiplus::Bitmap> TransitionPicture(int id);
    bool TakeTransitionPicture(CSlidePictureLoader::SReady& ready);
    std::wstring TransitionPicturePath(int id) const;
    void FitPicture(SSlideListItem& slot) const;
    void RaiseAddItemRet();
    void UpdateScrollBar();
    void Repaint();

    CShownStoryboard m_shown; // first: the slots follow it
    std::wstring m_name;
    ICommandExecutive* m_executive = nullptr;
    IAppSettings* m_settings = nullptr;
    ILanguageManager* m_language = nullptr;
    IMediaEditor* m_editor = nullptr;
    IThumbnailCache* m_thumbnails = nullptr;
    std::wstring m_skinFolder;
    CSlideStripModel m_model{m_shown.Get()};
    bool m_adding = false; // a batch of files: the bar is set and the strip repainted at its end
    Gdiplus::ARGB m_background = 0xFF000000;
    Gdiplus::ARGB m_promptColour = 0xFFFFFFFF;
    std::wstring m_promptUntranslated;
    std::wstring m_prompt;
    std::wstring m_nextPicture;
    std::map<int, std::unique_ptr<Gdiplus::Bitmap>> m_transitionPictures; // by id, read once
    std::map<int, unsigned> m_transitionTickets;                          // by id, asked for
    CSlidePictureLoader m_loader;
    std::wstring m_ownChecking;   // of the strip's own drops
    std::wstring m_outerChecking; // of an import that adds slides
    CMediaJudge m_judge;          // last: ends before the slots its verdicts land in
};

// The template drag text "Profile::Type:%d,ID:%d" inside a dropped name: true when both numbers
// are read.
bool ReadTemplateDragText(const std::wstring& name, int& type, int& id);

} // namespace nsStoryboard
