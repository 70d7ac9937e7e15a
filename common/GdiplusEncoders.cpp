// The installed GDI+ image encoders.
#include "common/GdiplusEncoders.h"

#include <cwchar>
#include <new>
#include <vector>

bool GetImageEncoderClsid(const wchar_t* mimeType, CLSID* clsid)
{
    if (!mimeType || !clsid)
        return false;
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0 || bytes == 0)
        return false;
    std::vector<BYTE> buffer;
    try {
        buffer.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

bool SaveImageWithEncoder(Gdiplus::Image& image, const std::wstring& path, const wchar_t* mimeType)
{
    CLSID encoder{};
    return GetImageEncoderClsid(mimeType, &encoder) && image.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}
