#include "common/PictureFile.h"

#include "common/PictureHeader.h"
#include "common/UprightPicture.h"

std::unique_ptr<Gdiplus::Bitmap> LoadPictureFile(const std::wstring& path)
{
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    // The decoder believes the header: a picture claiming too many pixels, or whose header gives
    // no size, is refused before it takes the memory and the minutes that claim would cost.
    if (IsPictureRefused(path.c_str()))
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0 || picture->GetHeight() == 0)
        return nullptr;
    TurnUpright(*picture, path.c_str());
    return picture;
}
