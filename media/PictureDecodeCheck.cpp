// The import's decode of a picture: every row read, shrunk to a few pixels so that nothing large
// is kept.
#include "media/PictureDecodeCheck.h"

#include "media/WicPicture.h"

bool PictureDecodesWhole(const wchar_t* path)
{
    CWicPicture picture(path);
    return picture.IsOpen() && picture.Shrink(8, 8) != nullptr;
}
