// Command lines of every encoder step of a production run.
#include "engine/production/EncoderCommands.h"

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

// A clip keeps its shape in the frame as a picture does: fitted inside and padded with black.
std::wstring FitIntoFrameFilter(int width, int height)
{
    return L"-vf \"" + FitIntoFrameFilterChain(width, height) + L"\"";
}

} // namespace

std::wstring BuildVideoClipCommand(const std::wstring& source, const std::wstring& options, int width, int height,
                                   const std::wstring& output, const SClipSound& sound)
{
    // The join copies streams as they are: a clip whose sound is shorter, longer or missing would
    // shift the sound of every later clip. So the sound is made exactly as long as the picture.
    const std::wstring length = sound.lengthMs > 0 ? L"-t " + SecondsText(sound.lengthMs) : L"-shortest";
    const std::wstring fit = FitIntoFrameFilter(width, height);
    if (!sound.silence.empty())
        return Format(L"encoder\\ffmpeg -y -i \"%ls\" -stream_loop -1 -i \"%ls\" -map 0:v:0 -map 1:a:0 "
                      L"-vcodec libx264 %ls %ls %ls -r 29.97 -strict experimental %ls -acodec aac -ab 128k -ac 2 "
                      L"-ar 44100 \"%ls\"",
                      source.c_str(), sound.silence.c_str(), options.c_str(), fit.c_str(), kOneRange, length.c_str(),
                      output.c_str());
    // The picture is mapped: a source without one (a voice memo saved as .mp4) fails at once,
    // where the padded sound alone would never end.
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -map 0:v:0 -map 0:a:0 -vcodec libx264 %ls %ls %ls -r 29.97 "
                  L"-strict experimental -af apad %ls -acodec aac -ab 128k -ac 2 -ar 44100 \"%ls\"",
                  source.c_str(), options.c_str(), fit.c_str(), kOneRange, length.c_str(), output.c_str());
}

std::wstring BuildPictureClipCommand(const std::wstring& picture, const std::wstring& silence, int width, int height,
                                     const std::wstring& options, int durationMs, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -loop 1  -f image2 -i \"%ls\" -i \"%ls\"  -c:v libx264 -r 29.97 -s %dx%d %ls "
                  L"%ls -t %d \"%ls\"",
                  picture.c_str(), silence.c_str(), width, height, options.c_str(), kOneRange, durationMs / 1000,
                  output.c_str());
}

std::wstring BuildTransitionClipCommand(const std::wstring& frameFolder, const std::wstring& silence, int width,
                                        int height, const std::wstring& options, int lengthMs,
                                        const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -f image2 -i \"%ls\\img%%03d.jpg\" -i \"%ls\" -c:v libx264 -s %dx%d %ls %ls "
                  L"-t %ls \"%ls\"",
                  frameFolder.c_str(), silence.c_str(), width, height, options.c_str(), kOneRange,
                  SecondsText(lengthMs).c_str(), output.c_str());
}

std::wstring BuildTitleClipCommand(const std::wstring& frameFolder, const std::wstring& silence, int width, int height,
                                   const std::wstring& options, int totalTimeMs, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -f image2 -i \"%ls\\img%%04d.jpg\" -i \"%ls\" -c:v libx264 -s %dx%d %ls %ls "
                  L"-t %d \"%ls\"",
                  frameFolder.c_str(), silence.c_str(), width, height, options.c_str(), kOneRange,
                  totalTimeMs / 1000, output.c_str());
}

std::wstring BuildTsRemuxCommand(const std::wstring& input, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -c copy -bsf:v h264_mp4toannexb -f mpegts \"%ls\"", input.c_str(),
                  output.c_str());
}

std::wstring BuildMp3ConvertCommand(const std::wstring& input, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -acodec libmp3lame -ab 128k -ac 2 -ar 44100 \"%ls\"", input.c_str(),
                  output.c_str());
}

std::wstring BuildSoxCommand(const std::wstring& inputList, const std::wstring& output)
{
    return Format(L"encoder\\sox %ls \"%ls\"", inputList.c_str(), output.c_str());
}

std::wstring BuildJoinClipsCommand(const std::vector<std::wstring>& clips, const std::wstring& output)
{
    std::wstring command = L"encoder\\ffmpeg -y -i \"concat:";
    for (size_t i = 0; i < clips.size(); ++i) {
        if (i > 0)
            command += L'|';
        command += clips[i];
    }
    // The pictures are copied; the sound is laid out again by its timestamps. Each clip's sound
    // brings its encoder's priming and padding, which would otherwise play one after the other
    // and put every later clip's sound behind its picture.
    command += Format(L"\" -c:v copy -af aresample=async=1:min_hard_comp=0.005:first_pts=0 -acodec aac -ab 128k "
                      L"-ac 2 -ar 44100 \"%ls\"",
                      output.c_str());
    return command;
}

std::wstring BuildSplitPictureCommand(const std::wstring& input, const std::wstring& output)
{
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -vcodec copy -an \"%ls\"", input.c_str(), output.c_str());
}

std::wstring BuildSplitSoundCommand(const std::wstring& input, const std::wstring& output)
{
    // Plain samples: sox reads an MP3 without skipping its encoder delay, which would put the sound late.
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -acodec pcm_s16le -vn \"%ls\"", input.c_str(), output.c_str());
}

std::wstring BuildMixSoundCommand(const std::wstring& music, const std::wstring& sound, const std::wstring& output,
                                  int videoLengthMs)
{
    // Cut to the millisecond: whole seconds would leave the end of the video without sound.
    return Format(L"encoder\\sox -m \"%ls\" \"%ls\" \"%ls\" trim 0 %ls", music.c_str(), sound.c_str(), output.c_str(),
                  SecondsText(videoLengthMs).c_str());
}

std::wstring BuildCombineCommand(const std::wstring& picture, const std::wstring& sound, const std::wstring& output)
{
    // The picture keeps its start time (the mixed sound starts at 0 as the joined sound did), and
    // the plain mixed samples are encoded; no longer than the picture.
    return Format(L"encoder\\ffmpeg -y -copyts -i \"%ls\" -i \"%ls\" -map 0:0 -map 1:0 -vcodec copy -acodec aac "
                  L"-ab 128k -shortest \"%ls\"",
                  picture.c_str(), sound.c_str(), output.c_str());
}

std::wstring BuildBuiltInFinalCommand(const std::wstring& input, const std::wstring& options, int width, int height,
                                      float frameRate, const std::wstring& output, const SFinalSound& sound)
{
    // The joined clips have several rates (pictures 29.97, frame sequences 25): the output has the
    // profile's, or the pictures' when the profile names none.
    const double rate = frameRate > 0.0f ? static_cast<double>(frameRate) : 29.97;
    std::wstring audio;
    if (sound.kbps > 0)
        audio += Format(L" -b:a %dk", sound.kbps);
    if (sound.sampleRate > 0)
        audio += Format(L" -ar %d", sound.sampleRate);
    if (sound.channels > 0)
        audio += Format(L" -ac %d", sound.channels);
    return Format(L"encoder\\ffmpeg -y -i \"%ls\" -vcodec h264 %ls %ls -r %.3f -strict experimental "
                  L"-acodec aac%ls \"%ls\"",
                  input.c_str(), options.c_str(), FinalPictureOptions(width, height).c_str(), rate, audio.c_str(),
                  output.c_str());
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
