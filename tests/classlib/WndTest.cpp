// Window objects: attached before creation messages, subclassing keeps the old procedure as the
// default, final destruction, temporary wrappers, and no exception past the window procedure.
#include "classlib/Wnd.h"

#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr UINT kAsk = WM_APP + 10;
constexpr UINT kThrow = WM_APP + 11;
constexpr UINT kDestroySelf = WM_APP + 12;
constexpr UINT kDeleteSelf = WM_APP + 13;

const RECT kRect{10, 10, 110, 90};

class CRecordingWnd : public CWnd {
public:
    std::vector<UINT> seen;
    int preSubclassCalls = 0;
    int createCalls = 0;
    int* destructions = nullptr;
    LRESULT defaultAnswer = -1;
    ~CRecordingWnd() override
    {
        if (destructions)
            ++*destructions;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(message);
        if (message == kAsk) {
            defaultAnswer = Default();
            return defaultAnswer + 1;
        }
        if (message == kThrow)
            throw std::runtime_error("handler failed");
        if (message == kDestroySelf) {
            DestroyWindow();
            return 5;
        }
        if (message == kDeleteSelf) {
            delete this;
            return 6;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PreSubclassWindow() override { ++preSubclassCalls; }
    int OnCreate(CREATESTRUCTW* create) override
    {
        ++createCalls;
        return CWnd::OnCreate(create);
    }
};

LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAsk)
        return 41;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateForeignWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ForeignProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ForeignTestWindow";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"ForeignTestWindow", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

bool Contains(const std::vector<UINT>& list, UINT message)
{
    for (UINT seen : list)
        if (seen == message)
            return true;
    return false;
}

TEST(Wnd, IsAttachedBeforeTheCreationMessages)
{
    for (const wchar_t* className : {static_cast<const wchar_t*>(nullptr), L"BUTTON", L"EDIT"}) {
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, className, L"x", WS_POPUP, kRect, nullptr, 0));
        EXPECT_TRUE(Contains(wnd.seen, WM_NCCREATE));
        EXPECT_TRUE(Contains(wnd.seen, WM_CREATE));
        EXPECT_EQ(wnd.createCalls, 1);
        EXPECT_EQ(wnd.preSubclassCalls, 1);
        EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    }
}

TEST(Wnd, SubclassingKeepsTheOldProcedureAsDefault)
{
    HWND foreign = CreateForeignWindow();
    ASSERT_NE(foreign, nullptr);
    const LONG_PTR oldProc = GetWindowLongPtrW(foreign, GWLP_WNDPROC);
    {
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(foreign));
        EXPECT_EQ(wnd.preSubclassCalls, 1);
        EXPECT_EQ(SendMessageW(foreign, kAsk, 0, 0), 42);
        EXPECT_EQ(wnd.defaultAnswer, 41);
        EXPECT_FALSE(CRecordingWnd().SubclassWindow(foreign)); // one object per window
    }
    // The object handed the window back instead of destroying it.
    ASSERT_TRUE(IsWindow(foreign));
    EXPECT_EQ(GetWindowLongPtrW(foreign, GWLP_WNDPROC), oldProc);
    EXPECT_EQ(SendMessageW(foreign, kAsk, 0, 0), 41);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    DestroyWindow(foreign);
}

TEST(Wnd, DestroyingTheObjectDestroysTheWindowItCreated)
{
    HWND window = nullptr;
    {
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, kRect, nullptr, 0));
        window = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST(Wnd, AutoDeleteObjectsDieAfterTheFinalMessage)
{
    int destructions = 0;
    auto* wnd = new CRecordingWnd();
    wnd->destructions = &destructions;
    wnd->SetAutoDelete(true);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, L"", WS_POPUP, kRect, nullptr, 0));
    HWND window = wnd->m_hWnd;
    // Destroyed from inside one of its own handlers: deleted only when that handler has returned.
    EXPECT_EQ(SendMessageW(window, kDestroySelf, 0, 0), 5);
    EXPECT_EQ(destructions, 1);
    EXPECT_FALSE(IsWindow(window));
}

TEST(Wnd, AnObjectDeletedByItsOwnHandlerIsNotTouchedAgain)
{
    int destructions = 0;
    auto* wnd = new CRecordingWnd();
    wnd->destructions = &destructions;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, L"", WS_POPUP, kRect, nullptr, 0));
    HWND window = wnd->m_hWnd;
    EXPECT_EQ(SendMessageW(window, kDeleteSelf, 0, 0), 6);
    EXPECT_EQ(destructions, 1);
    EXPECT_FALSE(IsWindow(window));
}

TEST(Wnd, AFailedCreationLeavesTheObjectToItsOwner)
{
    int destructions = 0;
    CRecordingWnd wnd;
    wnd.destructions = &destructions;
    wnd.SetAutoDelete(true);
    EXPECT_FALSE(wnd.CreateEx(0, L"NoSuchClassAnywhere", L"", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(destructions, 0);
}

TEST(Wnd, NoExceptionCrossesTheWindowProcedure)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(SendMessageW(wnd.m_hWnd, kThrow, 0, 0), 0);
    EXPECT_TRUE(IsWindow(wnd.m_hWnd));
    EXPECT_EQ(SendMessageW(wnd.m_hWnd, kAsk, 0, 0), 1); // still dispatching
}

TEST(Wnd, ForeignWindowsGetTemporaryWrappers)
{
    HWND foreign = CreateForeignWindow();
    CWnd* temporary = CWnd::FromHandle(foreign);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->IsTemporary());
    EXPECT_EQ(temporary->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandle(foreign), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    // A wrapper neither subclasses nor destroys the window.
    EXPECT_EQ(temporary->SendMessage(kAsk), 41);
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(foreign));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    DestroyWindow(foreign);
}

TEST(Wnd, ChildrenFindTheirParentObject)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP, kRect, nullptr, 0));
    CRecordingWnd child;
    const RECT inner{0, 0, 20, 20};
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"", WS_CHILD, inner, parent.m_hWnd, 0));
    EXPECT_EQ(child.GetParent(), &parent);
}

} // namespace
