// The slave-mode player with the real player program through its bridge: a clip played to its
// end with its answers parsed, a stop midway, a player that is missing or dies, and a player
// destroyed while it plays.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/Wnd.h"
#include "common/GdiplusSession.h"
#include "shell/views/preview/MPlayer.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/preview/PreviewTestSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

using namespace previewtest;

namespace {

// Runs CMPlayer with real child processes and judges it by what it reports: calls recorded in
// m_sink, texts collected in m_errors, and the processes left on the host. The suite makes two
// clips once, and each test gets its own host window and player. A test calls Play, pumps messages
// until the sink shows what it waits for, and then stops or destroys the player. Some tests swap
// the program for one that is missing, fails or follows a script. This constant caps those waits,
// counted in pump rounds.
constexpr int kRounds15s = 1500;

class PlayerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder and the clip names contain blanks, so playing them also proves that the path
        // is quoted.
        s_files = new testsupport::ScratchFolder(L"preview player");
        s_clip = s_files->File(L"clip three.mp4");
        s_long = s_files->File(L"clip long.mp4");
        // The three-second clip is short enough to be played to its end; the twenty-second one is
        // still running when a test stops it. The result is kept here and asserted in each SetUp.
        s_made = MakeClip(s_clip, 320, 240, 3.0) && MakeClip(s_long, 320, 240, 20.0);
    }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"player\\slaveplay.exe"));
        ASSERT_TRUE(s_made) << "the test clips could not be made";
        ASSERT_TRUE(m_host.CreateEx(0, L"", L"player host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
        m_player = std::make_unique<CMPlayer>();
        m_player->SetSink(&m_sink);
        // The handler captures the fixture, which is sound because TearDown destroys the player
        // while m_errors still exists.
        m_player->SetErrorHandler([this](const std::wstring& text) { m_errors.push_back(text); });
    }
    void TearDown() override
    {
        // The player goes before the host window it shows its picture in, and the messages left
        // over are handled last.
        m_player.reset();
        m_host.DestroyWindow();
        testwin::PumpPending();
    }
    // Polls instead of looking once, since a process can take a moment to vanish after it was told
    // to end.
    bool NoHostPlayerLeft(const std::string& token)
    {
        return testwin::PumpUntil([&] { return testsupport::HostProcessIds("mplayer", token).empty(); }, 300);
    }

    static testsupport::ScratchFolder* s_files;
    static std::wstring s_clip;
    static std::wstring s_long;
    static bool s_made;
    CWnd m_host;
    std::unique_ptr<CMPlayer> m_player;
    CRecordingSink m_sink;
    std::vector<std::wstring> m_errors;
};

testsupport::ScratchFolder* PlayerTest::s_files = nullptr;
std::wstring PlayerTest::s_clip;
std::wstring PlayerTest::s_long;
bool PlayerTest::s_made = false;

TEST_F(PlayerTest, PlaysAClipToItsEndAndReportsWhatThePlayerAnswers)
{
    ASSERT_TRUE(m_player->Play(s_clip, m_host.m_hWnd, RECT{40, 30, 360, 270}));
    EXPECT_NE(m_player->GetCommandLine().find(L"-wid "), std::wstring::npos);
    ASSERT_TRUE(testwin::PumpUntil([&] { return m_sink.stops == 1; }, kRounds15s)) << "the clip ends";
    EXPECT_TRUE(m_errors.empty());
    ASSERT_FALSE(m_sink.lengths.empty());
    EXPECT_NEAR(m_sink.lengths.front(), 3.0, 0.05) << "MediaInfo's duration";
    ASSERT_FALSE(m_sink.sizes.empty());
    // Display size first, then source size; they are equal because the clip is shown unscaled.
    EXPECT_EQ(m_sink.sizes.front(), (std::vector<int>{320, 240, 320, 240}));
    ASSERT_GE(m_sink.positions.size(), 3u) << "the player is asked for its position as it plays";
    double previous = -1.0;
    for (const SPosition& p : m_sink.positions) {
        // Two answers may be equal, but a position must never go back.
        EXPECT_GE(p.seconds, previous);
        EXPECT_LE(p.seconds, 3.1);
        EXPECT_GE(p.percent, 0);
        EXPECT_LE(p.percent, 100);
        previous = p.seconds;
    }
    EXPECT_GT(m_sink.positions.back().seconds, 1.0);
    EXPECT_GT(m_player->GetCommandsSent(), 2);
    EXPECT_FALSE(m_player->IsPlaying());
}

