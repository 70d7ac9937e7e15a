// Helpers of the media browser tests.
#include "tests/shell/browse/BrowseTestSupport.h"

#include <objidl.h>

#include <gdiplus.h>

#include "common/CaseFold.h"
#include "common/GdiplusEncoders.h"
#include "shell/views/SkinDialogChild.h"
#include "shell/views/browse/BrowseViewFactory.h"
#include "tests/classlib/WindowTestSupport.h"

namespace browsetest {

// Surrounds browser views with recording doubles and gives them a real parent window. A command
// passes through Execute, which stores a copy with the texts its words point at and then calls the
// base executive; tests read the record with Raised and empty it with Forget. The factory hands
// its block of links to the views and notes the names it made, and the host window is where those
// views sit. GDI+ has to be running before WritePicture is called.
HRESULT CCountingExecutive::Execute(const wchar_t* name, int kind, SCommandParam* param)
{
    SRaisedCommand raised{name ? name : L"", param ? *param : SCommandParam{}, {}};
    // A null pointer still adds an empty string, so each text keeps its place in the list.
    auto text = [&](int word) {
        const auto* chars = reinterpret_cast<const wchar_t*>(raised.param.words[word]);
        raised.texts.push_back(chars ? chars : L"");
    };
    if (lstrcmpiW(raised.name.c_str(), L"FolderName") == 0) {
        text(3);
        text(4);
    } else if (lstrcmpiW(raised.name.c_str(), L"ProViewFile") == 0) {
        text(4);
    } else if (lstrcmpiW(raised.name.c_str(), L"Framegrab") == 0) {
        text(4);
        text(5);
    }
    {
        // The lock ends with this block: the mutex is not recursive, so a command raised again
        // from inside the base call would otherwise block here.
        std::lock_guard<std::mutex> hold(m_lock);
        m_raised.push_back(raised);
    }
    return CTestExecutive::Execute(name, kind, param);
}

HRESULT CCountingExecutive::OnSetLabelText(const wchar_t*, int, SCommandParam* param)
{
    // A row missing from the table gets the same E_POINTER as a null param.
    if (!param || FindIndex(reinterpret_cast<const wchar_t*>(param->words[4])) < 0)
        return E_POINTER;
    SetText(reinterpret_cast<const wchar_t*>(param->words[4]), reinterpret_cast<const wchar_t*>(param->words[3]),
            FALSE);
    return S_OK;
}

void CCountingExecutive::SetEnabled(const wchar_t* name, int enabled, BOOL notify)
{
    enablings.emplace_back(name ? name : L"", enabled);
    CTestExecutive::SetEnabled(name, enabled, notify);
}

// Gives copies in order of arrival, names compared without case. Pointers in param.words may be
// dead by then; texts stays readable.
std::vector<SRaisedCommand> CCountingExecutive::Raised(const std::wstring& name)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<SRaisedCommand> found;
    for (const SRaisedCommand& each : m_raised)
        if (lstrcmpiW(each.name.c_str(), name.c_str()) == 0)
            found.push_back(each);
    return found;
}

// Leaves enablings alone; tests clear that list themselves.
void CCountingExecutive::Forget()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_raised.clear();
}

std::wstring DefaultSkinFolder()
{
    return testsupport::ProgramFolder() + L"Skins\\Default\\";
}

void FillSettings(shelltest::CMemorySettings& settings, const std::wstring& dataFolder)
{
    settings.values[L"CurrentSkinPath"] = DefaultSkinFolder();
    settings.values[L"AppDataPath"] = dataFolder;
    settings.values[L"AppName"] = L"Vostrel";
}

bool WritePicture(const std::wstring& path, int width, int height, COLORREF colour)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    {
        // The inner block destroys the graphics object before the bitmap is saved.
        Gdiplus::Graphics graphics(&picture);
        const Gdiplus::Color base(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
        const Gdiplus::Color dark(255, GetRValue(colour) / 3, GetGValue(colour) / 3, GetBValue(colour) / 3);
        Gdiplus::LinearGradientBrush gradient(Gdiplus::Point(0, 0), Gdiplus::Point(width, height), base, dark);
        graphics.FillRectangle(&gradient, 0, 0, width, height);
        Gdiplus::SolidBrush band(Gdiplus::Color(200, 255, 255, 255));
        // At a height of 200 the band starts at 120 and is 20 tall.
        graphics.FillRectangle(&band, 0, height * 3 / 5, width, height / 10);
    }
    return SaveImageWithEncoder(picture, path, L"image/png");
}

HRESULT CBrowseFactory::CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                                   IMorviAppModuleView** view)
{
    if (!name || !parent || !rect)
        return E_INVALIDARG;
    block.factory = this;
    HRESULT hr = nsBrowse::CreateBrowseView(name, parent, *rect, params, block, nullptr, view);
    if (hr == S_OK)
        made.push_back(name);
    // S_FALSE alone leads on to the template pages; success and failures go straight back to the
    // caller.
    if (hr != S_FALSE)
        return hr;
    if (!nsWin::EqualsNoCase(name, L"TitleView") && !nsWin::EqualsNoCase(name, L"EffectView"))
        return E_NOTIMPL;
    auto* page = new CSkinDialogChild(CSkinDialogEx::kChildTemplate);
    page->SetViewBlock(block);
    page->SetSkinName(name);
    if (!page->CreateChild(rect, CWnd::FromHandle(parent), params, CSkinDialogEx::kChildTemplate)) {
        // No caller has seen the page yet, so it is deleted here; after success it leaves through
        // view.
        delete page;
        return E_FAIL;
    }
    page->SetAnchoring(false);
    page->MoveWindow(*rect);
    page->ShowWindow(SW_HIDE);
    made.push_back(name);
    *view = page;
    return S_OK;
}

bool CHostWindow::Open(int width, int height)
{
    if (!CreateEx(0, L"", L"browse host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, width, height}, nullptr,
                  0))
        return false;
    SetForegroundWindow(m_hWnd);
    testwin::PumpPending();
    return true;
}

} // namespace browsetest
