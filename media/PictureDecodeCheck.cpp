// The import's decode of a picture: every row read, shrunk to a few pixels so that nothing large
// is kept.
#include "media/PictureDecodeCheck.h"

#include "common/PictureHeader.h"
#include "media/WicPicture.h"

bool PictureDecodesWhole(const wchar_t* path)
{
    // A header whose tags claim more than the file holds never reaches the decoder, which would
    // allocate what they claim.
    SIZE size{};
    if (!ReadPictureHeaderSize(path, &size))
        return false;
    CWicPicture picture(path);
    return picture.IsOpen() && picture.Shrink(8, 8) != nullptr;
}
