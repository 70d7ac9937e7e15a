// A production from the export dialog as a user runs it, shared by the sessions.
#include "tests/shell/session/SessionProduction.h"

#include <map>

#include "common/Path.h"
#include "common/StringConv.h"
#include "tests/shell/session/SessionProfiles.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace sessiontest {

void ClickButtonCaption(HWND top, const wchar_t* caption)
{
    HWND button = FindByText(top, caption);
    if (!button) {
        std::wstring texts;
        for (const SWindowText& each : VisibleTexts(top))
            texts += each.text + L" | ";
        wchar_t title[128] = {};
        GetWindowTextW(top, title, 128);
        ADD_FAILURE() << "no " << nsWin::WideToUtf8(caption) << " in \"" << nsWin::WideToUtf8(title)
                      << "\" (visible: " << (IsWindowVisible(top) ? "yes" : "no") << "): " << nsWin::WideToUtf8(texts);
        SaveShot(GetDesktopWindow(), L"session-no-caption");
        return;
    }
    SetForegroundWindow(top);
    programtest::ClickAt(CentreOf(button));
}

std::map<std::string, std::string> ProbeEntries(const std::wstring& path, const wchar_t* entries)
{
    const testsupport::ProgramRun run = testsupport::RunFfprobe(
        std::wstring(L"-v error ") + entries + L" -of default=nw=1 " + testsupport::QuoteArgument(path));
    return testsupport::ReadProbeValues(run.output);
}

namespace {

// The host encoders a production of this test process started (their paths hold its temporary folder).
bool HostEncodersRunning()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::string token = nsWin::WideToUtf8(nsWin::FileNameOf(std::wstring(temp).substr(0, wcslen(temp) - 1)));
    return !testsupport::HostProcessIds("ffmpeg", token).empty() || !testsupport::HostProcessIds("sox", token).empty();
}

// "Devices": the popup over the device groups opens at the button; the arrow keys walk to the
// profile for a short run (another container than the one shown, the smallest frame) and Enter
// picks it. The profile the dialog then shows, or null.
const CConvertProfile* PickProfileInTheDialogsPopup(const programtest::CProgramRun& run, HWND main, HWND dialog,
                                                    const CConvertProfile& shown)
{
    int group = 0, item = 0;
    const CConvertProfile* wanted = ProfileForAShortRun(L"Device", shown, &group, &item);
    if (!wanted) {
        ADD_FAILURE() << "no device profile with another container than " << nsWin::WideToUtf8(shown.GetFormat());
        return nullptr;
    }
    ClickButtonCaption(dialog, L"Devices");
    HWND popup = WaitForWindowBesides(run, {main, dialog}, 0, 5000);
    if (!popup) {
        ADD_FAILURE() << "no profile popup at \"Devices\"";
        return nullptr;
    }
    Sleep(500);
    // The button's press preselects the first group: down to the wanted one, right into its cells.
    for (int i = 0; i < group; ++i)
        PressKey(VK_DOWN);
    for (int i = 0; i <= item; ++i)
        PressKey(VK_RIGHT);
    Sleep(300);
    SaveShot(popup, L"session-export-popup");
    PressKey(VK_RETURN);
    testsupport::WaitUntil([&] { return !(IsWindow(popup) && IsWindowVisible(popup)); }, testsupport::kPatientWaitMs,
                           50);
    EXPECT_FALSE(IsWindow(popup) && IsWindowVisible(popup)) << "Enter did not close the popup";
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Enter in the popup ended the export dialog";
    Sleep(500);
    const CConvertProfile* now = IsWindowVisible(dialog) ? ShownProfile(dialog) : nullptr;
    EXPECT_EQ(wanted, now) << "the dialog shows the picked profile "
                           << nsWin::WideToUtf8(wanted ? wanted->GetValue(L"name") : L"") << ", not "
                           << nsWin::WideToUtf8(now ? now->GetValue(L"name") : L"(none)");
    return now == wanted ? now : nullptr;
}

} // namespace

