// How long the real program leaves a posted message waiting while a user drops 107 pane items
// on the slide strip, opens Edit on an 85 s clip, and presses Create in the export dialog. A
// thread posts the main window a probe every 5 ms; a message hook in the program answers each
// probe when the program's thread takes it from its queue. Prints the longest wait of each; the
// program is driven from outside, as the scripted sessions drive it.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/GdiplusSession.h"
#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionMediaPane.h"
#include "tests/shell/session/SessionProduction.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/support/KeyChords.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace sessiontest;

constexpr int kPictures = 107;
// The frames a production of such a storyboard leaves in the work folder, which the next one
// empties first: 2 s of 25 frames for every picture and every transition.
constexpr int kLeftFrames = 100 * kPictures;
constexpr RECT kSlideStrip{184, 504, 184 + 908, 504 + 138}; // main window client, default skin
constexpr POINT kFirstSlide{272, 566};                      // main window rectangle, default skin

double NowMs()
{
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Probes the program's window from a thread of its own. With the hook in the program a probe is
// a posted message, answered when the program's thread takes it; without it (the hook could not
// be set) a sent message, answered when the thread next looks at its queue.
class CWaitProbe {
public:
    ~CWaitProbe()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
    }

    void Start(HWND target)
    {
        m_target = target;
        const DWORD thread = GetWindowThreadProcessId(target, nullptr);
        if (HMODULE dll = LoadLibraryW(L"ProbeHook.dll"))
            if (auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, "ProbeGetMessage"))))
                m_hook = SetWindowsHookExW(WH_GETMESSAGE, proc, dll, thread);
        m_thread = std::thread([this] { Loop(); });
        // Answers must come for the posted probes to count; otherwise sent ones are used.
        for (int i = 0; i < 300 && m_answers == 0; ++i)
            Sleep(10);
        m_posted = m_answers > 0;
        m_sent = !m_posted;
    }
    // When the longest wait began, in ms after Begin (valid after End).
    double LongestAt() const { return m_longestAt; }
    // The stretch of the last Begin and End, on the clock of the program's hook.
    double BeganMs() const { return m_beginMs; }
    double EndedMs() const { return m_endMs; }
    const char* Kind() const { return m_posted ? "posted message" : "sent message (no hook)"; }
    // Whether the program's thread took, within the limit, a probe posted after this call: then
    // it has also taken every message posted to it before (a queue keeps their order).
    bool WaitForQueueTaken(DWORD limitMs)
    {
        const double asked = NowMs();
        const double until = asked + limitMs;
        while (NowMs() < until) {
            if (m_lastAnsweredPostedMs.load() > asked)
                return true;
            Sleep(5);
        }
        return false;
    }

    void Begin()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_longest = 0;
        m_longestAt = 0;
        m_beginMs = NowMs();
        m_measuring = true;
    }
    double End()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_measuring = false;
        m_endMs = NowMs();
        // A probe still unanswered has waited all this while.
        for (const SOpen& open : m_open)
            Keep(NowMs() - open.postedMs, open.postedMs);
        m_open.clear();
        return m_longest;
    }

