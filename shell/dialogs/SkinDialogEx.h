// The base of every window of the shell: a skinned dialog bound to the named-command table.
// Control events become commands by control name; refreshes by name push the command's state,
// value and text back into the controls of that name. It also hosts the views its skin names
// and is itself a view when another dialog hosts it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "interfaces/UIOperation.h"
#include "common/ChoiceBox.h"
#include "shell/dialogs/ViewBlock.h"
#include "skin/SkinDialog.h"

class CUITaskQueue;

namespace nsSkin {
class CSkinButton;
class CSkinSlider;
class CSkinProgress;
class CSkinLabel;
} // namespace nsSkin

// A dialog that hosts pages and acts on some of their controls itself (a folder button or a combo
// that a page shows for it): the page hands those to it directly, before the command table.
struct IPageOwner {
    // TRUE when the owner took the button.
    virtual BOOL OnPageButton(const std::wstring& name) = 0;
    // TRUE when the owner took the combo's new selection.
    virtual BOOL OnPageComboChanged(const std::wstring& name, int selection) = 0;

protected:
    ~IPageOwner() = default;
};

class CSkinDialogEx : public nsSkin::CSkinDialog, public IUIOperation, public IMorviAppModuleView {
public:
    static constexpr UINT kPopupTemplate = 102;
    static constexpr UINT kChildTemplate = 129;

    // Anchoring on.
    CSkinDialogEx();
    // Anchoring off.
    explicit CSkinDialogEx(UINT templateId);
    ~CSkinDialogEx() override;

    void SetViewBlock(const SViewLinks& block) { m_block = block; }
    const SViewLinks& GetViewBlock() const { return m_block; }
    // The dialog's name: its skin section, view name, translation section and command name.
    void SetSkinName(const std::wstring& name) { m_name = name; }
    const std::wstring& GetSkinName() const { return m_name; }
    void SetAnchoring(bool on) { m_anchoring = on; }
    // Opens centred over its owner instead of at the skin's "InitSize" corner.
    void SetCentredOverOwner(bool on) { m_centredOverOwner = on; }
    // The dialog this page belongs to, or null; it is offered the page's buttons and combo picks
    // that the page itself does not take.
    void SetPageOwner(IPageOwner* owner) { m_pageOwner = owner; }
    // The "InitSize" rectangle; empty when the skin gives none.
    const RECT& GetDesignRect() const { return m_designRect; }

    virtual BOOL Create(UINT templateId);
    virtual BOOL CreateChild(const RECT* rect, CWnd* parent, const wchar_t* params, UINT templateId);
    using nsSkin::CSkinDialog::LoadSkin;
    virtual void LoadSkin(const std::wstring& name);
    // Offered each button name before it is executed; TRUE: handled.
    virtual BOOL ProcessCommand(const std::wstring& name);
    virtual BOOL OnSliderHook(const std::wstring& name, int code, int position);
    std::wstring TranslateString(const std::wstring& text, const wchar_t* section);
    // In place within capacity characters; nothing without a language interface.
    wchar_t* Translate(wchar_t* buffer, int capacity, const wchar_t* section);
    int ShowMessageBox(const wchar_t* text, UINT type);
    // As ShowMessageBox, with the buttons' texts translated and shown instead of the system's.
    int ShowChoiceBox(const wchar_t* text, UINT type, const std::vector<SChoiceButton>& buttons);

    // The skin file this dialog reads when the skin engine has none yet.
    std::wstring GetSkinFilePath();
    std::wstring GetLanguageSkinFile(const std::wstring& associationFile);

    // IUIOperation
    HRESULT UpdateUI(const wchar_t* names) override;
    HRESULT Refresh() override { return S_OK; }
    LRESULT HandleEvent(const INT_PTR*) override { return 0; }

    // IMorviAppModuleView
    LRESULT OnHostMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNotify(IMorviAppModuleView* sender, LPARAM argument) override;
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override;
    HRESULT Destroy() override;

    // Lookup by skin name, ignoring case.
    CWnd* FindControl(const std::wstring& name) const;
    nsSkin::CSkinButton* FindButton(const std::wstring& name) const;
    nsSkin::CSkinSlider* FindSlider(const std::wstring& name) const;
    nsSkin::CSkinProgress* FindProgress(const std::wstring& name) const;
    CWnd* FindEdit(const std::wstring& name) const;
    CWnd* FindComboBox(const std::wstring& name) const;

    void AddMessageListener(IMorviAppModuleView* view);
    void RemoveMessageListener(IMorviAppModuleView* view);
    const std::vector<IMorviAppModuleView*>& GetAppViews() const { return m_appViews; }
    // Destroys the window in steps, one task of the queue each: its app views (pages with
    // controls of their own) one by one, then the window itself. A window of many pages held the
    // thread for a sixth of a second in one DestroyWindow. Hide the window first.
    virtual void DestroyInSteps(CUITaskQueue& queue);

    void ReloadSkin(const std::wstring& section) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnDestroy() override;

    void OnProgressChanged(const std::wstring& name, int position) override;
    void OnButtonClicked(const std::wstring& name) override;
    void OnSliderChanged(const std::wstring& name, int code, int position) override;
    void OnComboSelChanged(const std::wstring& name, int selection, const std::wstring& text) override;
    void OnTextChanged(const std::wstring& name, const std::wstring& text) override;
    void TranslateText(std::wstring& text, int mode) override;

    virtual void UpdateValue(const std::wstring& name);
    void UpdateNamedWindow(const std::wstring& name);
    void CreateAppViews();
    void DestroyAppViews();
    void LoadButtonsEx();
    void LoadProgressInfoEx();

    HRESULT ExecuteCommand(const std::wstring& name, int kind, SCommandParam& param);
    bool HasCommandRow(const std::wstring& name) const;

private:
    void DestroyStep(CUITaskQueue& queue);
    void RefreshControl(CWnd* control, const std::wstring& name);
    void NotifyViews(LPARAM argument);

    SViewLinks m_block;
    std::wstring m_name;
    bool m_anchoring = true;
    bool m_centredOverOwner = false;
    IPageOwner* m_pageOwner = nullptr;
    RECT m_anchorMargins{};
    RECT m_designRect{};
    std::vector<IMorviAppModuleView*> m_appViews;
    std::vector<IMorviAppModuleView*> m_listeners;
    struct SButtonExRecord {
        bool multiImage = false;
        std::wstring path;
    };
    std::map<HWND, SButtonExRecord> m_buttonEx; // the BUTTONSEX record of each control window
};

// The colour of a hexadecimal text: optional "0x", then pairs red, green, blue (and a fourth).
COLORREF ParseHexColor(const std::wstring& text);
