// Upright photos by their EXIF orientation.
#include "common/UprightPicture.h"

#include "common/JpegOrientation.h"

Gdiplus::RotateFlipType UprightTurnForTag(int tag)
{
    switch (tag) {
    case 2:
        return Gdiplus::RotateNoneFlipX;
    case 3:
        return Gdiplus::Rotate180FlipNone;
    case 4:
        return Gdiplus::RotateNoneFlipY;
    case 5:
        return Gdiplus::Rotate90FlipX; // transposed
    case 6:
        return Gdiplus::Rotate90FlipNone;
    case 7:
        return Gdiplus::Rotate270FlipX; // transversed
    case 8:
        return Gdiplus::Rotate270FlipNone;
    default:
        return Gdiplus::RotateNoneFlipNone;
    }
}

bool TagSwapsSides(int tag)
{
    return tag >= 5 && tag <= 8;
}

bool TurnUpright(Gdiplus::Bitmap& bitmap, const wchar_t* path)
{
    return TurnUprightByTag(bitmap, ReadJpegOrientationTag(path));
}

bool TurnUprightByTag(Gdiplus::Bitmap& bitmap, int tag)
{
    if (tag <= 1 || tag > 8)
        return false;
    // The transposing turns are made as a turn and then a mirror: GDI+ implementations differ in
    // the order they apply the two parts of one combined value.
    if (tag == 5 || tag == 7)
        return bitmap.RotateFlip(tag == 5 ? Gdiplus::Rotate90FlipNone : Gdiplus::Rotate270FlipNone) == Gdiplus::Ok &&
               bitmap.RotateFlip(Gdiplus::RotateNoneFlipX) == Gdiplus::Ok;
    return bitmap.RotateFlip(UprightTurnForTag(tag)) == Gdiplus::Ok;
}
