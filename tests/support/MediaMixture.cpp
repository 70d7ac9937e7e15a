// The mixed media folder, made with the encoder at test time.
#include "tests/support/MediaMixture.h"

#include "tests/support/DamagedMedia.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace testsupport {

// Describes a folder of mixed media in a table and creates the files it names. MixedNames filters
// the table by kind, while MakeMixedMediaFolder has a step of its own for each file. The two are
// tied by the file names alone, so a new or renamed entry must be changed in both. The table is
// built on the first call and shared by reference afterwards.
const std::vector<SMixedFile>& MixedMediaFiles()
{
    static const std::vector<SMixedFile> files = {
        {L"Strand.jpg", EMixedKind::Picture, nullptr},
        {L"Wald.png", EMixedKind::Picture, nullptr},
        {L"Seilbahn.mp4", EMixedKind::Clip, nullptr},
        {L"Seilbahn kaputt.mp4", EMixedKind::Refused,
         L"the video cannot be read: it is damaged or in a format the encoder does not know"},
        {L"Dom.heic", EMixedKind::Refused, L"it is not a picture, video or music file the program can use"},
        {L"Abgeschnitten.jpg", EMixedKind::Refused, L"the picture is damaged or cut short"},
        {L"Lied.ogg", EMixedKind::Music, nullptr},
        {L"Lied.flac", EMixedKind::Music, nullptr},
        {L"Lied.wav", EMixedKind::Music, nullptr},
        {L"Lied.m4a", EMixedKind::Music, nullptr},
        {L"Lied.mp3", EMixedKind::Music, nullptr},
        // Digital silence is a song like any other: it comes in.
        {L"Stille.wav", EMixedKind::Music, nullptr},
    };
    return files;
}

std::vector<std::wstring> MixedNames(EMixedKind kind)
{
    std::vector<std::wstring> names;
    for (const SMixedFile& file : MixedMediaFiles())
        if (file.kind == kind)
            names.push_back(file.name);
    return names;
}

testing::AssertionResult MakeMixedMediaFolder(const std::wstring& folder)
{
    // The trailing blank matters, as each song appends its codec options directly.
    const std::wstring tone = L"-f lavfi -i sine=frequency=440:duration=2 ";
    // The files are made in this order and the first failure ends the work, leaving the earlier
    // files in the folder. The lambdas capture by reference, which holds because they all run
    // before this call returns.
    return FirstFailure({
        // Plain colours a look at the screen tells apart from the clip's test picture.
        [&] { return MakeMedia(L"-f lavfi -i color=c=0x2080FF:s=640x480 -frames:v 1", folder + L"Strand.jpg"); },
        [&] { return MakeMedia(L"-f lavfi -i color=c=0xFF8000:s=640x480 -frames:v 1", folder + L"Wald.png"); },
        [&] {
            // testsrc delivers RGB pictures; the pixel format makes the clip ordinary 4:2:0 video
            // instead of the 4:4:4 that libx264 would choose for them.
            return MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p",
                             folder + L"Seilbahn.mp4");
        },
        [&] {
            return MakeClipWithDamagedPicture(folder + L"Seilbahn kaputt.mp4")
                       ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << "no damaged clip";
        },
        [&] {
            // The length is given because the text starts with zero bytes and would otherwise end
            // up empty. The literal is split after \x18 since the f of ftyp is a hexadecimal digit
            // and would join the escape. 0x18 is 24, so this one box is the whole file.
            return WriteBytes(folder + L"Dom.heic", std::string("\0\0\0\x18"
                                                                "ftypheic\0\0\0\0mif1heic",
                                                                24))
                       ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << "no HEIC file";
        },
        [&] {
            const testing::AssertionResult made =
                MakeMedia(L"-f lavfi -i testsrc=size=640x480 -frames:v 1", folder + L"Abgeschnitten.jpg");
            // Returned as it is, so that the message says how the encoder run ended.
            if (!made)
                return made;
            const std::string bytes = ReadBytes(folder + L"Abgeschnitten.jpg");
            // Keeping the first half leaves the start of the JPEG intact while its picture data
            // breaks off.
            return WriteBytes(folder + L"Abgeschnitten.jpg", bytes.substr(0, bytes.size() / 2))
                       ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << "the photo was not cut";
        },
        [&] { return MakeMedia(tone + L"-c:a libvorbis", folder + L"Lied.ogg"); },
        [&] { return MakeMedia(tone + L"-c:a flac", folder + L"Lied.flac"); },
        [&] { return MakeMedia(tone + L"-c:a pcm_s16le", folder + L"Lied.wav"); },
        [&] { return MakeMedia(tone + L"-c:a aac", folder + L"Lied.m4a"); },
        [&] { return MakeMedia(tone + L"-c:a libmp3lame", folder + L"Lied.mp3"); },
        [&] {
            // anullsrc has no end of its own; -t 2 stops it after two seconds.
            return MakeMedia(L"-f lavfi -i anullsrc=r=44100:cl=stereo -t 2 -c:a pcm_s16le", folder + L"Stille.wav");
        },
    });
}

} // namespace testsupport
