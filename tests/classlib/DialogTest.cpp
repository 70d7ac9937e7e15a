// Dialogs: resource and in-memory templates, modal runs through our own loop (so that
// PreTranslateMessage still works), the standard results 1 and 2, modeless dialogs.
#include "classlib/Dialog.h"
#include "classlib/DialogTemplate.h"

#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>

namespace {

constexpr UINT kTemplateId = 101;
constexpr UINT kEditId = 1001;
constexpr UINT kAct = WM_APP + 30;
constexpr UINT kSeenByPreTranslate = WM_APP + 31;

// Runs `action` once the dialog is up, from a message posted by OnInitDialog.
class CScriptedDialog : public CDialog {
public:
    using CDialog::CDialog;
    std::function<void(CScriptedDialog&)> action;
    int initCalls = 0;
    bool editExistedAtInit = false;
    int preTranslated = 0;

    BOOL OnInitDialog() override
    {
        ++initCalls;
        editExistedAtInit = GetDlgItem(m_hWnd, kEditId) != nullptr;
        PostMessage(kAct);
        return CDialog::OnInitDialog();
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kSeenByPreTranslate) {
            ++preTranslated;
            EndDialog(9);
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAct && action) {
            auto run = std::move(action);
            run(*this);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

CDialogTemplate MemoryTemplate()
{
    CDialogTemplate dialog(L"Memory dialog", WS_POPUP | WS_CAPTION, 0, 0, 160, 80);
    dialog.AddControl(L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 50, 50, 14, IDOK);
    dialog.AddControl(L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE, 70, 50, 50, 14, IDCANCEL);
    dialog.AddControl(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 100, 14, kEditId);
    return dialog;
}

void ClickOk(CScriptedDialog& dialog)
{
    SendMessageW(GetDlgItem(dialog.m_hWnd, IDOK), BM_CLICK, 0, 0);
}

TEST(Dialog, ModalFromAResourceEndsWithOneOnOk)
{
    CScriptedDialog dialog(kTemplateId);
    dialog.action = ClickOk;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_TRUE(dialog.editExistedAtInit);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, ModalFromMemoryEndsWithTwoOnClose)
{
    const CDialogTemplate memory = MemoryTemplate();
    CScriptedDialog dialog(memory.Get(), memory.Size());
    dialog.action = [](CScriptedDialog& self) { self.PostMessage(WM_CLOSE); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.editExistedAtInit);
}

// A dialog kept after its run is hidden at once and destroyed by its caller later; the next run
// makes a new window.
TEST(Dialog, AModalRunCanEndWithTheWindowHiddenForItsCallerToDestroy)
{
    CScriptedDialog dialog(kTemplateId);
    dialog.SetKeptHiddenAfterModal(true);
    for (int run = 0; run < 2; ++run) {
        dialog.action = ClickOk;
        EXPECT_EQ(dialog.DoModal(), IDOK) << run;
        ASSERT_NE(dialog.m_hWnd, nullptr) << run;
        EXPECT_FALSE(IsWindowVisible(dialog.m_hWnd)) << run;
        dialog.DestroyWindow();
        EXPECT_EQ(dialog.m_hWnd, nullptr) << run;
    }
    EXPECT_EQ(dialog.initCalls, 2);
}

// A tooltip and a popup the dialog owns, shown at its end, go with it: hidden, the dialog left
// them on the screen, and the tooltip's timer showed it again over the next window.
TEST(Dialog, AWindowKeptHiddenHidesThePopupsItOwns)
{
    CScriptedDialog dialog(kTemplateId);
    dialog.SetKeptHiddenAfterModal(true);
    HWND tip = nullptr;
    HWND popup = nullptr;
    dialog.action = [&](CScriptedDialog& self) {
        tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              self.m_hWnd, nullptr, nullptr, nullptr);
        popup = CreateWindowExW(0, L"STATIC", L"popup", WS_POPUP | WS_VISIBLE, 10, 10, 40, 20, self.m_hWnd, nullptr,
                                nullptr, nullptr);
        ShowWindow(tip, SW_SHOWNOACTIVATE);
        ClickOk(self);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_FALSE(IsWindowVisible(popup));
    // Still there, as the dialog is, until the caller destroys it.
    EXPECT_TRUE(IsWindow(popup));
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(popup));
}

TEST(Dialog, EscapeInAControlReachesTheDialogThroughPreTranslate)
{
    const CDialogTemplate memory = MemoryTemplate();
    CScriptedDialog dialog(memory.Get(), memory.Size());
    dialog.action = [](CScriptedDialog& self) {
        HWND edit = GetDlgItem(self.m_hWnd, kEditId);
        SetFocus(edit);
        PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(Dialog, TheModalLoopOffersMessagesToPreTranslateMessage)
{
    CScriptedDialog dialog(kTemplateId);
    dialog.action = [](CScriptedDialog& self) {
        PostMessageW(GetDlgItem(self.m_hWnd, kEditId), kSeenByPreTranslate, 0, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 9);
    EXPECT_EQ(dialog.preTranslated, 1);
}

TEST(Dialog, TheOwnerIsDisabledWhileModalAndEnabledAfter)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
    CScriptedDialog dialog(kTemplateId, &owner);
    bool ownerEnabledDuringRun = true;
    dialog.action = [&](CScriptedDialog& self) {
        ownerEnabledDuringRun = IsWindowEnabled(owner.m_hWnd) != FALSE;
        self.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(ownerEnabledDuringRun);
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
}

TEST(Dialog, AQuitRequestEndsTheModalRunWithTwoAndReachesTheOuterLoop)
{
    CScriptedDialog dialog(kTemplateId);
    dialog.action = [](CScriptedDialog&) { PostQuitMessage(4); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    MSG msg{};
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST(Dialog, AMissingTemplateGivesTwo)
{
    CScriptedDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.initCalls, 0);
}

TEST(Dialog, ModelessOkHidesTheDialogAndKeepsTheResult)
{
    const CDialogTemplate memory = MemoryTemplate();
    CScriptedDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(memory.Get()));
    EXPECT_EQ(dialog.initCalls, 1);
    dialog.ShowWindow(SW_SHOW);
    ClickOk(dialog);
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(dialog.IsWindowVisible());
    testwin::PumpPending();
}

} // namespace
