// The message loop offers each message to the target window and its ancestors before it is
// translated and dispatched; the application ends its loop with its main window.
#include "classlib/App.h"
#include "classlib/Wnd.h"

#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kProbe = WM_APP + 20;

class COrderWnd : public CWnd {
public:
    COrderWnd(std::vector<std::wstring>& log, std::wstring name, bool consume = false)
        : m_log(log), m_name(std::move(name)), m_consume(consume)
    {
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kProbe)
            m_log.push_back(L"pre:" + m_name);
        return msg->message == kProbe && m_consume;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kProbe)
            m_log.push_back(L"dispatch:" + m_name);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<std::wstring>& m_log;
    std::wstring m_name;
    bool m_consume;
};

const RECT kLoopWindowRect{0, 0, 100, 100};

TEST(MessageLoop, OffersTheMessageToTheTargetThenItsAncestors)
{
    std::vector<std::wstring> log;
    COrderWnd top(log, L"top");
    COrderWnd middle(log, L"middle");
    COrderWnd leaf(log, L"leaf");
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"", WS_POPUP, kLoopWindowRect, nullptr, 0));
    ASSERT_TRUE(middle.CreateEx(0, nullptr, L"", WS_CHILD, kLoopWindowRect, top.m_hWnd, 0));
    ASSERT_TRUE(leaf.CreateEx(0, nullptr, L"", WS_CHILD, kLoopWindowRect, middle.m_hWnd, 0));
    leaf.PostMessage(kProbe);
    testwin::PumpPending();
    const std::vector<std::wstring> expected{L"pre:leaf", L"pre:middle", L"pre:top", L"dispatch:leaf"};
    EXPECT_EQ(log, expected);
}

TEST(MessageLoop, AMessageTakenBeforeTranslationIsNotDispatched)
{
    std::vector<std::wstring> log;
    COrderWnd top(log, L"top", true);
    COrderWnd leaf(log, L"leaf");
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"", WS_POPUP, kLoopWindowRect, nullptr, 0));
    ASSERT_TRUE(leaf.CreateEx(0, nullptr, L"", WS_CHILD, kLoopWindowRect, top.m_hWnd, 0));
    leaf.PostMessage(kProbe);
    testwin::PumpPending();
    const std::vector<std::wstring> expected{L"pre:leaf", L"pre:top"};
    EXPECT_EQ(log, expected);
}

class CTestApp : public CWinApp {
public:
    bool createMain = true;
    bool succeed = true;
    int exitCalls = 0;
    HWND mainWindow = nullptr;
    CWnd main;

    BOOL InitInstance() override
    {
        if (createMain) {
            main.CreateEx(0, nullptr, L"main", WS_POPUP, kLoopWindowRect, nullptr, 0);
            m_pMainWnd = &main;
            mainWindow = main.m_hWnd;
            if (succeed)
                main.PostMessage(WM_CLOSE); // the default close destroys the window
        }
        return succeed ? TRUE : FALSE;
    }
    int ExitInstance() override
    {
        ++exitCalls;
        return 70 + CWinApp::ExitInstance();
    }
};

TEST(Application, TheLoopEndsWithTheMainWindow)
{
    CTestApp app;
    ASSERT_EQ(CWinApp::Get(), &app);
    EXPECT_EQ(app.RunApplication(GetModuleHandleW(nullptr)), 70);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_FALSE(IsWindow(app.mainWindow));
    EXPECT_EQ(CWinApp::GetMainWindow(), nullptr);
}

TEST(Application, AFailedStartDestroysTheMainWindowAndStillExits)
{
    CTestApp app;
    app.succeed = false;
    EXPECT_EQ(app.RunApplication(GetModuleHandleW(nullptr)), 70);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_FALSE(IsWindow(app.mainWindow));
}

TEST(Application, WithoutAMainWindowTheLoopEndsAtOnce)
{
    CTestApp app;
    app.createMain = false;
    EXPECT_EQ(app.RunApplication(GetModuleHandleW(nullptr)), 70);
    EXPECT_EQ(app.exitCalls, 1);
}

} // namespace
