// WIC decoder and frame; the decoder's scaled decode when it has one, else the whole frame through a
// converter to 32-bit BGRA, its rows copied out in bands for the resampler.
#include "media/WicPicture.h"

#include "media/WicSourceTransform.h"

#include "common/AreaResample.h"

#include <algorithm>
#include <vector>

namespace {

// Turns a picture's first frame, or a frame handed in, into a GDI+ bitmap of a requested size.
// Both constructors end in OpenFrame, whose stored size IsOpen tests, so after a failed open
// Shrink returns null. Shrink tries DecodeScaled first and takes the full frame when that gives
// nothing; As32Bit fixes the pixel layout either way. ResampleByArea then pulls rows through a
// callback that buffers kBandRows of them and writes into the locked target.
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
    OpenFrame();
}

CWicPicture::CWicPicture(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame)
{
    if (!factory || !frame)
        return;
    // The wrapper takes over a reference without adding one, so AddRef comes first and the caller
    // keeps its own.
    factory->AddRef();
    m_factory = nsWin::CComPointer<IWICImagingFactory>(factory);
    frame->AddRef();
    m_frame = nsWin::CComPointer<IWICBitmapFrameDecode>(frame);
    OpenFrame();
}

// On failure m_size stays zero, which keeps IsOpen false even though m_frame is set. The upper
// bound is there because SIZE holds signed LONGs.
void CWicPicture::OpenFrame()
{
    UINT width = 0;
    UINT height = 0;
    if (FAILED(m_frame->GetSize(&width, &height)) || width == 0 || height == 0 || width > 0x7FFF'FFFF ||
        height > 0x7FFF'FFFF)
        return;
    m_size = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

nsWin::CComPointer<IWICBitmapSource> CWicPicture::As32Bit(IWICBitmapSource* source)
{
    nsWin::CComPointer<IWICFormatConverter> converter;
    if (FAILED(m_factory->CreateFormatConverter(converter.Receive())) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return {};
    return nsWin::CComPointer<IWICBitmapSource>(converter.Detach());
}

// Zero stands for failure; DecodeScaled then gives up on the reduced decode.
UINT CWicPicture::BitsPerPixel(const WICPixelFormatGUID& format)
{
    nsWin::CComPointer<IWICComponentInfo> info;
    nsWin::CComPointer<IWICPixelFormatInfo> pixels;
    UINT bits = 0;
    if (FAILED(m_factory->CreateComponentInfo(format, info.Receive())) ||
        FAILED(info->QueryInterface(IID_IWICPixelFormatInfo, reinterpret_cast<void**>(pixels.Receive()))) ||
        FAILED(pixels->GetBitsPerPixel(&bits)))
        return 0;
    return bits;
}

nsWin::CComPointer<IWICBitmapSource> CWicPicture::DecodeScaled(int width, int height, SIZE& size)
{
    nsWin::CComPointer<IWICBitmapSourceTransform> transform;
    if (FAILED(m_frame->QueryInterface(kIidWicBitmapSourceTransform, reinterpret_cast<void**>(transform.Receive()))))
        return {};
    // The smallest size the decoder offers that still covers the wanted one: asked for the wanted
    // size first, then for twice, four and eight times it, in case the decoder rounds down.
    UINT scaledWidth = 0;
    UINT scaledHeight = 0;
    for (int factor = 1; factor <= 8; factor *= 2) {
        // Multiplied as long long so the factor cannot overflow, then capped at the stored size.
        // If 600x450 is wanted and the decoder answers 500x375, the next round asks for 1200x900.
        UINT w = static_cast<UINT>(std::min<long long>(static_cast<long long>(width) * factor, m_size.cx));
        UINT h = static_cast<UINT>(std::min<long long>(static_cast<long long>(height) * factor, m_size.cy));
        if (FAILED(transform->GetClosestSize(&w, &h)))
            return {};
        if (w >= static_cast<UINT>(width) && h >= static_cast<UINT>(height)) {
            scaledWidth = w;
            scaledHeight = h;
            break;
        }
    }
    // A width still zero means no factor gave a covering size. A full-size answer is refused too,
    // as it saves nothing over the banded path.
    if (scaledWidth == 0 ||
        (scaledWidth >= static_cast<UINT>(m_size.cx) && scaledHeight >= static_cast<UINT>(m_size.cy)))
        return {};
    // In and out: BGRA is the wish, and the decoder replaces it with the nearest format it can
    // write, so the stride has to come from the answer.
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(transform->GetClosestPixelFormat(&format)))
        return {};
    const UINT bits = BitsPerPixel(format);
    if (bits == 0)
        return {};
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    // The 64-bit arithmetic and the limit below keep the casts to UINT lossless.
    const unsigned long long stride = (static_cast<unsigned long long>(scaledWidth) * bits + 31) / 32 * 4;
    const unsigned long long bytes = stride * scaledHeight;
    if (bytes > 0x7FFF'FFFF)
        return {};
    std::vector<BYTE> pixels(static_cast<size_t>(bytes));
    if (FAILED(transform->CopyPixels(nullptr, scaledWidth, scaledHeight, &format, WICBitmapTransformRotate0,
                                     static_cast<UINT>(stride), static_cast<UINT>(bytes), pixels.data())))
        return {};
    // WIC copies the memory into the bitmap, so the pixel vector may go when this method returns.
    nsWin::CComPointer<IWICBitmap> scaled;
    if (FAILED(m_factory->CreateBitmapFromMemory(scaledWidth, scaledHeight, format, static_cast<UINT>(stride),
                                                 static_cast<UINT>(bytes), pixels.data(), scaled.Receive())))
        return {};
    size = SIZE{static_cast<LONG>(scaledWidth), static_cast<LONG>(scaledHeight)};
    return As32Bit(scaled.Get());
}

std::unique_ptr<Gdiplus::Bitmap> CWicPicture::Shrink(int width, int height)
{
    if (!IsOpen() || width <= 0 || height <= 0)
        return nullptr;
    SIZE decoded = m_size;
    nsWin::CComPointer<IWICBitmapSource> source = DecodeScaled(width, height, decoded);
    if (!source) {
        // DecodeScaled may have written its size before its final conversion failed, so the full
        // size is restored.
        decoded = m_size;
        source = As32Bit(m_frame.Get());
    }
    if (!source)
        return nullptr;
    m_decoded = decoded;
    auto target = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (target->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    const Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (target->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return nullptr;
    // BGRA bytes are 0xAARRGGBB words: the resampler's rows as they come.
    const int sourceWidth = static_cast<int>(decoded.cx);
    const int sourceHeight = static_cast<int>(decoded.cy);
    std::vector<DWORD> band(static_cast<size_t>(sourceWidth) * kBandRows);
    // Starts as an empty band: row 0 is not below -64 + 64, so the first request loads.
    int bandFirst = -kBandRows;
    bool failed = false;
    const PixelRowReader readRow = [&](int y) -> const DWORD* {
        // A miss loads a new band starting at the requested row. With 100 rows read in order, row
        // 0 loads 64 and row 64 the remaining 36. A returned pointer holds only until the next
        // miss.
        if (y < bandFirst || y >= bandFirst + kBandRows) {
            bandFirst = y;
            const int rows = std::min(kBandRows, sourceHeight - y);
            const WICRect rect{0, y, sourceWidth, rows};
            const UINT stride = static_cast<UINT>(sourceWidth) * 4;
            if (FAILED(source->CopyPixels(&rect, stride, stride * static_cast<UINT>(rows),
                                          reinterpret_cast<BYTE*>(band.data())))) {
                // bandFirst has already moved, so later rows of this band would pass as loaded;
                // the flag makes Shrink discard the result.
                failed = true;
                return nullptr;
            }
        }
        return band.data() + static_cast<size_t>(y - bandFirst) * sourceWidth;
    };
    const bool done = ResampleByArea(sourceWidth, sourceHeight, readRow, static_cast<DWORD*>(data.Scan0),
                                     data.Stride / 4, width, height, EAreaAlpha::Straight);
    // Unlocked before the result is checked, so the failure path does not destroy a locked bitmap.
    target->UnlockBits(&data);
    if (!done || failed)
        return nullptr;
    return target;
}
