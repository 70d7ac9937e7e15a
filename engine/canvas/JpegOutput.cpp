// JPEG frame files.
#include "engine/canvas/JpegOutput.h"

#include <vector>

#include "engine/canvas/JpegFileWriter.h"
#include "engine/canvas/LosslessJpeg.h"

// Turns canvases into picture files. The baseline and lossless paths check the canvas, flush GDI,
// encode the 32-bit pixels in memory and write a file only when encoding succeeded; the GDI+ path
// lets a bitmap wrapped around the canvas save itself. The folder sink sends its frames down the
// baseline path under numbered names and counts how each save ended.
bool GetJpegEncoderClsid(CLSID* clsid)
{
    return GetImageEncoderClsid(L"image/jpeg", clsid);
}

std::wstring TransitionFrameFileName(const std::wstring& folder, int index)
{
    // Room for any int: four characters before the number, at most 11 for it, four after and the
    // zero make 20. Index 7 gives \img007.jpg, 1000 gives \img1000.jpg.
    wchar_t name[32];
    std::swprintf(name, 32, L"\\img%03d.jpg", index);
    return folder + name;
}

bool EncodeCanvasAsJpeg(const CFrameCanvas& canvas, std::vector<uint8_t>& jpeg)
{
    if (!canvas.IsValid()) {
        // A caller that reuses one vector must not find the previous frame's bytes after a
        // failure.
        jpeg.clear();
        return false;
    }
    GdiFlush(); // what GDI drew is in the pixels
    return EncodeJpeg(reinterpret_cast<const uint32_t*>(canvas.Bits()), canvas.Width(), canvas.Height(),
                      canvas.Width() * 4, kFrameJpegQuality, jpeg);
}

bool SaveCanvasAsJpeg(const CFrameCanvas& canvas, const std::wstring& path)
{
    std::vector<uint8_t> jpeg;
    return EncodeCanvasAsJpeg(canvas, jpeg) && WriteFileBytes(path, jpeg);
}

bool SaveCanvasAsLosslessJpeg(const CFrameCanvas& canvas, const std::wstring& path)
{
    if (!canvas.IsValid())
        return false;
    GdiFlush();
    std::vector<uint8_t> jpeg;
    return EncodeLosslessJpeg(reinterpret_cast<const uint32_t*>(canvas.Bits()), canvas.Width(), canvas.Height(),
                              canvas.Width() * 4, jpeg) &&
           WriteFileBytes(path, jpeg);
}

bool SaveCanvasWithEncoder(const CFrameCanvas& canvas, const std::wstring& path, const CLSID& encoder)
{
    // The pixels are read as opaque RGB, in place: saving does not change the canvas.
    const auto bitmap = canvas.WrapForGdiplus(PixelFormat32bppRGB);
    return bitmap && bitmap->Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

CJpegFolderSink::CJpegFolderSink(std::wstring folder) : m_folder(std::move(folder)) {}

void CJpegFolderSink::OnFrame(int fileIndex, const CFrameCanvas& frame)
{
    if (SaveCanvasAsJpeg(frame, TransitionFrameFileName(m_folder, fileIndex)))
        ++m_saved;
    else
        ++m_failed;
}
