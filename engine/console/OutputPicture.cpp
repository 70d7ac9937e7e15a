// The final encode's picture: colour range, matrix and tags, and the DVD display shape.
#include "engine/console/OutputPicture.h"

#include <cwctype>
#include <numeric>

#include "common/Format.h"

using nsWin::Format;

bool IsHdFrameSize(int width, int height)
{
    return width >= 1280 || height > 576;
}

bool DvdDisplayAspect(int width, int height, SIZE* aspect)
{
    if (height != 576 && height != 480)
        return false;
    if (width == 720)
        *aspect = SIZE{16, 9};
    else if (width == 352)
        *aspect = SIZE{4, 3};
    else
        return false;
    return true;
}

SIZE DrawnFrameSize(int width, int height)
{
    SIZE aspect{};
    if (!DvdDisplayAspect(width, height, &aspect))
        return SIZE{width, height};
    // Even, as every frame size of the run is.
    const int drawnWidth = (height * aspect.cx / aspect.cy + 1) & ~1;
    return SIZE{drawnWidth, height};
}

namespace {

struct SColourTags {
    const wchar_t* preset;    // the colour filter's name for the set
    const wchar_t* primaries; // the encoder's tag names
    const wchar_t* transfer;
    const wchar_t* matrix;
};

SColourTags ColourTagsFor(int width, int height, bool codecSaysMatrix)
{
    if (codecSaysMatrix && IsHdFrameSize(width, height))
        return {L"bt709", L"bt709", L"bt709", L"bt709"};
    // 576 rows and their halves come from 625-line television, the other SD sizes from 525-line.
    if (height % 288 == 0 || height == 144)
        return {L"bt601-6-625", L"bt470bg", L"smpte170m", L"bt470bg"};
    return {L"bt601-6-525", L"smpte170m", L"smpte170m", L"smpte170m"};
}

} // namespace

bool CodecSaysMatrix(std::wstring_view videoCodec)
{
    std::wstring name(videoCodec);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(c));
    return name == L"h264" || name == L"x264" || name == L"libx264" || name == L"hevc" || name == L"mpeg2video" ||
           name == L"vp9";
}

std::wstring FinalPictureOptions(int width, int height, bool codecSaysMatrix)
{
    const SColourTags tags = ColourTagsFor(width, height, codecSaysMatrix);
    // Frames that come as RGB (a lossless JPEG) are taken into full-range BT.601 first, as the
    // JPEG frames are; those frames pass as they are.
    std::wstring filter = L"format=yuvj420p|yuvj444p,";
    SIZE display{width, height};
    SIZE aspect{};
    if (DvdDisplayAspect(width, height, &aspect)) {
        // Drawn for the display shape, squeezed into the DVD's columns: the pixels are as wide as
        // the display aspect asks.
        const int sarNum = aspect.cx * height;
        const int sarDen = aspect.cy * width;
        const int common = std::gcd(sarNum, sarDen);
        filter += Format(L"scale=%d:%d:flags=lanczos,setsar=%d/%d,", width, height, sarNum / common, sarDen / common);
        display = aspect;
    }
    // The frames are JPEG's full-range BT.601; players assume limited range and, for HD, BT.709.
    // One pass converts both (ignoring the primaries, which are alike).
    filter += Format(L"colorspace=all=%ls:iall=bt601-6-625:irange=pc:range=tv:fast=1:format=yuv420p", tags.preset);
    const int common = std::gcd(display.cx, display.cy);
    // One filter thread: slices on CPUs the encoder keeps busy cost more time than they save.
    return Format(L"-filter_threads 1 -vf \"%ls\" -pix_fmt yuv420p -color_range tv -color_primaries %ls "
                  L"-color_trc %ls -colorspace %ls -aspect %d:%d",
                  filter.c_str(), tags.primaries, tags.transfer, tags.matrix, display.cx / common, display.cy / common);
}
