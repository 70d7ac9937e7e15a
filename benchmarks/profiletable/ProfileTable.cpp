// Makes one short show through output profiles of the shipped collection, each with the export
// dialog's defaults, as the program does after the export dialog: a title with long words, a
// picture, a portrait clip with a tone, music under it all. benchmarks/profile-table.sh makes the
// media, runs this and reads every video back.
//
//   profile_table.exe MEDIA-FOLDER OUTPUT-FOLDER [PROFILE-ID ...]
//
// MEDIA-FOLDER holds picture.png, portrait.mp4 and music.mp3. Without ids, every shipped profile.
// Prints one line a profile: "made=ID<TAB>FILE<TAB>WIDTH<TAB>HEIGHT<TAB>FPS<TAB>SAMPLE-RATE<TAB>
// AUDIO-KBPS<TAB>CHANNELS<TAB>RESULT<TAB>TEXT".
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "benchmarks/BenchFinishSink.h"
#include "common/GdiplusSession.h"
#include "common/Handle.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "engine/production/CreateVideoDispat.h"
#include "engine/profiles/ConvertProfileStore.h"
#include "engine/records/TitleProfile.h"
#include "interfaces/FileReader.h"
#include "interfaces/MorviModule.h"
#include "modules/Framegrab/FrameCapture.h"
#include "modules/Mediamorph/CommandLineBuilder.h"
#include "shell/views/export/ExportCodecInfo.h"

namespace {

// The store as the program reads it: the encoded Profile.xml of the program folder through Filedeck.
CConvertProfileStore* LoadShippedProfiles(nsWin::CLibrary& filedeck)
{
    if (!filedeck.Load((GetModuleFolder() + L"Filedeck.dll").c_str()))
        return nullptr;
    const auto create = filedeck.Proc<CreateAppModuleFunction>(MAKEINTRESOURCEA(1));
    IMorviAppModule* module = create ? create() : nullptr;
    void* reader = nullptr;
    if (!module || module->QueryInterface(IID_IFileReader, &reader) != S_OK || !reader) {
        if (module)
            module->Release();
        return nullptr;
    }
    SetProfileFileReader(static_cast<IFileReader*>(reader));
    CConvertProfileStore* store = GetConvertProfileStore();
    SetProfileFileReader(nullptr);
    module->Release();
    return store;
}

// "Sunset Ride" with the user's own words: a main line at size 80 and a subtitle that, where the
// template puts it, would run past the right edge.
std::unique_ptr<SC_Title_Profile> MakeTitle()
{
    auto title = std::make_unique<SC_Title_Profile>();
    title->id = 3;
    title->width = 1280;
    title->height = 720;
    title->totalTimeMs = 2000;
    SC_Title_Text main;
    main.content = L"Endless Summer Holidays";
    main.font = L"DejaVu Sans,80,1";
    main.color = RGB(255, 240, 220);
    main.style = 6;
    main.location = RECT{120, 170, 820, 260};
    main.start = 0;
    main.stop = 800;
    main.end = 2000;
    SC_Title_Text sub = main;
    sub.content = L"Gr\u00fc\u00dfe aus Meran, Juli 2026";
    sub.font = L"DejaVu Serif,32,0";
    sub.style = 7;
    sub.location = RECT{700, 270, 1100, 320};
    sub.start = 400;
    title->texts = {main, sub};
    return title;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: profile_table.exe MEDIA-FOLDER OUTPUT-FOLDER [PROFILE-ID ...]\n");
        return 2;
    }
    const std::wstring media = nsWin::WithTrailingBackslash(argv[1]);
    const std::wstring output = nsWin::WithTrailingBackslash(argv[2]);
    const nsWin::CGdiplusSession gdiplus;
    nsWin::CLibrary filedeck;
    CConvertProfileStore* store = LoadShippedProfiles(filedeck);
    if (!gdiplus.IsStarted() || !store) {
        std::fprintf(stderr, "GDI+ or the shipped profiles are missing\n");
        return 1;
    }
    std::vector<uint32_t> ids;
    for (int i = 3; i < argc; ++i)
        ids.push_back(static_cast<uint32_t>(std::wcstoul(argv[i], nullptr, 10)));
    if (ids.empty())
        for (const auto& [id, profile] : store->Profiles())
            ids.push_back(id);

    const auto title = MakeTitle();
    SC_Slide_Item titleSlide = MakeSlideItem(SlideTypeTitle, L"", 0, 10);
    titleSlide.titleProfile = title.get();
    const std::vector<SC_Slide_Item> slides = {
        titleSlide,
        MakeSlideItem(SlideTypePicture, media + L"picture.png", 2000, 0),
        MakeSlideItem(SlideTypeVideo, media + L"portrait.mp4", 0, 0),
    };
    const std::vector<std::wstring> music = {media + L"music.mp3"};

    CFrameCapture capture(GetModuleFolder() + L"encoder\\ffmpeg");
    CCommandLineBuilder builder;
    int failures = 0;
    for (uint32_t id : ids) {
        const CConvertProfile* profile = store->FindProfile(id);
        if (!profile) {
            std::printf("made=%u\t\t0\t0\t0\t0\t0\t0\t1\tno such profile\n", id);
            ++failures;
            continue;
        }
        SCodecInfo codec;
        nsExport::FillCodecInfo(nsExport::ReadExportProfile(*profile),
                                nsExport::DefaultSelection(*profile, output, L"Profile " + std::to_wstring(id), 0),
                                codec);
        nsBench::CFinishSink sink;
        CCreateVideoDispat dispatcher;
        dispatcher.SetFrameCapture(&capture);
        dispatcher.SetCommandLineBuilder(&builder);
        dispatcher.SetOpenFolderOnFinish(false);
        dispatcher.Start(slides, codec, music, &sink);
        if (dispatcher.StartBuildThread())
            dispatcher.WaitForEnd();
        const std::wstring made = ProducedOutputPath(codec);
        std::printf("made=%u\t%s\t%d\t%d\t%.3f\t%d\t%d\t%d\t%d\t%s\n", id, nsWin::WideToUtf8(made).c_str(), codec.width,
                    codec.height, static_cast<double>(codec.frameRate), codec.sampleRate,
                    static_cast<int>(codec.audioBitrate), codec.channels, sink.Code(),
                    nsWin::WideToUtf8(sink.Text()).c_str());
        std::fflush(stdout);
        if (sink.Code() != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
