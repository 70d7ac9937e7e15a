// JPEG frame files.
#include "engine/canvas/JpegOutput.h"

bool GetJpegEncoderClsid(CLSID* clsid)
{
    return GetImageEncoderClsid(L"image/jpeg", clsid);
}

std::wstring TransitionFrameFileName(const std::wstring& folder, int index)
{
    wchar_t name[32];
    std::swprintf(name, 32, L"\\img%03d.jpg", index);
    return folder + name;
}

bool SaveCanvasWithEncoder(const CFrameCanvas& canvas, const std::wstring& path, const CLSID& encoder)
{
    // The pixels are read as opaque RGB, in place: saving does not change the canvas.
    const auto bitmap = canvas.WrapForGdiplus(PixelFormat32bppRGB);
    return bitmap && bitmap->Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

CJpegFolderSink::CJpegFolderSink(std::wstring folder) : m_folder(std::move(folder))
{
    // Looked up once per transition rather than once per frame: the list does not change meanwhile.
    m_hasEncoder = GetJpegEncoderClsid(&m_encoder);
}

void CJpegFolderSink::OnFrame(int fileIndex, const CFrameCanvas& frame)
{
    if (m_hasEncoder && SaveCanvasWithEncoder(frame, TransitionFrameFileName(m_folder, fileIndex), m_encoder))
        ++m_saved;
    else
        ++m_failed;
}
