// Command lines of every encoder step of a production run.
#include "engine/production/EncoderCommands.h"

#include <cmath>

#include "common/Format.h"
#include "engine/console/EncoderFitFilter.h"
#include "engine/console/OutputPicture.h"
#include "engine/console/VideoRateControl.h"

using nsWin::Format;

std::wstring SecondsText(int ms)
{
    if (ms < 0)
        ms = 0;
    return ms % 1000 == 0 ? Format(L"%d", ms / 1000) : Format(L"%d.%03d", ms / 1000, ms % 1000);
}

namespace {

// Every clip in one colour range: the joined stream can say only one. The pictures' and frames'
// JPEGs are full range, so the clips made of them are encoded as they are; a camera's clip is
// brought to full range in its scaling pass.
const wchar_t kOneRange[] = L"-pix_fmt yuvj420p -color_range pc";

// A camera clip's frames pass through JPEG once, at a quality that leaves them as they were to the eye
// (the clip itself is lossy already); lossless frames would be several times larger.
const wchar_t kClipFrameQuality[] = L"-q:v 2";

} // namespace

std::wstring BuildVideoClipCommand(const std::wstring& source, int width, int height, const std::wstring& output,
                                   const SClipSound& sound)
{
    // The join takes each clip for as long as its picture lasts and lays its sound there: so the
    // sound is made exactly as long as the picture, and a picture that ends early holds its last frame.
    const bool known = sound.lengthMs > 0;
    const std::wstring length = known ? L"-t " + SecondsText(sound.lengthMs) : L"-shortest";
    const std::wstring fit =
        L"-vf \"" + FitIntoFrameFilterChain(width, height) + (known ? L",tpad=stop=-1:stop_mode=clone" : L"") + L"\"";
    // The picture is mapped: a source without one (a voice memo saved as .mp4) fails at once,
    // where the padded sound alone would never end.
    const std::wstring inputs = sound.silence.empty()
                                    ? Format(L"-i \"%ls\" -map 0:v:0 -map 0:a:0", source.c_str())
                                    : Format(L"-i \"%ls\" -stream_loop -1 -i \"%ls\" -map 0:v:0 -map 1:a:0",
                                             source.c_str(), sound.silence.c_str());
    return Format(L"encoder\\ffmpeg -y %ls %ls -r 29.97 -c:v mjpeg %ls %ls %ls%ls -c:a pcm_s16le -ar 44100 -ac 2 "
                  L"\"%ls\"",
                  inputs.c_str(), fit.c_str(), kClipFrameQuality, kOneRange, sound.silence.empty() ? L"-af apad " : L"",
                  length.c_str(), output.c_str());
}

std::wstring BuildMusicConvertCommand(const std::wstring& input, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -vn -acodec pcm_s16le -ac 2 -ar 44100 \"%ls\"", input.c_str(),
                  output.c_str());
}

std::wstring BuildSoxCommand(const std::wstring& inputList, const std::wstring& output)
{
    return Format(L"encoder\\sox %ls \"%ls\"", inputList.c_str(), output.c_str());
}

std::wstring ShowVideoInput(const std::wstring& list, double outputFrameRate)
{
    // The list names its files relative to itself, with options of its own (-safe 0 allows those).
    // A picture file comes with the length of one millisecond, so the final encode, which repeats
    // frames to its frame rate, would start the next file up to 0.6 of a frame early: the pictures
    // come 0.3 of an output frame later, so each file starts at the output frame of its time and a
    // clip's last frame still takes one frame.
    const double rate = outputFrameRate > 0.0 ? outputFrameRate : 29.97;
    return Format(L"-itsoffset %.3f -f concat -safe 0 -i \"%ls\"", 0.3 / rate, list.c_str());
}

std::wstring ShowSoundInput(const std::wstring& music, const std::vector<SClipSoundAt>& sounds, long long lengthSamples,
                            int firstInput)
{
    std::wstring inputs;
    const bool withMusic = !music.empty();
    if (withMusic)
        inputs += Format(L"-stream_loop -1 -i \"%ls\" ", music.c_str());
    for (const SClipSoundAt& sound : sounds)
        inputs += Format(L"-i \"%ls\" ", sound.clip.c_str());
    // Silence of the show's length carries the mix: every other input ends sooner or is cut with it.
    // With music, music and clips are half each, as a plain two-track mix gives them.
    const wchar_t* half = withMusic ? L",volume=0.5" : L"";
    std::wstring graph = Format(L"anullsrc=r=44100:cl=stereo,atrim=end_sample=%lld[s]", lengthSamples);
    std::wstring mixed = L"[s]";
    int count = 1;
    if (withMusic) {
        graph += Format(L";[%d:a]volume=0.5[m]", firstInput);
        mixed += L"[m]";
        ++count;
    }
    for (size_t k = 0; k < sounds.size(); ++k) {
        const int input = static_cast<int>(k) + firstInput + (withMusic ? 1 : 0);
        graph += Format(L";[%d:a]adelay=delays=%lldS:all=1%ls[c%d]", input, sounds[k].startSample, half,
                        static_cast<int>(k));
        mixed += Format(L"[c%d]", static_cast<int>(k));
        ++count;
    }
    graph += count > 1 ? Format(L";%lsamix=inputs=%d:duration=first:normalize=0[a]", mixed.c_str(), count)
                       : std::wstring(L";[s]anull[a]");
    return inputs + Format(L"-filter_complex \"%ls\"", graph.c_str());
}