TEST_F(PlayerTest, TheVideoShowsOverTheWindowsRectangle)
{
    // Declared before the bitmap so that it is destroyed after it: GDI+ objects must be gone
    // before the library shuts down.
    nsWin::CGdiplusSession gdiplus;
    ASSERT_TRUE(m_player->Play(s_long, m_host.m_hWnd, RECT{40, 30, 360, 270}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return m_sink.positions.size() >= 3; }, kRounds15s));
    const std::wstring shot = ShotPath(L"preview-player.png");
    ASSERT_TRUE(SaveScreenShot(m_host.m_hWnd, shot));
    Gdiplus::Bitmap picture(shot.c_str());
    ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok);
    // The test pattern's colour bars fill the video window; the host's own background is black
    // outside it.
    int coloured = 0;
    // Takes 30 samples along y = 100, from x = 50 to 340, all inside the video rectangle of 40 to
    // 360 by 30 to 270. More than half must be bright, which leaves room for dark bars in the
    // pattern.
    for (int x = 50; x < 350; x += 10) {
        Gdiplus::Color c;
        picture.GetPixel(x, 100, &c);
        if (c.GetR() + c.GetG() + c.GetB() > 150)
            ++coloured;
    }
    EXPECT_GT(coloured, 15) << "the player's picture is on the screen";
    m_player->Stop();
}

TEST_F(PlayerTest, StopEndsThePlayerAtOnce)
{
    ASSERT_TRUE(m_player->Play(s_long, m_host.m_hWnd, RECT{0, 0, 320, 240}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return !m_sink.positions.empty(); }, kRounds15s));
    m_player->Stop();
    // Checked without pumping in between: Stop itself has to end the run and hide the video
    // window.
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_FALSE(IsWindowVisible(m_player->GetVideoWindow()));
    EXPECT_TRUE(NoHostPlayerLeft("clip long.mp4"));
    testwin::PumpAtMost(2000, [&] { return m_sink.stops > 0; }); // a second stop would come with it
    EXPECT_LE(m_sink.stops, 1);
    EXPECT_TRUE(m_errors.empty()) << "a stop is no failure";
    // Played again, the new run reports afresh.
    const size_t before = m_sink.positions.size();
    // The sink still holds the first run's positions, so the wait is for more than before and not
    // just for one.
    ASSERT_TRUE(m_player->Play(s_long, m_host.m_hWnd, RECT{0, 0, 320, 240}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return m_sink.positions.size() > before; }, kRounds15s));
    m_player->Stop();
}

TEST_F(PlayerTest, AMissingPlayerIsReportedAndEndsTheRun)
{
    m_player->SetProgram(L"player\\missing.exe");
    // Play still answers true here: the missing program shows up later, as one error text and one
    // stop.
    ASSERT_TRUE(m_player->Play(s_clip, m_host.m_hWnd, RECT{0, 0, 320, 240}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return m_sink.stops == 1; }, kRounds15s));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find(L"could not be started"), std::wstring::npos);
    EXPECT_NE(m_errors[0].find(L"player\\missing.exe"), std::wstring::npos);
    EXPECT_TRUE(m_sink.positions.empty());
    // The stop can be reported slightly before the run is fully over, so IsPlaying is waited for.
    EXPECT_TRUE(testwin::PumpUntil([&] { return !m_player->IsPlaying(); }, 100)) << "the reader thread ends";
}

TEST_F(PlayerTest, APlayerThatDiesAtOnceIsReported)
{
    // The host shell refuses the player's options and ends with an error.
    m_player->SetProgram(L"testtools\\hostsh.exe");
    ASSERT_TRUE(m_player->Play(s_clip, m_host.m_hWnd, RECT{0, 0, 320, 240}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return m_sink.stops == 1; }, kRounds15s));
    ASSERT_EQ(m_errors.size(), 1u);
    // This program did start, so the text speaks of its exit code and not of a failed start.
    EXPECT_NE(m_errors[0].find(L"exit code"), std::wstring::npos) << testing::PrintToString(m_errors[0]);
}

// The real player given a file that is no clip ends quietly: the user is still told.
TEST_F(PlayerTest, AFileThatIsNoClipIsReported)
{
    const std::wstring broken = s_files->File(L"broken clip.mp4");
    // The file exists and can be read, but 4096 times the letter x is no clip, so the failure
    // comes from the content and not from the path.
    ASSERT_TRUE(testsupport::WriteBytes(broken, std::string(4096, 'x')));
    ASSERT_TRUE(m_player->Play(broken, m_host.m_hWnd, RECT{0, 0, 320, 240}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return m_sink.stops == 1; }, kRounds15s));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find(broken), std::wstring::npos) << testing::PrintToString(m_errors[0]);
    EXPECT_TRUE(m_sink.positions.empty());
}

