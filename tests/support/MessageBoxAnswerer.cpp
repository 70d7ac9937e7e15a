// The message-box answerer: finds a box of this process, keeps its text, answers it.
#include "tests/support/MessageBoxAnswerer.h"

#include <cwchar>

#include "tests/support/ScreenShots.h"
#include "tests/support/Waits.h"

namespace testsupport {

CMessageBoxAnswerer::CMessageBoxAnswerer(std::vector<int> answers)
    : m_answers(std::move(answers)), m_thread([this] { Run(); })
{
}

CMessageBoxAnswerer::~CMessageBoxAnswerer()
{
    m_stop = true;
    m_thread.join();
}

void CMessageBoxAnswerer::SaveShotsAs(const std::wstring& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_shotName = name;
}

std::vector<std::wstring> CMessageBoxAnswerer::Texts() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_texts;
}

std::vector<bool> CMessageBoxAnswerer::Icons() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_icons;
}

namespace {

struct SFound {
    HWND box = nullptr;
};

BOOL CALLBACK FindIcon(HWND child, LPARAM found)
{
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Static") == 0 && (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        ::IsWindowVisible(child)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t className[32] = {};
    ::GetClassNameW(window, className, 32);
    // A message box: a dialog with the static text control 0xFFFF.
    if (process == ::GetCurrentProcessId() && wcscmp(className, L"#32770") == 0 && ::IsWindowVisible(window) &&
        ::GetDlgItem(window, 0xFFFF)) {
        reinterpret_cast<SFound*>(found)->box = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void CMessageBoxAnswerer::Run()
{
    size_t next = 0;
    while (!m_stop) {
        SFound found;
        ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&found));
        if (!found.box) {
            ::Sleep(50);
            continue;
        }
        wchar_t text[1024] = {};
        ::GetDlgItemTextW(found.box, 0xFFFF, text, 1024);
        const int answer = next < m_answers.size() ? m_answers[next] : IDOK;
        ++next;
        std::wstring shot;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_texts.push_back(text);
            bool icon = false;
            ::EnumChildWindows(found.box, FindIcon, reinterpret_cast<LPARAM>(&icon));
            m_icons.push_back(icon);
            shot = m_shotName;
        }
        if (!shot.empty() && ::GetEnvironmentVariableW(L"VOSTREL_SHOTS", nullptr, 0)) {
            ::Sleep(300); // painted
            RECT frame{};
            ::GetWindowRect(found.box, &frame);
            SaveScreenPng(frame, ShotPath(shot + L"-" + std::to_wstring(next) + L".png"));
        }
        ::PostMessageW(found.box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        // Until it is gone, so that one box is answered once.
        testsupport::WaitUntil([&] { return !(::IsWindow(found.box) && ::IsWindowVisible(found.box)); },
                               testsupport::kPatientWaitMs, 20);
    }
}

} // namespace testsupport
