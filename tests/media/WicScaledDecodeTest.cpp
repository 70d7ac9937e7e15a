// Thumbnails through WIC: from the decoder's own reduced-size decode where the frame offers one,
// from the whole frame where it does not. Wine's frames offer none, so the scaled decode is played
// by a frame that scales its real inner frame, as WIC's JPEG decoder does on Windows (by 1/2, 1/4
// or 1/8, in its own pixel format).
#include "PictureFiles.h"

#include "media/DIB.h"
#include "media/GdiPlusDecode.h"
#include "media/WicPicture.h"
#include "media/WicSourceTransform.h"

#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mediatest;

namespace {

class CScalingFrame : public IWICBitmapFrameDecode, public IWICBitmapSourceTransform {
public:
    CScalingFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* inner) : m_factory(factory), m_inner(inner)
    {
        m_factory->AddRef();
        m_inner->AddRef();
    }
    virtual ~CScalingFrame()
    {
        m_inner->Release();
        m_factory->Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IWICBitmapSource || iid == IID_IWICBitmapFrameDecode)
            *out = static_cast<IWICBitmapFrameDecode*>(this);
        else if (iid == kIidWicBitmapSourceTransform)
            *out = static_cast<IWICBitmapSourceTransform*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override { return m_inner->GetSize(width, height); }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override
    {
        return m_inner->GetPixelFormat(format);
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override { return m_inner->GetResolution(x, y); }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette* palette) override { return m_inner->CopyPalette(palette); }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) override
    {
        ++wholeCopies;
        return m_inner->CopyPixels(rect, stride, size, buffer);
    }
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader** reader) override
    {
        return m_inner->GetMetadataQueryReader(reader);
    }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT count, IWICColorContext** contexts, UINT* actual) override
    {
        return m_inner->GetColorContexts(count, contexts, actual);
    }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource** thumbnail) override
    {
        return m_inner->GetThumbnail(thumbnail);
    }

    // The transform: sizes of the whole frame divided by 1, 2, 4 or 8 (rounded up), the largest
    // divisor that still covers the wanted size; pixels as 24-bit BGR.
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height, WICPixelFormatGUID* format,
                                         WICBitmapTransformOptions transform, UINT stride, UINT size,
                                         BYTE* buffer) override
    {
        if (!format || *format != GUID_WICPixelFormat24bppBGR || transform != WICBitmapTransformRotate0)
            return WINCODEC_ERR_UNSUPPORTEDOPERATION;
        scaledWidth = width;
        scaledHeight = height;
        nsWin::CComPointer<IWICBitmapScaler> scaler;
        nsWin::CComPointer<IWICFormatConverter> converter;
        HRESULT result = m_factory->CreateBitmapScaler(scaler.Receive());
        if (SUCCEEDED(result))
            result = scaler->Initialize(m_inner, width, height, WICBitmapInterpolationModeFant);
        if (SUCCEEDED(result))
            result = m_factory->CreateFormatConverter(converter.Receive());
        if (SUCCEEDED(result))
            result = converter->Initialize(scaler.Get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr,
                                           0.0, WICBitmapPaletteTypeCustom);
        return SUCCEEDED(result) ? converter->CopyPixels(rect, stride, size, buffer) : result;
    }
    HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) override
    {
        UINT fullWidth = 0;
        UINT fullHeight = 0;
        m_inner->GetSize(&fullWidth, &fullHeight);
        for (UINT divisor = 8; divisor >= 1; divisor /= 2) {
            const UINT w = (fullWidth + divisor - 1) / divisor;
            const UINT h = (fullHeight + divisor - 1) / divisor;
            if ((w >= *width && h >= *height) || divisor == 1) {
                *width = w;
                *height = h;
                return S_OK;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) override
    {
        *format = GUID_WICPixelFormat24bppBGR;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform, BOOL* supported) override
    {
        *supported = transform == WICBitmapTransformRotate0;
        return S_OK;
    }

    UINT scaledWidth = 0;
    UINT scaledHeight = 0;
    int wholeCopies = 0;

private:
    ULONG m_references = 1;
    IWICImagingFactory* m_factory;
    IWICBitmapFrameDecode* m_inner;
};

struct SScaledCase {
    const char* what;
    bool decoderScales;
    int orientation;
    SIZE made;    // the thumbnail's size, upright
    SIZE decoded; // the size the picture was decoded at
};

class WicThumbnail : public testing::TestWithParam<SScaledCase> {
protected:
    nsWin::CComInit com{COINIT_MULTITHREADED};
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"wicscaled"};
};

} // namespace

