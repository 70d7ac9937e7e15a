// A skin written by the test (skin.ini and pictures drawn with GDI+) and a skin dialog made from
// one of its sections, recording what it reports.
#pragma once

#include "classlib/DC.h"
#include "classlib/DialogTemplate.h"
#include "common/GdiplusEncoders.h"
#include "common/GdiplusSession.h"
#include "skin/SkinDialog.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/TestFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace skindialogtest {

// The session is a function-local static: the first call starts GDI+, later calls find it running,
// and it lasts until the process ends. Call this before creating any GDI+ object.
inline void EnsureGdiplus()
{
    static nsWin::CGdiplusSession session;
}

// A PNG of width x height whose pixel (x, y) is colour(x, y); false when it cannot be written.
inline bool WritePicture(const std::wstring& path, int width, int height,
                         const std::function<COLORREF(int, int)>& colour)
{
    EnsureGdiplus();
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            // A COLORREF keeps red in its lowest byte while Gdiplus::Color takes alpha, red,
            // green, blue, so the channels are passed one by one; handing over the raw value would
            // swap red and blue.
            picture.SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return SaveImageWithEncoder(picture, path, L"image/png");
}

inline bool WriteSkinText(const std::wstring& path, const std::string& text)
{
    return testsupport::WriteBytes(path, text);
}

// A popup skin dialog whose skin is loaded at initialisation; it records its reports.
class CTestSkinDialog : public nsSkin::CSkinDialog {
public:
    // The different kinds of report share this one list, so a test can also check the order in
    // which they came.
    std::vector<std::wstring> reports;
    std::vector<UINT> sizingEdges;
    std::vector<POINT> captionPresses;
    std::wstring translateSuffix;

    // Both names are stored before the window is created because OnInitDialog reads them during
    // creation. With width 0 the window keeps the size the skin gave it, and height is then
    // ignored; a positive width replaces that size afterwards. Pending messages are handled before
    // returning, so a test sees a settled, painted window.
    bool Open(const std::wstring& skinFile, const std::wstring& section, int width = 0, int height = 0)
    {
        m_skinFile = skinFile;
        m_section = section;
        CDialogTemplate dialog(L"", WS_POPUP, 0, 0, 40, 30, L"DejaVu Sans", 8);
        if (!CreateIndirect(dialog.Get()))
            return false;
        if (width > 0)
            SetWindowPos(nullptr, 50, 60, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(SW_SHOWNOACTIVATE);
        UpdateWindow();
        testwin::PumpPending();
        return true;
    }

    BOOL OnInitDialog() override
    {
        // The skin is named, then loaded, and only then does the base class initialise, so its
        // initialisation already finds the skin's data.
        SetSkin(m_skinFile, m_section);
        LoadSkin();
        return CSkinDialog::OnInitDialog();
    }
    void OnButtonClicked(const std::wstring& name) override { reports.push_back(L"button " + name); }
    void OnSliderChanged(const std::wstring& name, int code, int position) override
    {
        // The parts are joined by single spaces: name "vol", code 5 and position 30 give "slider
        // vol 5 30".
        reports.push_back(L"slider " + name + L" " + std::to_wstring(code) + L" " + std::to_wstring(position));
    }
    void OnLabelClicked(const std::wstring& name) override { reports.push_back(L"label " + name); }
    void OnProgressChanged(const std::wstring& name, int position) override
    {
        reports.push_back(L"progress " + name + L" " + std::to_wstring(position));
    }
    void OnComboSelChanged(const std::wstring& name, int selection, const std::wstring& text) override
    {
        reports.push_back(L"combo " + name + L" " + std::to_wstring(selection) + L" " + text);
    }
    void OnTextChanged(const std::wstring& name, const std::wstring& text) override
    {
        reports.push_back(L"text " + name + L" " + text);
    }
    void OnEditSetFocus() override { reports.push_back(L"edit focus"); }
    void OnEditKillFocus() override { reports.push_back(L"edit blur"); }
    void TranslateText(std::wstring& text, int) override { text += translateSuffix; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The edge is only noted; the message still goes on to the base class, so resizing behaves
        // as usual.
        if (message == WM_SIZING)
            sizingEdges.push_back(static_cast<UINT>(wParam));
        // The coordinates are screen positions and may be negative left of or above the primary
        // monitor. The cast to short keeps the sign: a low word of 0xFFF6 becomes -10, not 65526.
        if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
            // Recorded instead of starting the system's move loop.
            captionPresses.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        }
        return CSkinDialog::WindowProc(message, wParam, lParam);
    }

private:
    std::wstring m_skinFile;
    std::wstring m_section;
};

} // namespace skindialogtest