private:
    struct SOpen {
        LPARAM number;
        double postedMs;
    };

    void Loop()
    {
        const UINT probe = RegisterWindowMessageW(L"VostrelWaitProbe");
        const UINT answer = RegisterWindowMessageW(L"VostrelWaitProbeAnswer");
        const HWND own = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        LPARAM number = 0;
        while (!m_stop) {
            if (!m_sent && m_hook) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_open.push_back({++number, NowMs()});
                PostMessageW(m_target, probe, reinterpret_cast<WPARAM>(own), number);
            } else if (m_sent) {
                const double sent = NowMs();
                DWORD_PTR result = 0;
                SendMessageTimeoutW(m_target, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
                Note(NowMs() - sent);
            }
            const double until = NowMs() + 5;
            MSG msg;
            while (NowMs() < until) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    if (msg.message != answer)
                        continue;
                    ++m_answers;
                    std::lock_guard<std::mutex> hold(m_lock);
                    const auto found = std::find_if(m_open.begin(), m_open.end(),
                                                    [&](const SOpen& open) { return open.number == msg.lParam; });
                    if (found == m_open.end())
                        continue;
                    m_lastAnsweredPostedMs = std::max(m_lastAnsweredPostedMs.load(), found->postedMs);
                    if (m_measuring)
                        Keep(NowMs() - found->postedMs, found->postedMs);
                    m_open.erase(found);
                }
            }
        }
        DestroyWindow(own);
    }
    void Note(double waited)
    {
        m_lastAnsweredPostedMs = NowMs();
        ++m_answers;
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_measuring)
            Keep(waited, NowMs() - waited);
    }
    // Called with the lock held.
    void Keep(double waited, double postedMs)
    {
        if (waited > m_longest) {
            m_longest = waited;
            m_longestAt = postedMs - m_beginMs;
        }
    }

    HWND m_target = nullptr;
    HHOOK m_hook = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_posted{false};
    std::atomic<bool> m_sent{false};
    std::atomic<int> m_answers{0};
    std::atomic<double> m_lastAnsweredPostedMs{0};
    std::mutex m_lock;
    std::vector<SOpen> m_open;
    double m_longest = 0;
    double m_longestAt = 0;
    double m_beginMs = 0;
    double m_endMs = 0;
    bool m_measuring = false;
};

std::wstring HeldLogPath()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"VostrelWaits.log";
}

// What held the program's thread longer than 40 ms in the stretch, as the hook noted it: when
// (ms after the action), how long, the message and its window's class.
std::string HeldBy(const CWaitProbe& probe)
{
    std::string lines;
    FILE* log = _wfopen(HeldLogPath().c_str(), L"r");
    if (!log)
        return lines;
    char line[256] = {};
    while (fgets(line, sizeof line, log)) {
        double taken = 0, held = 0;
        char message[16] = {}, windowClass[80] = {};
        unsigned long long wParam = 0;
        if (sscanf(line, "%lf %lf %15s %llu %79[^\n]", &taken, &held, message, &wParam, windowClass) < 4)
            continue;
        if (taken + held < probe.BeganMs() || taken > probe.EndedMs())
            continue;
        char text[200] = {};
        snprintf(text, sizeof text, "    held %.0f ms from %.0f ms by %s (wParam %llu) of %s\n", held,
                 taken - probe.BeganMs(), message, wParam, windowClass);
        lines += text;
    }
    fclose(log);
    return lines;
}

POINT InWindow(HWND window, POINT point)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{rect.left + point.x, rect.top + point.y};
}

