// The JPEG encoder of the frame files, over libjpeg's compressor with a growing memory destination.
#include "engine/canvas/JpegFileWriter.h"

#include <windows.h>

#include "engine/canvas/JpegErrorJump.h"

#include "common/Handle.h"

namespace {

// The destination grows the caller's vector, so its memory is reused from frame to frame.
struct SVectorDestination {
    jpeg_destination_mgr manager;
    std::vector<uint8_t>* bytes;
};

constexpr size_t kFirstBlock = 256 * 1024;

void StartVector(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<SVectorDestination*>(info->dest);
    if (dest->bytes->size() < kFirstBlock)
        dest->bytes->resize(kFirstBlock);
    dest->manager.next_output_byte = dest->bytes->data();
    dest->manager.free_in_buffer = dest->bytes->size();
}

boolean GrowVector(j_compress_ptr info)
{
    // Called when the buffer is full, whatever free_in_buffer says.
    auto* dest = reinterpret_cast<SVectorDestination*>(info->dest);
    const size_t used = dest->bytes->size();
    dest->bytes->resize(used * 2);
    dest->manager.next_output_byte = dest->bytes->data() + used;
    dest->manager.free_in_buffer = dest->bytes->size() - used;
    return TRUE;
}

void EndVector(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<SVectorDestination*>(info->dest);
    dest->bytes->resize(dest->bytes->size() - dest->manager.free_in_buffer);
}

// The compression itself: plain data only, so a longjmp from libjpeg skips no destructor.
bool Compress(jpeg_compress_struct& info, SJpegErrorJump& errors, SVectorDestination& dest, const uint8_t* first,
              int width, int height, int strideBytes, int quality)
{
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &dest.manager;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // The canvas's 0xAARRGGBB words are the bytes B, G, R, A in memory.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(first + static_cast<size_t>(info.next_scanline) * strideBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool EncodeJpeg(const uint32_t* pixels, int width, int height, int strideBytes, int quality, std::vector<uint8_t>& jpeg)
{
    jpeg.clear();
    if (!pixels || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION ||
        strideBytes < width * 4)
        return false;
    jpeg_compress_struct info{};
    SJpegErrorJump errors{};
    errors.Attach(reinterpret_cast<jpeg_common_struct*>(&info));
    SVectorDestination dest{};
    dest.manager.init_destination = StartVector;
    dest.manager.empty_output_buffer = GrowVector;
    dest.manager.term_destination = EndVector;
    dest.bytes = &jpeg;
    if (!Compress(info, errors, dest, reinterpret_cast<const uint8_t*>(pixels), width, height, strideBytes, quality)) {
        jpeg.clear();
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    nsWin::CHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}