TEST_P(WicThumbnail, IsUprightAndFittedWhetherTheDecoderScalesOrNot)
{
    const SScaledCase& c = GetParam();
    // Left half red, right half blue.
    const std::wstring path = folder.File(L"photo.jpg");
    ASSERT_TRUE(WritePicture(path, L"image/jpeg", 800, 600));
    nsWin::CComPointer<IWICImagingFactory> factory;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Receive())));
    nsWin::CComPointer<IWICBitmapDecoder> decoder;
    ASSERT_HRESULT_SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                                WICDecodeMetadataCacheOnDemand, decoder.Receive()));
    nsWin::CComPointer<IWICBitmapFrameDecode> frame;
    ASSERT_HRESULT_SUCCEEDED(decoder->GetFrame(0, frame.Receive()));
    nsWin::CComPointer<CScalingFrame> scaling;
    if (c.decoderScales)
        scaling = nsWin::CComPointer<CScalingFrame>(new CScalingFrame(factory.Get(), frame.Get()));

    CWicPicture picture(factory.Get(),
                        c.decoderScales ? static_cast<IWICBitmapFrameDecode*>(scaling.Get()) : frame.Get());
    ASSERT_TRUE(picture.IsOpen());
    SIZE box{136, 91};
    SIZE stored{};
    const std::unique_ptr<nsDIBFilter::CDIB> dib(ShrinkUpright(picture, c.orientation, &box, &stored));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(stored.cx, 800);
    EXPECT_EQ(stored.cy, 600);
    EXPECT_EQ(box.cx, c.made.cx);
    EXPECT_EQ(box.cy, c.made.cy);
    ASSERT_EQ(dib->Width(), c.made.cx);
    ASSERT_EQ(dib->Height(), c.made.cy);
    EXPECT_EQ(picture.DecodedSize().cx, c.decoded.cx);
    EXPECT_EQ(picture.DecodedSize().cy, c.decoded.cy);
    if (scaling) {
        EXPECT_EQ(static_cast<LONG>(scaling->scaledWidth), c.decoded.cx);
        EXPECT_EQ(scaling->wholeCopies, 0); // the whole frame was never read
    }
    // Bottom row first. Upright, the red half is on the left (tag 1) or on top (tag 6: the stored
    // picture is shown turned a quarter clockwise).
    const int w = dib->Width();
    const int h = dib->Height();
    const BYTE* pixels = dib->Pixels();
    if (c.orientation == 6) {
        EXPECT_TRUE(IsRed(PixelAt(pixels, w, w / 2, h - 1 - h / 4)))
            << std::hex << PixelAt(pixels, w, w / 2, h - 1 - h / 4);
        EXPECT_TRUE(IsBlue(PixelAt(pixels, w, w / 2, h / 4))) << std::hex << PixelAt(pixels, w, w / 2, h / 4);
    } else {
        EXPECT_TRUE(IsRed(PixelAt(pixels, w, w / 4, h / 2))) << std::hex << PixelAt(pixels, w, w / 4, h / 2);
        EXPECT_TRUE(IsBlue(PixelAt(pixels, w, w * 3 / 4, h / 2))) << std::hex << PixelAt(pixels, w, w * 3 / 4, h / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WicThumbnail,
                         testing::Values(SScaledCase{"scaled", true, 1, {121, 91}, {200, 150}},
                                         SScaledCase{"scaled_turned", true, 6, {91, 121}, {200, 150}},
                                         SScaledCase{"whole_frame", false, 1, {121, 91}, {800, 600}},
                                         SScaledCase{"whole_frame_turned", false, 6, {91, 121}, {800, 600}}),
                         [](const testing::TestParamInfo<SScaledCase>& info) { return std::string(info.param.what); });
