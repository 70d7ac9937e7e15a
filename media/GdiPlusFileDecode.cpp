// Decoding pictures into packed bitmaps: full size (top row first) and fitted into a box, upright
// by the EXIF orientation, area-averaged (GDI+ under Wine never averages when it shrinks), bottom
// row first as thumbnails are stored.
#include "media/GdiPlusFile.h"

#include "media/DIB.h"
#include "media/DibLibrary.h"
#include "media/GdiPlusDecode.h"
#include "media/WicPicture.h"
#include "common/ByteFile.h"
#include "common/PictureHeader.h"
#include "common/ExifThumbnail.h"
#include "common/JpegOrientation.h"
#include "common/UprightPicture.h"

#include <shlwapi.h>

#include "common/AreaResample.h"
#include "common/Com.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <cstring>

using nsDIBFilter::CDIB;

namespace {

// Read access to a whole GDI+ bitmap as 32-bit ARGB, released at scope end.
class CLockedBits {
public:
    explicit CLockedBits(Gdiplus::Bitmap& bitmap) : m_bitmap(bitmap)
    {
        const Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
        m_locked = bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &m_data) == Gdiplus::Ok;
    }
    ~CLockedBits()
    {
        if (m_locked)
            m_bitmap.UnlockBits(&m_data);
    }
    CLockedBits(const CLockedBits&) = delete;
    CLockedBits& operator=(const CLockedBits&) = delete;
    bool IsLocked() const { return m_locked; }
    const BYTE* Row(int y) const
    {
        return static_cast<const BYTE*>(m_data.Scan0) + static_cast<ptrdiff_t>(y) * m_data.Stride;
    }

private:
    Gdiplus::Bitmap& m_bitmap;
    Gdiplus::BitmapData m_data{};
    bool m_locked = false;
};

// The locked pixels in a new packed bitmap, top row first or bottom row first.
CDIB* CopyToDIB(Gdiplus::Bitmap& bitmap, bool bottomRowFirst)
{
    const int width = static_cast<int>(bitmap.GetWidth());
    const int height = static_cast<int>(bitmap.GetHeight());
    const CLockedBits bits(bitmap);
    if (width <= 0 || height <= 0 || !bits.IsLocked())
        return nullptr;
    auto dib = std::make_unique<CDIB>();
    if (!dib->Create(width, height) || !dib->Pixels())
        return nullptr;
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const int target = bottomRowFirst ? height - 1 - y : y;
        std::memcpy(dib->Pixels() + stride * target, bits.Row(y), stride);
    }
    return dib.release();
}

// The largest size inside the box with the picture's aspect, never enlarged, at least 1 x 1.
SIZE FitIntoBox(int width, int height, SIZE box)
{
    SIZE fitted{};
    if (width < MulDiv(height, box.cx, box.cy)) {
        fitted.cy = std::min<LONG>(height, box.cy);
        fitted.cx = static_cast<LONG>(static_cast<long long>(fitted.cy) * width / height);
    } else {
        fitted.cx = std::min<LONG>(box.cx, width);
        fitted.cy = static_cast<LONG>(static_cast<long long>(fitted.cx) * height / width);
    }
    fitted.cx = std::max<LONG>(fitted.cx, 1);
    fitted.cy = std::max<LONG>(fitted.cy, 1);
    return fitted;
}

// The thumbnail a camera embedded in the photo, fitted into the box and upright, bottom row first:
// a 12-megapixel decode takes seconds, the embedded 160 x 120 picture a few milliseconds. Used
// only when it shows the whole photo (same shape within a pixel) at least as large as the box
// needs; anything else (none, broken, too small, letterboxed) leaves the full decode to the caller.
CDIB* LoadEmbeddedThumbnail(const wchar_t* path, SIZE* box, SIZE* storedSize)
{
    SIZE photo{};
    std::vector<uint8_t> jpeg;
    SIZE claimed{};
    if (!ReadPictureHeaderSize(path, &photo) || !ReadExifThumbnail(path, jpeg) ||
        !ReadPictureHeaderSize(jpeg.data(), jpeg.size(), &claimed))
        return nullptr;
    // Checked before it is decoded: an embedded picture may claim any size.
    if (claimed.cx > photo.cx || claimed.cy > photo.cy || IsPictureRefused(jpeg.data(), jpeg.size()))
        return nullptr;
    const nsWin::CComPointer<IStream> stream(SHCreateMemStream(jpeg.data(), static_cast<UINT>(jpeg.size())));
    if (!stream)
        return nullptr;
    // Declared after the stream: GDI+ reads the stream for as long as the bitmap lives.
    Gdiplus::Bitmap small(stream.Get(), FALSE);
    if (small.GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    const int width = static_cast<int>(small.GetWidth());
    const int height = static_cast<int>(small.GetHeight());
    if (width <= 0 || height <= 0)
        return nullptr;
    const long long expectedHeight = static_cast<long long>(width) * photo.cy / photo.cx;
    if (std::llabs(expectedHeight - height) > 1)
        return nullptr;
    const SIZE upright = FitIntoBox(photo.cx, photo.cy, *box);
    if (width < upright.cx || height < upright.cy)
        return nullptr;
    SIZE fitted = upright;
    const int tag = ReadJpegOrientationTag(path);
    if (TurnUprightByTag(small, tag) && TagSwapsSides(tag))
        std::swap(fitted.cx, fitted.cy);
    const auto shrunk = ShrinkBitmapByArea(small, fitted.cx, fitted.cy);
    CDIB* dib = shrunk ? CopyToDIB(*shrunk, true) : nullptr;
    if (!dib)
        return nullptr;
    if (storedSize)
        *storedSize = photo;
    *box = fitted;
    return dib;
}

bool IsJpegFile(const wchar_t* path)
{
    const nsWin::CByteFile file(path);
    uint8_t start[2] = {};
    return file.IsOpen() && file.Read(0, start, 2) && start[0] == 0xFF && start[1] == 0xD8;
}

// A JPEG without a usable embedded picture: decoded through WIC, shrunk while its rows are read,
// and turned upright once small.
CDIB* LoadShrunkJpeg(const wchar_t* path, SIZE* box, SIZE* storedSize)
{
    if (!IsJpegFile(path) || IsPictureRefused(path))
        return nullptr;
    CWicPicture picture(path);
    if (!picture.IsOpen())
        return nullptr;
    return ShrinkUpright(picture, ReadJpegOrientationTag(path), box, storedSize);
}

} // namespace

