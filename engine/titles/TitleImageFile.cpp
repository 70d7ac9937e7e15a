// Saving GDI+ pictures with an installed encoder.
#include "engine/titles/TitleImageFile.h"

#include <vector>

// Looks up an installed GDI+ encoder by its MIME type, ignoring case, and lets SaveImageFile save
// with it; when no encoder matches, nothing is written.
bool FindImageEncoder(const wchar_t* mimeType, CLSID& encoder)
{
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || count == 0 || bytes == 0)
        return false;
    // Sized by bytes, not by count times the struct, because the strings the entries point to lie
    // in the same buffer.
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && lstrcmpiW(encoders[i].MimeType, mimeType) == 0) {
            encoder = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

bool SaveImageFile(Gdiplus::Image& image, const std::wstring& path, const wchar_t* mimeType)
{
    CLSID encoder{};
    return FindImageEncoder(mimeType, encoder) && image.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}
