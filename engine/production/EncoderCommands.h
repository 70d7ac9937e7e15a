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

// A video slide's clip: its picture fitted into the frame at 29.97 frames/s as near-transparent
// JPEG frames, its sound (or the looped silence) as plain samples exactly as long, in Matroska.
std::wstring BuildVideoClipCommand(const std::wstring& source, int width, int height, const std::wstring& output,
                                   const SClipSound& sound = {});
// A music file as plain samples at the mix's rate and channels.
std::wstring BuildMusicConvertCommand(const std::wstring& input, const std::wstring& output);
// `inputList` is already made of quoted paths separated by blanks (QuotedPathList).
std::wstring BuildSoxCommand(const std::wstring& inputList, const std::wstring& output);

// A video clip's sound in the show: the clip file and where it starts, in samples at 44100 Hz.
struct SClipSoundAt {
    std::wstring clip;
    long long startSample = 0;
};
// The show's frames and clips as one input: the concat list (see ShowTimeline.h), put later by 0.3
// of an output frame of `outputFrameRate` (0: the built-in 29.97).
std::wstring ShowVideoInput(const std::wstring& list, double outputFrameRate);
// The whole sound of the show as the filter output "[a]": silence of `lengthSamples`, each clip's
// sound at its place and the music (when given, looped; music and clips then half each, as a
// two-track mix gives them). `firstInput`: the encoder's number of the first input it adds.
std::wstring ShowSoundInput(const std::wstring& music, const std::vector<SClipSoundAt>& sounds, long long lengthSamples,
                            int firstInput);
// The join for the conversion module's formats: the frames copied as they are, the sound as plain samples.
std::wstring BuildJoinCommand(const std::wstring& list, const std::wstring& music,
                              const std::vector<SClipSoundAt>& sounds, long long lengthSamples, double outputFrameRate,
                              const std::wstring& output);
// The sound the export asks of the built-in MP4; 0 leaves a value to the encoder.
struct SFinalSound {
    int kbps = 0;
    int sampleRate = 0;
    int channels = 0;
};
// The built-in MP4, made as two encodes side by side and put together: the picture with the
// final settings from `input` (encoder input arguments), `frameRate` the profile's (0: none), made
// for the output size (FinalPictureOptions; the run's frames are drawn at DrawnFrameSize of it)...
std::wstring BuildBuiltInVideoCommand(const std::wstring& input, const std::wstring& options, int width, int height,
                                      float frameRate, const std::wstring& output,
                                      const std::wstring& part = std::wstring());
// The output frames one part of the picture makes (for `part` above): the first `frames` of them,
// or those from `firstFrame` on (the second part starts its output there).
std::wstring FirstOutputFrames(long long frames);
std::wstring OutputFramesFrom(long long firstFrame, float frameRate);
// ... the sound from the filter output "[a]" of `input` (ShowSoundInput) as AAC, as the export asks ...
std::wstring BuildBuiltInSoundCommand(const std::wstring& input, const std::wstring& output,
                                      const SFinalSound& sound = {});
// ... and both copied into the output.
std::wstring BuildMuxCommand(const std::wstring& video, const std::wstring& sound, const std::wstring& output);
// The same for a picture made in parts: `parts` is the concat list of the parts in order.
std::wstring BuildPartsMuxCommand(const std::wstring& parts, const std::wstring& sound, const std::wstring& output);

// Each path in double quotes, separated by one blank.
std::wstring QuotedPathList(const std::vector<std::wstring>& paths);

// The x264 options of every clip of a run, by the export quality.
std::wstring EncoderOptionsForQuality(int quality);
// The built-in final encode's options: the quality's preset at the chosen video bit rate in
// kbit/s, or the quality's options alone when no rate is chosen (0).
std::wstring FinalEncoderOptions(int quality, int videoBitrateKbps);