CDIB* ShrinkUpright(CWicPicture& picture, int orientationTag, SIZE* box, SIZE* storedSize)
{
    const SIZE stored = picture.Size();
    SIZE fitted = FitIntoBox(stored.cx, stored.cy, *box);
    const auto small = picture.Shrink(fitted.cx, fitted.cy);
    if (!small)
        return nullptr;
    if (TurnUprightByTag(*small, orientationTag) && TagSwapsSides(orientationTag))
        std::swap(fitted.cx, fitted.cy);
    CDIB* dib = CopyToDIB(*small, true);
    if (!dib)
        return nullptr;
    if (storedSize)
        *storedSize = stored;
    *box = fitted;
    return dib;
}

std::unique_ptr<Gdiplus::Bitmap> OpenGdiplusBitmap(const wchar_t* path)
{
    if (!path || !*path || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    // Refused without decoding: the decoder would allocate whatever the header claims.
    if (IsPictureRefused(path))
        return nullptr;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(path, FALSE);
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return bitmap;
}

CDIB* CGdiPlusFile::LoadDIB(SIZE* size)
{
    const auto bitmap = OpenGdiplusBitmap(m_path);
    if (!bitmap)
        return nullptr;
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    if (width <= 0 || height <= 0)
        return nullptr;
    if (size)
        *size = SIZE{width, height};
    return CopyToDIB(*bitmap, false);
}

CDIB* CGdiPlusFile::LoadThumbnailDIB(SIZE* box, SIZE* storedSize)
{
    if (!box || box->cx <= 0 || box->cy <= 0)
        return nullptr;
    if (CDIB* embedded = LoadEmbeddedThumbnail(m_path, box, storedSize))
        return embedded;
    if (CDIB* shrunk = LoadShrunkJpeg(m_path, box, storedSize))
        return shrunk;
    const auto bitmap = OpenGdiplusBitmap(m_path);
    if (!bitmap)
        return nullptr;
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    if (width <= 0 || height <= 0)
        return nullptr;
    if (storedSize)
        *storedSize = SIZE{width, height};
    const SIZE upright = FitIntoBox(width, height, *box);
    SIZE fitted = upright;
    if (TurnUpright(*bitmap, m_path) && TagSwapsSides(ReadJpegOrientationTag(m_path)))
        std::swap(fitted.cx, fitted.cy);

    if (const auto small = ShrinkBitmapByArea(*bitmap, fitted.cx, fitted.cy)) {
        if (CDIB* dib = CopyToDIB(*small, true)) {
            *box = fitted;
            return dib;
        }
    }
    // Without a readable GDI+ result: the stored picture resized by the packed-bitmap library.
    // It is not turned, so it keeps the unturned size.
    std::unique_ptr<CDIB> full(LoadDIB(nullptr));
    if (!full)
        return nullptr;
    HGLOBAL resized = nsDIBFilter::ResizeDIBBlock(full->Block(), upright.cx, upright.cy);
    HGLOBAL flipped = nsDIBFilter::FlipDIBBlock(resized);
    nsDIBFilter::FreeDIBBlock(resized);
    auto dib = std::make_unique<CDIB>();
    if (!dib->Attach(flipped)) {
        nsDIBFilter::FreeDIBBlock(flipped);
        return nullptr;
    }
    *box = upright;
    return dib.release();
}
