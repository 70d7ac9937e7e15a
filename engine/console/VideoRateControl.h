// How an encoder keeps to the video bit rate of an export, shared by the conversion module, which
// writes the encoder's options, and the export dialog, which tells the user what the rate does.
#pragma once

#include <string>
#include <string_view>

enum class EVideoRateControl {
    // The encoder pads to a constant rate: the video has the chosen rate, stills included.
    ConstantRate,
    // The encoder cannot pad, so still pictures would come out far below any rate: the quality
    // list sets a constant quality instead and the chosen rate is not used.
    QualityList,
    // Neither: the rate is passed on as the encoder's aim.
    Aim,
};

// By a profile's video codec name (case ignored).
EVideoRateControl VideoRateControlOf(std::wstring_view profileVideoCodec);

// "-b:v K -minrate K -maxrate K -bufsize B": a constant rate of `kbps` kbit/s with a rate buffer
// of `bufferKbit` kbit.
std::wstring ConstantVideoRateArguments(int kbps, int bufferKbit);
