// Command lines of every encoder step of a production run. Paths are full paths; each is quoted.
#pragma once

#include <string>
#include <vector>

// The sound of a video clip: the source's own, padded or cut to the picture's length, or the
// silence track (looped) when the source has none.
struct SClipSound {
    std::wstring silence; // empty: the source has sound of its own
    int lengthMs = 0;     // the source picture's length; 0 when unknown (the shorter stream ends the clip)
};

// Milliseconds as encoder seconds: "4" or "4.020".
std::wstring SecondsText(int ms);

std::wstring BuildVideoClipCommand(const std::wstring& source, const std::wstring& options, int width, int height,
                                   const std::wstring& output, const SClipSound& sound = {});
std::wstring BuildPictureClipCommand(const std::wstring& picture, const std::wstring& silence, int width, int height,
                                     const std::wstring& options, int durationMs, const std::wstring& output);
// `lengthMs`: what the written frames last (40 ms each), so the silence is cut with them.
std::wstring BuildTransitionClipCommand(const std::wstring& frameFolder, const std::wstring& silence, int width,
                                        int height, const std::wstring& options, int lengthMs,
                                        const std::wstring& output);
std::wstring BuildTitleClipCommand(const std::wstring& frameFolder, const std::wstring& silence, int width, int height,
                                   const std::wstring& options, int totalTimeMs, const std::wstring& output);
std::wstring BuildTsRemuxCommand(const std::wstring& input, const std::wstring& output);
std::wstring BuildMp3ConvertCommand(const std::wstring& input, const std::wstring& output);
// `inputList` is already made of quoted paths separated by blanks (QuotedPathList).
std::wstring BuildSoxCommand(const std::wstring& inputList, const std::wstring& output);
std::wstring BuildJoinClipsCommand(const std::vector<std::wstring>& clips, const std::wstring& output);
std::wstring BuildSplitPictureCommand(const std::wstring& input, const std::wstring& output);
std::wstring BuildSplitSoundCommand(const std::wstring& input, const std::wstring& output);
std::wstring BuildMixSoundCommand(const std::wstring& music, const std::wstring& sound, const std::wstring& output,
                                  int videoLengthMs);
std::wstring BuildCombineCommand(const std::wstring& picture, const std::wstring& sound, const std::wstring& output);
// The sound the export asks of the built-in final encode; 0 leaves a value to the encoder.
struct SFinalSound {
    int kbps = 0;
    int sampleRate = 0;
    int channels = 0;
};

// `frameRate`: the profile's; 0 when it names none. The picture is made for the output size
// (FinalPictureOptions); the run's frames are drawn at DrawnFrameSize of it.
std::wstring BuildBuiltInFinalCommand(const std::wstring& input, const std::wstring& options, int width, int height,
                                      float frameRate, const std::wstring& output, const SFinalSound& sound = {});

// Each path in double quotes, separated by one blank.
std::wstring QuotedPathList(const std::vector<std::wstring>& paths);

// The x264 options of every clip of a run, by the export quality.
std::wstring EncoderOptionsForQuality(int quality);
// The built-in final encode's options: the quality's preset at the chosen video bit rate in
// kbit/s, or the quality's options alone when no rate is chosen (0).
std::wstring FinalEncoderOptions(int quality, int videoBitrateKbps);
