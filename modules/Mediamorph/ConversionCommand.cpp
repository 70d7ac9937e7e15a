// The final conversion's encoder command. Profile values end up on a command line, so only known
// names, or plain names of letters, digits, '_' and '-', are accepted.
#include "modules/Mediamorph/ConversionCommand.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

#include "common/Format.h"
#include "common/Path.h"
#include "engine/console/OutputPicture.h"
#include "engine/console/VideoRateControl.h"
#include "interfaces/CodecInfo.h"

using nsWin::Format;

namespace {

// The video rate buffer of a DVD (224 KiB).
constexpr int kDvdRateBufferKbit = 1835;

struct NameMapping {
    const wchar_t* profileName;
    const wchar_t* encoderArguments;
};

// Profile codec names and what the encoder is told for them.
constexpr NameMapping kVideoCodecs[] = {
    {L"h264", L"-c:v libx264"},
    {L"x264", L"-c:v libx264"},
    {L"libx264", L"-c:v libx264"},
    {L"hevc", L"-c:v libx265"},
    {L"mpeg4", L"-c:v mpeg4"},
    {L"xvid", L"-c:v mpeg4 -vtag XVID"},
    {L"divx", L"-c:v mpeg4 -vtag DIVX"},
    {L"msmpeg4", L"-c:v msmpeg4"},
    {L"wmv1", L"-c:v wmv1"},
    {L"wmv2", L"-c:v wmv2"},
    {L"mpeg1video", L"-c:v mpeg1video"},
    {L"mpeg2video", L"-c:v mpeg2video"},
    {L"flv", L"-c:v flv"},
    {L"h263", L"-c:v h263"},
    {L"vp8", L"-c:v libvpx"},
    {L"vp9", L"-c:v libvpx-vp9 -row-mt 1 -deadline realtime -cpu-used 8"},
    {L"theora", L"-c:v libtheora"},
    {L"mjpeg", L"-c:v mjpeg"},
};

constexpr NameMapping kAudioCodecs[] = {
    {L"aac", L"-c:a aac"},
    {L"mp3", L"-c:a libmp3lame"},
    {L"libmp3lame", L"-c:a libmp3lame"},
    {L"mp2", L"-c:a mp2"},
    {L"ac3", L"-c:a ac3"},
    {L"wmav1", L"-c:a wmav1"},
    {L"wmav2", L"-c:a wmav2"},
    {L"vorbis", L"-c:a libvorbis"},
    {L"libvorbis", L"-c:a libvorbis"},
    {L"opus", L"-c:a libopus"},
    {L"libopus", L"-c:a libopus"},
    {L"amr_nb", L"-c:a libopencore_amrnb"},
    {L"amrnb", L"-c:a libopencore_amrnb"},
    {L"pcm_s16le", L"-c:a pcm_s16le"},
    {L"flac", L"-c:a flac"},
};

// Container names by file extension.
constexpr NameMapping kContainers[] = {
    {L"mp4", L"mp4"},     {L"m4v", L"mp4"},      {L"mov", L"mov"},   {L"avi", L"avi"}, {L"wmv", L"asf"},
    {L"asf", L"asf"},     {L"mkv", L"matroska"}, {L"webm", L"webm"}, {L"flv", L"flv"}, {L"3gp", L"3gp"},
    {L"3g2", L"3g2"},     {L"mpg", L"dvd"},      {L"mpeg", L"mpeg"}, {L"vob", L"dvd"}, {L"ts", L"mpegts"},
    {L"m2ts", L"mpegts"}, {L"ogv", L"ogg"},      {L"mp3", L"mp3"},
};

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

bool IsPlainName(std::wstring_view name)
{
    if (name.empty() || name.size() > 15)
        return false;
    for (wchar_t c : name)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
              c == L'-'))
            return false;
    return name.front() != L'-';
}

template <size_t N>
const wchar_t* Lookup(const NameMapping (&table)[N], std::wstring_view name)
{
    for (const NameMapping& row : table)
        if (EqualsIgnoringCase(row.profileName, name))
            return row.encoderArguments;
    return nullptr;
}

// The encoder arguments for a codec: a known name, or an unknown plain name passed as the encoder.
std::wstring CodecArguments(const NameMapping* table, size_t count, const wchar_t* option, std::wstring_view name)
{
    for (size_t i = 0; i < count; ++i)
        if (EqualsIgnoringCase(table[i].profileName, name))
            return table[i].encoderArguments;
    if (!IsPlainName(name))
        return std::wstring();
    return Format(L"%ls %ls", option, std::wstring(name).c_str());
}

bool IsX264(std::wstring_view videoCodec)
{
    return EqualsIgnoringCase(videoCodec, L"h264") || EqualsIgnoringCase(videoCodec, L"x264") ||
           EqualsIgnoringCase(videoCodec, L"libx264");
}

std::wstring QualityArguments(std::wstring_view videoCodec, int quality)
{
    if (!IsX264(videoCodec))
        return std::wstring();
    switch (quality) {
    case 0:
        return L" -preset veryfast";
    case 1:
        return L" -preset medium";
    default:
        return L" -preset slow";
    }
}

