// Transition test helpers.
#include "tests/engine/transitions/TransitionTestSupport.h"

#include <objidl.h>

#include <gdiplus.h>

#include <gtest/gtest.h>

#include <memory>

#include "common/GdiplusSession.h"
#include "engine/canvas/JpegOutput.h"

namespace transitiontest {

namespace {

// GDI+ is started by whoever calls the engine: here, once for the whole test program.
class CGdiplusEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        m_session = std::make_unique<nsWin::CGdiplusSession>();
        ASSERT_TRUE(m_session->IsStarted());
    }
    void TearDown() override { m_session.reset(); }

private:
    std::unique_ptr<nsWin::CGdiplusSession> m_session;
};

[[maybe_unused]] const testing::Environment* const g_gdiplus =
    testing::AddGlobalTestEnvironment(new CGdiplusEnvironment);

} // namespace

bool WritePicture(const std::wstring& path, int width, int height, const std::vector<DWORD>& pixels)
{
    if (pixels.size() != static_cast<size_t>(width) * height)
        return false;
    std::vector<DWORD> copy = pixels;
    Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(copy.data()));
    CLSID png{};
    return GetImageEncoderClsid(L"image/png", &png) && bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool WriteSolidPicture(const std::wstring& path, int width, int height, DWORD rgb)
{
    return WritePicture(path, width, height, std::vector<DWORD>(static_cast<size_t>(width) * height, 0xFF000000 | rgb));
}

std::vector<DWORD> CanvasPixels(const CFrameCanvas& canvas)
{
    GdiFlush();
    std::vector<DWORD> pixels(canvas.Bits(), canvas.Bits() + canvas.PixelCount());
    for (DWORD& p : pixels)
        p &= 0x00FFFFFF;
    return pixels;
}

void CCaptureSink::OnFrame(int fileIndex, const CFrameCanvas& frame)
{
    frames.push_back({fileIndex, frame.Width(), frame.Height(), CanvasPixels(frame)});
}

namespace {

// Wine's table of GDI handles, which its gdi32 finds through the PEB. A 32-bit process under WoW64
// keeps the 64-bit TEB's address in its own TEB at 0xF70; that TEB's PEB (at 0x60) holds the
// table, and the 32-bit PEB's own field (0x94) stays empty.
const BYTE* GdiHandleTable()
{
#ifdef _WIN64
    const auto* peb = *reinterpret_cast<const BYTE* const*>(reinterpret_cast<const BYTE*>(NtCurrentTeb()) + 0x60);
    return peb ? *reinterpret_cast<const BYTE* const*>(peb + 0xF8) : nullptr;
#else
    const auto* teb = reinterpret_cast<const BYTE*>(NtCurrentTeb());
    const DWORD teb64 = *reinterpret_cast<const DWORD*>(teb + 0xF70);
    if (teb64 == 0) {
        const auto* peb = *reinterpret_cast<const BYTE* const*>(teb + 0x30);
        return peb ? *reinterpret_cast<const BYTE* const*>(peb + 0x94) : nullptr;
    }
    const ULONG64 peb64 = *reinterpret_cast<const ULONG64*>(static_cast<UINT_PTR>(teb64) + 0x60);
    if (peb64 == 0 || peb64 > 0xFFFFFFFFull)
        return nullptr;
    const ULONG64 table = *reinterpret_cast<const ULONG64*>(static_cast<UINT_PTR>(peb64) + 0xF8);
    return table > 0xFFFFFFFFull ? nullptr : reinterpret_cast<const BYTE*>(static_cast<UINT_PTR>(table));
#endif
}

} // namespace

DWORD CountGdiObjects()
{
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0)
        return reported;
    // 65536 entries of 24 bytes in both bitnesses; byte 14 of an entry is its object type, 0 when
    // the entry is free.
    const BYTE* table = GdiHandleTable();
    if (!table)
        return 0;
    constexpr size_t kEntrySize = 24;
    constexpr size_t kTypeOffset = 14;
    DWORD used = 0;
    for (size_t i = 0; i < 0x10000; ++i)
        if (table[i * kEntrySize + kTypeOffset] != 0)
            ++used;
    return used;
}

} // namespace transitiontest
