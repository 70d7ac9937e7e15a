// The music strip of the main window (view "MusicList"): one block per music file of the
// storyboard, in the order the music is joined; files come from drops, the context menu and the
// module's commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classlib/CommonControls.h"
#include "classlib/Wnd.h"
#include "interfaces/ModuleView.h"
#include "shell/views/storyboard/MediaJudge.h"
#include "shell/views/storyboard/MusicStripModel.h"
#include "shell/views/storyboard/StoryboardViewHelpers.h"

struct ICommandExecutive;
struct IAppSettings;
struct ILanguageManager;

namespace nsStoryboard {

class CSkinMusicListCtrl : public CWnd, public IMorviAppModuleView {
public:
    static constexpr UINT kAddAudioCommand = 32773;
    static constexpr UINT kClearCommand = 32774;

    // Without a storyboard the strip shows one of its own.
    explicit CSkinMusicListCtrl(CStoryboard* storyboard = nullptr);
    ~CSkinMusicListCtrl() override;

    void SetName(const std::wstring& name) { m_name = name; }
    void SetInterfaces(ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language);
    // View parameters: x, y, w, h of the block, R, G, B of the background, the block picture's
    // file name in the skin folder.
    BOOL Create(CWnd* parent, const std::wstring& params, const RECT& rect);

    void AddFile(const std::wstring& path);
    void AddFiles(const std::vector<std::wstring>& paths);
    void RemoveAll();
    std::vector<std::wstring> GetFiles() const { return m_model.GetFiles(); }
    CStoryboard& Storyboard() const { return m_model.Storyboard(); }
    void ClearSelection();
    const CMusicStripModel& Model() const { return m_model; }
    // Whether dropped or chosen files are still being judged (they land by themselves).
    bool DropsPending() const { return m_judge.IsBusy(); }
    // Shown after the blocks while files are judged for the strip; empty: nothing.
    void SetCheckingText(const std::wstring& text);

    // IMorviAppModuleView
    LRESULT OnHostMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    // A re-skin of the host (a language switch among them) translates the prompt again.
    void OnNotify(IMorviAppModuleView*, LPARAM argument) override;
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
    void OnRButtonDown(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The open dialog of "Add Audio"; tests answer it themselves.
    virtual std::vector<std::wstring> ChooseAudioFiles();

private:
    // A music change the blocks followed: the bar, the tooltip, the paint.
    void FollowStoryboard(const SStoryboardChange& change);
    // The files are read beside the window; the ones that can be used are added when judged.
    void JudgeAndAdd(std::vector<std::wstring> paths);
    void UpdateScrollBar();
    void Repaint();

    CShownStoryboard m_shown; // first: the blocks follow it
    std::wstring m_name;
    ICommandExecutive* m_executive = nullptr;
    IAppSettings* m_settings = nullptr;
    ILanguageManager* m_language = nullptr;
    CMusicStripModel m_model{m_shown.Get()};
    std::unique_ptr<Gdiplus::Bitmap> m_blockPicture;
    Gdiplus::ARGB m_background = 0xFF000000;
    std::wstring m_prompt;
    std::wstring m_tipText;
    CToolTipCtrl m_tooltip;
    std::wstring m_ownChecking;
    std::wstring m_outerChecking;
    CMediaJudge m_judge; // last: ends before the blocks its verdicts land in
};

} // namespace nsStoryboard