// The quality list's constant quality, for encoders that cannot hold a rate: libvpx's CRF
// (with no rate beside it) or the quantiser of the others, from quick to best.
std::wstring ConstantQualityArguments(std::wstring_view videoCodec, int quality)
{
    const int step = quality <= 0 ? 0 : quality == 1 ? 1 : 2;
    if (EqualsIgnoringCase(videoCodec, L"vp8") || EqualsIgnoringCase(videoCodec, L"vp9")) {
        constexpr int kCrf[] = {40, 33, 28};
        return Format(L" -crf %d -b:v 0", kCrf[step]);
    }
    constexpr int kQuantiser[] = {8, 5, 3};
    return Format(L" -q:v %d", kQuantiser[step]);
}

std::wstring VideoRateArguments(std::wstring_view videoCodec, int kbps, int quality)
{
    switch (VideoRateControlOf(videoCodec)) {
    case EVideoRateControl::QualityList:
        return ConstantQualityArguments(videoCodec, quality);
    case EVideoRateControl::ConstantRate: {
        if (kbps <= 0)
            return std::wstring();
        // MPEG-1 and -2 keep the DVD's rate buffer, which players are built for.
        const bool mpeg12 =
            EqualsIgnoringCase(videoCodec, L"mpeg1video") || EqualsIgnoringCase(videoCodec, L"mpeg2video");
        const int buffer = mpeg12 ? std::min(kbps, kDvdRateBufferKbit) : kbps;
        return L" " + ConstantVideoRateArguments(kbps, buffer) +
               (IsX264(videoCodec) ? L" -x264-params nal-hrd=cbr" : L"");
    }
    case EVideoRateControl::Aim:
        break;
    }
    return kbps > 0 ? Format(L" -b:v %dk", kbps) : std::wstring();
}

// The audio bit rate: Vorbis and Opus aim at it only on average and spend far less on quiet
// sound, so they are held to it as the other encoders hold it.
std::wstring AudioRateArguments(std::wstring_view audioCodec, int kbps)
{
    if (EqualsIgnoringCase(audioCodec, L"vorbis") || EqualsIgnoringCase(audioCodec, L"libvorbis"))
        return Format(L" -b:a %dk -minrate:a %dk -maxrate:a %dk", kbps, kbps, kbps);
    if (EqualsIgnoringCase(audioCodec, L"opus") || EqualsIgnoringCase(audioCodec, L"libopus"))
        return Format(L" -b:a %dk -vbr off", kbps);
    return Format(L" -b:a %dk", kbps);
}

} // namespace

std::wstring BuildConversionCommand(const std::wstring& input, const SCodecInfo& codec, const std::wstring& output)
{
    const std::wstring videoCodec(codec.videoCodec, wcsnlen(codec.videoCodec, 16));
    const std::wstring audioCodec(codec.audioCodec, wcsnlen(codec.audioCodec, 16));
    std::wstring extension(codec.extension, wcsnlen(codec.extension, 8));
    if (extension.empty())
        extension = nsWin::ExtensionOf(output);

    const wchar_t* container = Lookup(kContainers, extension);
    if (!container || input.empty() || output.empty())
        return std::wstring();

    std::wstring command = Format(L"encoder\\ffmpeg -y -i \"%ls\" -f %ls", input.c_str(), container);
    if (!videoCodec.empty()) {
        const std::wstring video = CodecArguments(kVideoCodecs, std::size(kVideoCodecs), L"-c:v", videoCodec);
        if (video.empty())
            return std::wstring();
        command += L" " + video + QualityArguments(videoCodec, codec.quality) +
                   VideoRateArguments(videoCodec, codec.videoBitrate, codec.quality);
        if (codec.frameRate > 0.0f)
            // Every frame at the rate, whatever the container: the production's input holds a
            // still picture once for as long as it shows.
            command += Format(L" -r %.3f -vsync cfr", static_cast<double>(codec.frameRate));
        // Limited range with the size's matrix and its tags, DVD sizes at their display aspect.
        if (codec.width > 0 && codec.height > 0)
            command += L" " + FinalPictureOptions(codec.width & ~1, codec.height & ~1, CodecSaysMatrix(videoCodec)) +
                       Format(L" -s %dx%d", codec.width & ~1, codec.height & ~1);
        // The production's pictures are RGB: the scaler's quick conversion to YUV is 4 or 5 levels off.
        command += L" -sws_flags bicubic+accurate_rnd+full_chroma_int";
    } else {
        command += L" -vn";
    }
    if (!audioCodec.empty()) {
        const std::wstring audio = CodecArguments(kAudioCodecs, std::size(kAudioCodecs), L"-c:a", audioCodec);
        if (audio.empty())
            return std::wstring();
        command += L" " + audio;
        if (codec.audioBitrate > 0.0f)
            command += AudioRateArguments(audioCodec, static_cast<int>(codec.audioBitrate));
        if (codec.sampleRate > 0)
            command += Format(L" -ar %d", codec.sampleRate);
        if (codec.channels > 0)
            command += Format(L" -ac %d", codec.channels);
    } else {
        command += L" -an";
    }
    command += Format(L" \"%ls\"", output.c_str());
    return command;
}
