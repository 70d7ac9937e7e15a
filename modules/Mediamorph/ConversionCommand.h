// The final conversion's encoder command, built from an export's codec settings.
#pragma once

#include <string>

struct SCodecInfo;

// A complete "encoder\ffmpeg" command converting `input` into `output` in the format of `codec`;
// empty when the settings name a codec or container that cannot be made safely.
std::wstring BuildConversionCommand(const std::wstring& input, const SCodecInfo& codec, const std::wstring& output);