// Message boxes of the program besides the known windows are answered.
void AnswerBoxes(const programtest::CProgramRun& run, const std::vector<HWND>& known)
{
    for (HWND window : run.TopLevelWindows()) {
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (IsWindowVisible(window) && wcscmp(name, L"#32770") == 0 &&
            std::find(known.begin(), known.end(), window) == known.end())
            PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
}

// Waits, each bounded, for what a user would wait for before going on: the pane's judging of the
// imported files done (its caption no longer counting), then the thread free of what came before.
// Pressed earlier, the press and moves of a drag came while the thread was busy and nothing was
// dropped. Names what did not come.
testing::AssertionResult WaitForCalm(HWND main, CWaitProbe& probe, const char* after)
{
    if (!WaitFor([&] { return !CaptionShows(main, L"Checking"); }, 180000))
        return testing::AssertionFailure() << "after " << after << ": the judging of the files did not end";
    if (!probe.WaitForQueueTaken(30000))
        return testing::AssertionFailure() << "after " << after << ": the program's thread took no probe in 30 s";
    return testing::AssertionSuccess();
}

TEST(WaitsBench, TheLongestWaitOfAPostedMessage)
{
    nsWin::CGdiplusSession gdiplus;
    programtest::CStagedProgram staged{programtest::CStagedProgram::ESkin::Default};
    ASSERT_TRUE(staged.Ready());
    CPicturesFolder pictures{L"Wartezeit"};
    testsupport::ScratchFolder media{L"waits bench media"};
    for (int i = 1; i <= kPictures; ++i) {
        wchar_t name[32] = {};
        swprintf(name, 32, L"Bild %03d.jpg", i);
        ASSERT_TRUE(testsupport::WriteOrientedJpeg(pictures.Path() + name, 1600, 1000, 1));
    }
    const std::wstring clip = media.File(L"Ausflug.mp4");
    // As a phone films: full HD, a key frame every second, with sound.
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i testsrc2=size=1920x1080:rate=30:duration=85 -f lavfi -i "
                          L"sine=frequency=440:duration=85 -c:v libx264 -preset ultrafast -g 30 -pix_fmt yuv420p "
                          L"-c:a aac -shortest",
                          clip));
    ASSERT_TRUE(staged.WriteSettings(staged.SkinFolder(), MediaFolderSettings(pictures.Path())));

    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    HWND main = run.WaitForMainWindow(60000);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitFor([&] { return FindByText(main, L"Add Media") != nullptr; }, 30000));
    Sleep(1500);
    DeleteFileW(HeldLogPath().c_str());
    CWaitProbe probe;
    probe.Start(main);

    // 1. The pane's 107 pictures, all selected, dropped on the slide strip.
    ImportFolderByMenu(run, main, L"Import");
    HWND viewer = FindMediaViewer(main);
    ASSERT_NE(nullptr, viewer);
    ASSERT_TRUE(WaitFor([&] { return Ask(viewer, LVM_GETITEMCOUNT) == kPictures; }, 120000));
    ASSERT_TRUE(WaitForCalm(main, probe, "the import"));
    RECT pane{};
    GetWindowRect(viewer, &pane);
    SetForegroundWindow(main);
    programtest::ClickAt(POINT{pane.left + 70, pane.top + 45});
    ASSERT_TRUE(WaitFor([&] { return Ask(viewer, LVM_GETSELECTEDCOUNT) == 1; }, 10000)) << "the click took no row";
    ASSERT_TRUE(probe.WaitForQueueTaken(30000));
    probe.Begin();
    testsupport::SendControlChord('A');
    ASSERT_TRUE(WaitFor([&] { return Ask(viewer, LVM_GETSELECTEDCOUNT) == kPictures; }, 10000));
    ASSERT_TRUE(probe.WaitForQueueTaken(30000)) << "the thread took no probe after Ctrl+A";
    Sleep(500);
    const double selectWait = probe.End();
    const double selectAt = probe.LongestAt();
    std::printf("Ctrl+A on %d pane items: longest wait %.0f ms (from %.0f ms)\n%s", kPictures, selectWait, selectAt,
                HeldBy(probe).c_str());
    POINT strip{(kSlideStrip.left + kSlideStrip.right) / 2, (kSlideStrip.top + kSlideStrip.bottom) / 2};
    ClientToScreen(main, &strip);
    probe.Begin();
    programtest::DragFromTo(POINT{pane.left + 70, pane.top + 45}, strip);
    const bool dropped = WaitFor([&] { return CaptionEnabled(main, L"Create Video"); }, 120000);
    const bool calm = dropped && WaitForCalm(main, probe, "the drop");
    const double dropWait = probe.End();
    const double dropAt = probe.LongestAt();
    const std::string dropHeld = HeldBy(probe);
    SaveShot(main, L"waits-after-drop");
    std::printf("drop of %d pane items on the slide strip: longest wait %.0f ms (from %.0f ms)\n%s", kPictures,
                dropWait, dropAt, dropHeld.c_str());
    std::fflush(stdout);
    AnswerBoxes(run, {main});
    ASSERT_TRUE(dropped) << "the pictures did not reach the strip";
    ASSERT_TRUE(calm);

    // 2. Edit on an 85 s clip, the only slide.
    ClickButtonCaption(main, L"Clear");
    ASSERT_TRUE(WaitFor([&] { return !CaptionEnabled(main, L"Create Video"); }, 10000));
    ClickButtonCaption(main, L"Add Media");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", WithBackslash(media.Path()), false));
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", L"\"Ausflug.mp4\""));
    ASSERT_TRUE(WaitFor([&] { return CaptionEnabled(main, L"Create Video"); }, 60000));
    ASSERT_TRUE(WaitForCalm(main, probe, "adding the clip"));
    SetForegroundWindow(main);
    programtest::ClickAt(InWindow(main, kFirstSlide));
    ASSERT_TRUE(WaitFor([&] { return CaptionEnabled(main, L"Edit"); }, 10000)) << "Edit is not enabled";
    ASSERT_TRUE(probe.WaitForQueueTaken(30000));
    probe.Begin();
    ClickButtonCaption(main, L"Edit");
    HWND editor = WaitForProcessWindow(run.ProcessId(), nullptr, L"Edit Video", 120000);
    Sleep(3000);
    const double editWait = probe.End();
    const double editAt = probe.LongestAt();
    const std::string editHeld = HeldBy(probe);
    std::printf("Edit on an 85 s clip: longest wait %.0f ms (from %.0f ms)\n%s", editWait, editAt, editHeld.c_str());
    std::fflush(stdout);
    if (!editor)
        SaveShot(main, L"waits-no-edit-video");
    ASSERT_NE(nullptr, editor) << "Edit Video did not open";
    SaveShot(editor, L"waits-edit-video");
    PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(editor); }, 30000));
    Sleep(1000);

    // 3. Create in the export dialog with the clip and the 107 pictures on the storyboard, until the
    // progress window has shown for a while.
    SetForegroundWindow(main);
    programtest::ClickAt(POINT{pane.left + 70, pane.top + 45});
    testsupport::SendControlChord('A');
    ASSERT_TRUE(WaitFor([&] { return Ask(viewer, LVM_GETSELECTEDCOUNT) == kPictures; }, 10000));
    ASSERT_TRUE(probe.WaitForQueueTaken(30000));
    programtest::DragFromTo(POINT{pane.left + 70, pane.top + 45}, strip);
    WaitFor([&] { return CaptionShows(main, L"Checking"); }, 10000); // the judging may be done before it is seen
    ASSERT_TRUE(WaitForCalm(main, probe, "the second drop"));
    AnswerBoxes(run, {main});
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const std::wstring work = std::wstring(temp) + L"MrvTmp\\";
        CreateDirectoryW(work.c_str(), nullptr);
        const std::string frame(30000, 'f');
        for (int i = 0; i < kLeftFrames; ++i) {
            wchar_t name[32] = {};
            swprintf(name, 32, L"img%05d.jpg", i);
            ASSERT_TRUE(testsupport::WriteBytes(work + name, frame));
        }
    }
    ClickButtonCaption(main, L"Create Video");
    HWND dialog = WaitForWindowBesides(run, {main}, 720, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1000);
    const std::vector<HWND> edits = VisibleEdits(dialog);
    ASSERT_EQ(2u, edits.size());
    SetWindowTextW(edits[0], L"Wartezeit");
    SetWindowTextW(edits[1], media.Path().c_str());
    Sleep(300);
    probe.Begin();
    const double createStart = NowMs();
    ClickButtonCaption(dialog, L"Create");
    HWND progress = WaitForWindowBesides(run, {main, dialog}, 0, 120000);
    const double progressSeen = NowMs() - createStart;
    Sleep(3000);
    const double createWait = probe.End();
    const double createAt = probe.LongestAt();
    const std::string createHeld = HeldBy(probe);
    ASSERT_NE(nullptr, progress) << "no progress window";
    SaveShot(progress, L"waits-progress");
    ClickButtonCaption(progress, L"Cancel");
    for (int i = 0; i < 120 && IsWindowVisible(progress); ++i) {
        Sleep(250);
        AnswerBoxes(run, {main, dialog, progress});
    }

    std::printf("probe: %s every 5 ms\n", probe.Kind());
    std::printf("Create in the export dialog (the clip and %d pictures, %d frames of the last run to clear): "
                "longest wait %.0f ms (from %.0f ms)\n",
                kPictures, kLeftFrames, createWait, createAt);
    std::printf("%s", createHeld.c_str());
    std::printf("  the progress window was seen %.0f ms after the click on Create\n", progressSeen);
    run.Kill();
}

} // namespace
