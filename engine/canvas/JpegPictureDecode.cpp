// The reduced-size JPEG decode of the picture canvases, over libjpeg's decompressor.
#include "engine/canvas/JpegPictureDecode.h"

#include <vector>

#include "engine/canvas/JpegErrorJump.h"

#include "common/Handle.h"

namespace {

// Reads a whole JPEG into memory and has libjpeg decode it straight into the locked pixels of a
// GDI+ bitmap, shrunk by a denominator the caller picks once the header has given the stored size.
// DecodeJpegScaled owns the bytes, the bitmap and the error state, and Decompress only borrows
// them, because a decoder error jumps back to its setjmp. A failure at any stage ends in a null
// result.
bool ReadFileBytes(const std::wstring& path, std::vector<unsigned char>& bytes)
{
    nsWin::CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // At least four bytes, so the signature check can index the first two; the upper limit keeps
    // the size within the DWORD that ReadFile takes.
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart < 4 || size.QuadPart > 0x7FFFFFFF)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
}

// Lives in the caller's frame: locals of the function that calls setjmp may lose changes made
// after it, while these fields still tell the error path whether a lock is held.
struct SDecodeTarget {
    Gdiplus::Bitmap* bitmap = nullptr;
    Gdiplus::BitmapData data{};
    bool locked = false;
};

// The decompression: plain data only, so a longjmp from libjpeg skips no destructor. The bitmap is
// made by `makeBitmap` once the output size is known.
bool Decompress(jpeg_decompress_struct& info, SJpegErrorJump& errors, const std::vector<unsigned char>& bytes,
                const std::function<int(SIZE)>& choose,
                const std::function<Gdiplus::Bitmap*(int width, int height)>& makeBitmap, SDecodeTarget& target)
{
    // Zero on the first pass, nonzero when a libjpeg error jumps here. It precedes
    // jpeg_create_decompress because that call can already fail.
    if (setjmp(errors.back)) {
        if (target.locked) {
            target.bitmap->UnlockBits(&target.data);
            target.locked = false;
        }
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_GRAYSCALE &&
        info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info); // CMYK and the like: GDI+ knows what to make of them
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA; // the bytes of 0xAARRGGBB words, the alpha filled with 0xFF
    info.scale_num = 1;
    // Has to sit between reading the header, which gives the size to choose from, and
    // jpeg_start_decompress, which fixes the output size: 4000x3000 with denominator 4 comes out
    // as 1000x750.
    info.scale_denom =
        static_cast<unsigned>(choose(SIZE{static_cast<LONG>(info.image_width), static_cast<LONG>(info.image_height)}));
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    target.bitmap = makeBitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (!target.bitmap) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    Gdiplus::Rect all(0, 0, static_cast<INT>(info.output_width), static_cast<INT>(info.output_height));
    if (target.bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &target.data) != Gdiplus::Ok) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    target.locked = true;
    auto* first = static_cast<unsigned char*>(target.data.Scan0);
    while (info.output_scanline < info.output_height) {
        // The signed cast matters: the scanline is unsigned, and multiplying it directly would
        // turn a negative stride into a huge offset. jpeg_read_scanlines advances output_scanline,
        // which ends the loop.
        JSAMPROW row = first + static_cast<ptrdiff_t>(info.output_scanline) * target.data.Stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    target.bitmap->UnlockBits(&target.data);
    // Cleared before jpeg_finish_decompress, which can still raise an error; the error path would
    // otherwise unlock twice.
    target.locked = false;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

// Stops at the first denominator that falls short, as larger ones only shrink further. Stored
// 4000x3000 for 1280x720: 2 gives 2000x1500, 4 gives 1000 across, so the answer is 2.
int JpegScaleDenominator(SIZE stored, SIZE cover)
{
    int chosen = 1;
    for (int denominator : {2, 4, 8}) {
        const long long w = (static_cast<long long>(stored.cx) + denominator - 1) / denominator;
        const long long h = (static_cast<long long>(stored.cy) + denominator - 1) / denominator;
        if (w < cover.cx || h < cover.cy)
            break;
        chosen = denominator;
    }
    return chosen;
}

std::unique_ptr<Gdiplus::Bitmap> DecodeJpegScaled(const std::wstring& path,
                                                  const std::function<int(SIZE stored)>& choose)
{
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path, bytes) || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    // The bitmap is stored in the outer unique_ptr and only lent as a raw pointer, so it is freed
    // here even when decoding is abandoned by a jump.
    auto makeBitmap = [&bitmap](int width, int height) -> Gdiplus::Bitmap* {
        bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
        if (bitmap->GetLastStatus() != Gdiplus::Ok)
            bitmap.reset();
        return bitmap.get();
    };
    jpeg_decompress_struct info{};
    SJpegErrorJump errors{};
    errors.Attach(reinterpret_cast<jpeg_common_struct*>(&info));
    SDecodeTarget target;
    if (!Decompress(info, errors, bytes, choose, makeBitmap, target))
        return nullptr;
    return bitmap;
}