// A stand-in player written as a host shell script: it answers as the real player does, ends its
// stream, and keeps every command line it is sent.
TEST_F(PlayerTest, AfterTheEndOfTheStreamItPausesAndAsksNothingMore)
{
    // A path on the host, with the process id in it so that two test runs at once do not share the
    // record.
    const std::string record = "/tmp/vostrel-preview-commands-" + std::to_string(GetCurrentProcessId()) + ".txt";
    // The script gives a length, then waits at "read" until the first command arrives, so that its
    // position answers a real question. It records that command, prints the position, the sizes
    // and the end of the stream, and "exec cat" stays alive to record everything sent afterwards.
    const std::string script = "rm -f " + record +
                               "; printf 'ID_LENGTH=0.5\\n'; read line; printf '%s\\n' \"$line\" >> " + record +
                               "; printf 'ANS_TIME_POSITION=1500\\nVO: [gl] 720x576 => 1024x576 Planar YV12\\n" +
                               "bad packet len (0)\\n'; exec cat >> " + record;
    // Quoting keeps the script one argument. The "sh" after it becomes the script's $0, so the
    // options the player appends turn into parameters that the script ignores.
    m_player->SetProgram(L"testtools\\hostsh.exe -c " +
                         testsupport::QuoteArgument(std::wstring(script.begin(), script.end())) + L" sh");
    // No file is written at this path, so there is no media duration and the script's 0.5 is used,
    // raised to 1.0.
    ASSERT_TRUE(m_player->Play(s_files->File(L"not a clip.mp4"), m_host.m_hWnd, RECT{0, 0, 320, 240}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return !m_sink.sizes.empty(); }, kRounds15s));
    testwin::PumpFor(600); // long enough for many polls
    m_player->Stop();
    ASSERT_EQ(m_sink.lengths.size(), 1u);
    EXPECT_DOUBLE_EQ(m_sink.lengths[0], 1.0) << "0.5 s with no media duration";
    ASSERT_EQ(m_sink.positions.size(), 1u);
    // 1500 is above the length of 1.0, so it is read as 1500 / 1000 = 1.5 seconds.
    EXPECT_DOUBLE_EQ(m_sink.positions[0].seconds, 1.5) << "past the length: milliseconds";
    EXPECT_EQ(m_sink.positions[0].percent, 0) << "a length of one second";
    EXPECT_EQ(m_sink.sizes[0], (std::vector<int>{1024, 576, 720, 576}));
    const std::string readBack = "cat " + record + "; rm -f " + record;
    const testsupport::ProgramRun sent = testsupport::RunProgram(
        L"testtools\\hostsh.exe", L"-c " + testsupport::QuoteArgument(std::wstring(readBack.begin(), readBack.end())));
    // A slow machine may poll again before the first answer comes; after the pause nothing more.
    std::string polls = sent.output;
    // "pause" and its line end are 6 characters, so the last one found must finish exactly at the
    // end of the record.
    const size_t pause = polls.rfind("pause\n");
    ASSERT_NE(pause, std::string::npos) << sent.output;
    EXPECT_EQ(pause + 6, polls.size()) << "nothing after the pause: " << sent.output;
    polls.resize(pause);
    EXPECT_FALSE(polls.empty()) << sent.output;
    // "get_time_pos" and its line end are 13 characters. Before the pause the record must consist
    // of whole polls; another command in between would break the steps.
    for (size_t at = 0; at < polls.size(); at += 13)
        EXPECT_EQ(polls.substr(at, 13), "get_time_pos\n") << sent.output;
}

// Play answers false at once for these, unlike a missing program, which is accepted first and
// reported later.
TEST_F(PlayerTest, APathThatCannotBePlayedIsRefused)
{
    EXPECT_FALSE(m_player->Play(L"", m_host.m_hWnd, RECT{0, 0, 320, 240}));
    EXPECT_FALSE(m_player->Play(L"C:\\a\" -dumpstream \"b.mp4", m_host.m_hWnd, RECT{0, 0, 320, 240}))
        << "a quote would let the path add options";
    EXPECT_FALSE(m_player->Play(s_clip, nullptr, RECT{0, 0, 320, 240}));
}

TEST_F(PlayerTest, DestroyedWhilePlayingItReportsNothingMoreAndLeavesNoPlayer)
{
    ASSERT_TRUE(m_player->Play(s_long, m_host.m_hWnd, RECT{0, 0, 320, 240}));
    ASSERT_TRUE(testwin::PumpUntil([&] { return !m_sink.positions.empty(); }, kRounds15s));
    // There is no Stop before it: destroying the player has to end the run by itself. The sink
    // outlives the player, so a late report would still be recorded while the messages are pumped.
    // The reset in TearDown then finds nothing to do.
    m_player.reset();
    testwin::PumpFor(300);
    EXPECT_EQ(m_sink.stops, 0);
    EXPECT_TRUE(NoHostPlayerLeft("clip long.mp4"));
}

} // namespace
