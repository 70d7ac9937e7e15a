// The media-conversion module's interface: the encoder command of a final conversion.
#pragma once

#include <unknwn.h>

struct SCodecInfo;

// {66BD3886-2DD5-493C-9E36-52CA751C64F0}
inline constexpr GUID IID_ICommandLineBuilder = {
    0x66BD3886, 0x2DD5, 0x493C, {0x9E, 0x36, 0x52, 0xCA, 0x75, 0x1C, 0x64, 0xF0}};

// Longest command the builder writes, terminator included.
inline constexpr int kCommandLineCapacity = 32768;

struct ICommandLineBuilder : IUnknown {
    // Writes into `result` (of `capacity` units) one complete "encoder\ffmpeg" command that converts
    // `input` into the format of `codec` and writes `output`. `mode` is 2 for a production's final encode.
    virtual HRESULT STDMETHODCALLTYPE BuildCommandLine(wchar_t* result, int capacity, const wchar_t* input,
                                                       const SCodecInfo* codec, const wchar_t* output, int mode) = 0;
};
