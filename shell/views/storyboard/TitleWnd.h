// The title card of the main window (view "TitleWnd"): it shows the storyboard's one title and
// puts there a copy of a title template dropped from the template grid or a title made from a
// dropped picture.
#pragma once

#include <string>
#include <vector>

#include "classlib/Wnd.h"
#include "interfaces/ModuleView.h"
#include "shell/views/TitleCard.h"
#include "shell/views/storyboard/StoryboardViewHelpers.h"
#include "shell/views/storyboard/TitleCardModel.h"

struct ICommandExecutive;
struct IAppSettings;
struct ILanguageManager;
struct IMediaEditor;

namespace nsStoryboard {

class CTitleWnd : public CWnd, public IMorviAppModuleView, public ITitleCard, private IStoryboardObserver {
public:
    // Without a storyboard the card shows one of its own.
    explicit CTitleWnd(CStoryboard* storyboard = nullptr);
    ~CTitleWnd() override;

    void SetName(const std::wstring& name) { m_name = name; }
    void SetInterfaces(ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language,
                       IMediaEditor* editor);
    // View parameters: the frame picture's file name in the skin folder, then x, y, w, h of the
    // picture box.
    BOOL Create(const RECT& rect, const std::wstring& params, CWnd* parent);

    void SetTitleProfile(const SC_Title_Profile& title) override;
    void EditTitle();
    void ClearTitle();
    // Another strip took the selection.
    void Deselect()
    {
        if (!m_card.Selected())
            return;
        m_card.SetSelected(false);
        Repaint();
    }
    // A copy of the card's title that the caller owns (null while the card is empty): whoever
    // keeps a title beyond the moment (the preview) takes a copy, as the card may be cleared.
    std::unique_ptr<SC_Title_Profile> CopyTitle() const { return m_card.Storyboard().CopyTitle(); }
    // A dropped name: a template drag text or a picture file.
    void DropItem(const std::wstring& name);

    const CTitleCardModel& Card() const { return m_card; }
    CStoryboard& Storyboard() const { return m_card.Storyboard(); }
    const RECT& PictureBox() const { return m_pictureBox; }
    const RECT& FittedBox() const { return m_fittedBox; }

    // IMorviAppModuleView
    LRESULT OnHostMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void OnNotify(IMorviAppModuleView*, LPARAM) override {}
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override;
    HRESULT Destroy() override;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint() override;
    void OnDropFiles(HDROP drop) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnLButtonDblClk(UINT flags, POINT point) override;

private:
    void OnStoryboardChanged(const SStoryboardChange& change) override;
    // The card's picture: the title at its thumbnail's moment.
    void ShowTitleAsItIs();
    void RaiseAddItemRet();
    // Tells the executive the card is selected, with its title as it is now.
    void RaiseSelectionChanged();
    void Repaint();

    CShownStoryboard m_shown; // first: the card follows it
    std::wstring m_name;
    ICommandExecutive* m_executive = nullptr;
    IAppSettings* m_settings = nullptr;
    ILanguageManager* m_language = nullptr;
    IMediaEditor* m_editor = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> m_frame;
    std::unique_ptr<Gdiplus::Bitmap> m_titlePicture;
    RECT m_pictureBox{};
    RECT m_fittedBox{};
    CTitleCardModel m_card{m_shown.Get()};
};

} // namespace nsStoryboard
