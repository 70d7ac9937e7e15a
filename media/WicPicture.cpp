// WIC decoder, frame and converter to 32-bit BGRA; rows are copied out in bands for the resampler.
#include "media/WicPicture.h"

#include "common/AreaResample.h"

#include <vector>

namespace {

constexpr int kBandRows = 64;

} // namespace

CWicPicture::CWicPicture(const wchar_t* path)
{
    if (!path || !*path)
        return;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(m_factory.Receive()))))
        return;
    if (FAILED(m_factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                    m_decoder.Receive())) ||
        FAILED(m_decoder->GetFrame(0, m_frame.Receive())))
        return;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(m_frame->GetSize(&width, &height)) || width == 0 || height == 0 || width > 0x7FFF'FFFF ||
        height > 0x7FFF'FFFF)
        return;
    nsWin::CComPointer<IWICFormatConverter> converter;
    if (FAILED(m_factory->CreateFormatConverter(converter.Receive())) ||
        FAILED(converter->Initialize(m_frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return;
    m_size = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    m_source = std::move(converter);
}

std::unique_ptr<Gdiplus::Bitmap> CWicPicture::Shrink(int width, int height)
{
    if (!m_source || width <= 0 || height <= 0)
        return nullptr;
    auto target = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (target->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    const Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (target->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return nullptr;
    // BGRA bytes are 0xAARRGGBB words: the resampler's rows as they come.
    const int sourceWidth = static_cast<int>(m_size.cx);
    const int sourceHeight = static_cast<int>(m_size.cy);
    std::vector<DWORD> band(static_cast<size_t>(sourceWidth) * kBandRows);
    int bandFirst = -kBandRows;
    bool failed = false;
    const PixelRowReader readRow = [&](int y) -> const DWORD* {
        if (y < bandFirst || y >= bandFirst + kBandRows) {
            bandFirst = y;
            const int rows = std::min(kBandRows, sourceHeight - y);
            const WICRect rect{0, y, sourceWidth, rows};
            const UINT stride = static_cast<UINT>(sourceWidth) * 4;
            if (FAILED(m_source->CopyPixels(&rect, stride, stride * static_cast<UINT>(rows),
                                            reinterpret_cast<BYTE*>(band.data())))) {
                failed = true;
                return nullptr;
            }
        }
        return band.data() + static_cast<size_t>(y - bandFirst) * sourceWidth;
    };
    const bool done = ResampleByArea(sourceWidth, sourceHeight, readRow, static_cast<DWORD*>(data.Scan0), data.Stride / 4,
                                     width, height, EAreaAlpha::Straight);
    target->UnlockBits(&data);
    if (!done || failed)
        return nullptr;
    return target;
}
