#include "tests/shell/views/export/ExportTestSupport.h"

#include "common/CaseFold.h"
#include "shell/views/SkinDialogChild.h"
#include "shell/views/export/ExportViewFactory.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"
#include "tests/support/TestFiles.h"

namespace exporttest {

HRESULT CPageFactory::CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                                 IMorviAppModuleView** view)
{
    const HRESULT hr = nsExport::CreateExportView(name, parent, *rect, params, block, view);
    if (hr != S_FALSE)
        return hr;
    // The advanced page is a plain skinned page, as the module's factory makes it.
    auto* page = new CSkinDialogChild(CSkinDialogEx::kChildTemplate);
    page->SetViewBlock(block);
    page->SetSkinName(name);
    if (!page->CreateChild(rect, CWnd::FromHandle(parent), params, CSkinDialogEx::kChildTemplate)) {
        delete page;
        return E_FAIL;
    }
    page->SetAnchoring(false);
    page->MoveWindow(*rect);
    page->ShowWindow(SW_SHOW);
    *view = page;
    return S_OK;
}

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

namespace {

struct SFound {
    HWND box = nullptr;
};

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
            shot = m_shotName;
        }
        if (!shot.empty()) {
            ::Sleep(300); // painted
            RECT frame{};
            ::GetWindowRect(found.box, &frame);
            SaveShotOf(frame, (shot + L"-" + std::to_wstring(next) + L".png").c_str());
        }
        ::PostMessageW(found.box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        // Until it is gone, so that one box is answered once.
        for (int i = 0; i < 100 && ::IsWindow(found.box) && ::IsWindowVisible(found.box); ++i)
            ::Sleep(20);
    }
}

namespace {

std::function<bool()> g_timerStep;
UINT_PTR g_timer = 0;

void CALLBACK RunTimerStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_timerStep && g_timerStep()) {
        ::KillTimer(nullptr, g_timer);
        g_timer = 0;
        g_timerStep = nullptr;
    }
}

} // namespace

void OnUiTimer(std::function<bool()> step)
{
    if (g_timer)
        ::KillTimer(nullptr, g_timer);
    g_timerStep = std::move(step);
    g_timer = ::SetTimer(nullptr, 0, 100, RunTimerStep);
}

void ClickWindow(HWND window)
{
    const RECT r = [&] {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return rect;
    }();
    popuptest::ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool SaveShotOf(const RECT& screen, const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH))
        return false;
    return popuptest::SaveScreenPng(screen, std::wstring(folder) + L"\\" + name);
}

bool SaveShot(HWND window, const wchar_t* name)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return SaveShotOf(rect, name);
}

std::wstring FreshFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name;
    testsupport::RemoveTree(folder);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

} // namespace exporttest
