// How an encoder keeps to the video bit rate of an export.
#include "engine/console/VideoRateControl.h"

#include "common/CaseFold.h"
#include "common/Format.h"

namespace {

template <size_t N>
bool Lists(const wchar_t* const (&names)[N], std::wstring_view name)
{
    for (const wchar_t* each : names)
        if (nsWin::EqualsNoCase(std::wstring_view(each), name))
            return true;
    return false;
}

// x264 writes filler units, the MPEG-1, -2 and -4 encoders stuffing bytes.
constexpr const wchar_t* kPadding[] = {L"h264", L"x264", L"libx264",    L"mpeg4",
                                       L"xvid", L"divx", L"mpeg1video", L"mpeg2video"};
// Measured over still pictures at their profiles' rates: 40-60 % of the rate asked for.
constexpr const wchar_t* kQualitySet[] = {L"msmpeg4", L"wmv1", L"wmv2", L"flv", L"h263", L"mjpeg", L"vp8", L"vp9"};

} // namespace

EVideoRateControl VideoRateControlOf(std::wstring_view profileVideoCodec)
{
    if (Lists(kPadding, profileVideoCodec))
        return EVideoRateControl::ConstantRate;
    if (Lists(kQualitySet, profileVideoCodec))
        return EVideoRateControl::QualityList;
    return EVideoRateControl::Aim;
}

std::wstring ConstantVideoRateArguments(int kbps, int bufferKbit)
{
    return nsWin::Format(L"-b:v %dk -minrate %dk -maxrate %dk -bufsize %dk", kbps, kbps, kbps, bufferKbit);
}