std::wstring BuildJoinCommand(const std::wstring& list, const std::wstring& music,
                              const std::vector<SClipSoundAt>& sounds, long long lengthSamples, double outputFrameRate,
                              const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y %ls %ls -map 0:v:0 -map \"[a]\" -c:v copy -c:a pcm_s16le -f matroska \"%ls\"",
                  ShowVideoInput(list, outputFrameRate).c_str(),
                  ShowSoundInput(music, sounds, lengthSamples, 1).c_str(), output.c_str());
}

namespace {

// The show's files have several rates (pictures 29.97, frame sequences 25, pictures held as one
// frame): the output has the profile's, or the pictures' when the profile names none.
double OutputRate(float frameRate)
{
    return frameRate > 0.0f ? static_cast<double>(frameRate) : 29.97;
}

} // namespace

std::wstring BuildBuiltInVideoCommand(const std::wstring& input, const std::wstring& options, int width, int height,
                                      float frameRate, const std::wstring& output, const std::wstring& part)
{
    return Format(L"encoder\\ffmpeg -y %ls -an -vcodec h264 %ls %ls -r %.3f%ls%ls \"%ls\"", input.c_str(),
                  options.c_str(), FinalPictureOptions(width, height).c_str(), OutputRate(frameRate),
                  part.empty() ? L"" : L" ", part.c_str(), output.c_str());
}

std::wstring FirstOutputFrames(long long frames)
{
    return Format(L"-frames:v %lld", frames);
}

std::wstring OutputFramesFrom(long long firstFrame, float frameRate)
{
    // The time of that frame at the rate as "-r" names it: the encoder counts its frames from there.
    const double rate = std::round(OutputRate(frameRate) * 1000.0) / 1000.0;
    return Format(L"-ss %.6f", static_cast<double>(firstFrame) / rate);
}

std::wstring BuildBuiltInSoundCommand(const std::wstring& input, const std::wstring& output, const SFinalSound& sound)
{
    std::wstring audio;
    if (sound.kbps > 0)
        audio += Format(L" -b:a %dk", sound.kbps);
    if (sound.sampleRate > 0)
        audio += Format(L" -ar %d", sound.sampleRate);
    if (sound.channels > 0)
        audio += Format(L" -ac %d", sound.channels);
    return Format(L"encoder\\ffmpeg -y %ls -map \"[a]\" -vn -strict experimental -acodec aac%ls -f mp4 \"%ls\"",
                  input.c_str(), audio.c_str(), output.c_str());
}

std::wstring BuildMuxCommand(const std::wstring& video, const std::wstring& sound, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -i \"%ls\" -map 0:v:0 -map 1:a:0 -c copy \"%ls\"", video.c_str(),
                  sound.c_str(), output.c_str());
}

std::wstring BuildPartsMuxCommand(const std::wstring& parts, const std::wstring& sound, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -f concat -safe 0 -i \"%ls\" -i \"%ls\" -map 0:v:0 -map 1:a:0 -c copy \"%ls\"",
                  parts.c_str(), sound.c_str(), output.c_str());
}

std::wstring QuotedPathList(const std::vector<std::wstring>& paths)
{
    std::wstring list;
    for (const std::wstring& path : paths) {
        if (!list.empty())
            list += L' ';
        list += L'"' + path + L'"';
    }
    return list;
}

std::wstring FinalEncoderOptions(int quality, int videoBitrateKbps)
{
    if (videoBitrateKbps <= 0)
        return EncoderOptionsForQuality(quality);
    // The chosen rate held over the whole video: a rate the encoder only aims at comes out far
    // lower for pictures that stand still, so the rate is constant and padded where needed.
    const wchar_t* preset = quality == 0 || quality == 1 ? L"ultrafast" : L"veryslow";
    return Format(L"-preset %ls %ls -x264-params nal-hrd=cbr", preset,
                  ConstantVideoRateArguments(videoBitrateKbps, videoBitrateKbps).c_str());
}

std::wstring EncoderOptionsForQuality(int quality)
{
    switch (quality) {
    case 0:
        return L"-preset ultrafast -qp 30";
    case 1:
        return L"-preset ultrafast -qp 23";
    default:
        return L"-preset veryslow -qp 22";
    }
}
