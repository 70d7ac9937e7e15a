// Window and screen pictures of the tests.
#include "tests/support/ScreenShots.h"

#include <objidl.h>

#include <gdiplus.h>

#include "common/Gdi.h"
#include "common/GdiplusEncoders.h"
#include "tests/support/TestFiles.h"

namespace testsupport {
namespace {

bool SaveFromDc(HDC source, int x, int y, int width, int height, const std::wstring& path)
{
    if (!source || width <= 0 || height <= 0)
        return false;
    nsWin::CMemoryDC memory(source);
    nsWin::CBitmapHandle bitmap(CreateCompatibleBitmap(source, width, height));
    if (!bitmap.IsValid())
        return false;
    {
        nsWin::CScopedSelect select(memory.Get(), bitmap.Get());
        BitBlt(memory.Get(), 0, 0, width, height, source, x, y, SRCCOPY);
    }
    Gdiplus::Bitmap picture(bitmap.Get(), nullptr);
    return SaveImageWithEncoder(picture, path, L"image/png");
}

} // namespace

std::wstring ShotPath(const std::wstring& name)
{
    wchar_t folder[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH) && folder[0]) {
        std::wstring path = folder;
        if (path.back() != L'\\' && path.back() != L'/')
            path += L'\\';
        return path + name;
    }
    // Beside the test data, which the shipped program folder leaves out.
    const std::wstring shots = ProgramFolder() + L"testdata\\";
    CreateDirectoryW(shots.c_str(), nullptr);
    return shots + name;
}

bool SaveWindowShot(HWND window, const std::wstring& path)
{
    RECT rect{};
    GetClientRect(window, &rect);
    nsWin::CWindowDC source(window);
    return SaveFromDc(source.Get(), 0, 0, rect.right, rect.bottom, path);
}

bool SaveScreenPng(const RECT& rect, const std::wstring& path)
{
    nsWin::CWindowDC screen(nullptr);
    return SaveFromDc(screen.Get(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, path);
}

} // namespace testsupport