// "Create Video": for a run to the end a device profile picked in the dialog's popup; the file name
// and a new output folder typed, "Create"; the progress window runs and closes, and the video is
// what the profile says. Cancelled midway, the window closes, no encoder is left and no video is made.
void ProduceFromTheExportDialog(programtest::CProgramRun& run, HWND main, const std::wstring& folder,
                                const std::wstring& name, EProduction how, std::wstring* made,
                                std::wstring* pickedProfile)
{
    ClickButtonCaption(main, L"Create Video");
    HWND dialog = WaitForWindowBesides(run, {main}, 720, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1000);
    const CConvertProfile* profile = ShownProfile(dialog);
    if (profile && how == EProduction::ToTheEnd)
        profile = PickProfileInTheDialogsPopup(run, main, dialog, *profile);
    if (!profile) {
        SaveShot(dialog, L"session-export");
        std::wstring texts;
        for (const SWindowText& each : VisibleTexts(dialog))
            texts += each.className + L":" + each.text + L" | ";
        ADD_FAILURE() << "no shipped profile to produce with; the dialog shows " << nsWin::WideToUtf8(texts) << " "
                      << ProfileStoreProblem();
        PressKey(VK_ESCAPE);
        programtest::ClickAt(POINT{CentreOf(dialog).x + 330, CentreOf(dialog).y - 226}); // its close button
        return;
    }
    if (pickedProfile)
        *pickedProfile = profile->GetValue(L"name");
    const SProbedProfile expected = ProbedProfileOf(*profile);
    // The device page's two edits, name above folder.
    const std::vector<HWND> edits = VisibleEdits(dialog);
    ASSERT_EQ(2u, edits.size()) << "the device page's name and folder";
    SetWindowTextW(edits[0], name.c_str());
    SetWindowTextW(edits[1], folder.c_str());
    Sleep(300);
    SaveShot(dialog, how == EProduction::ToTheEnd ? L"session-export-picked" : L"session-export");
    ClickButtonCaption(dialog, L"Create");

    // The progress window comes, and goes when the video is made.
    HWND progress = WaitForWindowBesides(run, {main, dialog}, 0, 20000);
    ASSERT_NE(nullptr, progress) << "no progress window";
    // A short show is made in a few seconds: the cancel comes as soon as the window is up.
    Sleep(500);
    SaveShot(progress, L"session-progress");
    if (how == EProduction::CancelledMidway) {
        ASSERT_TRUE(IsWindowVisible(progress)) << "the production ended before it could be cancelled";
        ClickButtonCaption(progress, L"Cancel");
        // The end of a cancelled run is reported in a message box; the user answers it.
        for (int i = 0; i < 120 && IsWindowVisible(progress); ++i) {
            Sleep(250);
            for (HWND window : run.TopLevelWindows()) {
                wchar_t className[32] = {};
                GetClassNameW(window, className, 32);
                if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 && window != progress &&
                    window != dialog && window != main) {
                    SaveShot(window, L"session-cancelled");
                    PostMessageW(window, WM_COMMAND, IDOK, 0);
                }
            }
        }
        ASSERT_FALSE(IsWindowVisible(progress)) << "the progress window stayed after the cancel";
        bool encoders = true;
        for (int i = 0; i < 40 && encoders; ++i) {
            encoders = HostEncodersRunning();
            if (encoders)
                Sleep(250);
        }
        EXPECT_FALSE(encoders) << "a host encoder outlived the cancel";
        EXPECT_FALSE(testsupport::FileExists(folder + L"\\" + name + L"." + expected.extension));
        return;
    }
    testsupport::WaitUntil([&] { return !IsWindowVisible(progress); }, 600000, 500);
    ASSERT_FALSE(IsWindowVisible(progress)) << "the progress window stayed";
    EXPECT_TRUE(CloseFolderWindow(folder));

    const std::wstring video = folder + L"\\" + name + L"." + expected.extension;
    ASSERT_TRUE(testsupport::FileExists(video)) << testing::PrintToString(video);
    if (made)
        *made = video;
    const auto format = ProbeEntries(video, L"-show_entries format=format_name");
    const std::string formatName = format.count("format_name") ? format.at("format_name") : "";
    EXPECT_NE(std::string::npos, ("," + formatName + ",").find("," + expected.container + ","))
        << formatName << " for " << expected.container;
    const auto picture = ProbeEntries(video, L"-select_streams v:0 -show_entries stream=codec_name,width,height");
    EXPECT_EQ(expected.videoCodec, picture.count("codec_name") ? picture.at("codec_name") : "");
    EXPECT_EQ(std::to_string(expected.width), picture.count("width") ? picture.at("width") : "");
    EXPECT_EQ(std::to_string(expected.height), picture.count("height") ? picture.at("height") : "");
    const auto sound = ProbeEntries(video, L"-select_streams a:0 -show_entries stream=codec_name");
    EXPECT_EQ(expected.audioCodec, sound.count("codec_name") ? sound.at("codec_name") : "");
}

} // namespace sessiontest
