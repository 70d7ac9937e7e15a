// A production run against the real encoders.
#include "tests/engine/production/ProductionFixture.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "common/Helpers.h"
#include "tests/support/HostTools.h"

namespace production_test {

// Runs a whole production for a test and gathers what can be checked afterwards. Small builders
// supply the title, slides and codec settings; Produce wires up a dispatcher, waits for its build
// thread and copies what RecordingSink noted into a RunOutcome. The sink is shared between the run
// and the test, so its records are kept under one mutex. The probing functions then read the
// finished files through ffprobe or as decoded pixels, independently of what the run itself
// reported.
void RecordingSink::OnProgress(int percent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown.push_back(percent);
    // A negative m_cancelAt means the run is not to be cancelled. The comparison is "at least",
    // because progress may jump over a number: with 50, a step from 48 to 53 still cancels. The
    // flag then stays set.
    if (m_cancelAt >= 0 && percent >= m_cancelAt)
        m_cancelled = true;
}

void RecordingSink::OnFinish(const wchar_t* text, int failed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted, not just flagged, so a test can notice a run that reports its end twice; text and
    // code are those of the last call.
    ++m_finishes;
    // A null text is stored as an empty one, since a std::wstring must not be assigned from a null
    // pointer.
    m_text = text ? text : L"";
    m_code = failed;
}

bool RecordingSink::IsCancelled()
{
    return m_cancelled;
}

std::vector<int> RecordingSink::Shown() const
{
    // The returned copy is made while the lock is held, so the caller gets a list that later
    // reports cannot change. The other getters work the same way.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

int RecordingSink::Finishes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finishes;
}

std::wstring RecordingSink::FinishText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

int RecordingSink::FinishCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_code;
}

testing::AssertionResult MakeMedia(const std::wstring& arguments, const std::wstring& output)
{
    return testsupport::MakeMedia(arguments, output);
}

// The selector is either the word "format" for the container or an ffprobe stream selector such as
// "v:0". The result maps the names asked for to their values as text.
std::map<std::string, std::string> ProbeStream(const std::wstring& path, const char* selector)
{
    std::wstring arguments = L"-v error ";
    if (std::strcmp(selector, "format") == 0)
        arguments += L"-show_entries format=format_name,duration";
    else
        arguments +=
            L"-select_streams " + nsWin::Utf8ToWide(selector) +
            L" -show_entries stream=codec_name,width,height,sample_rate,channels,pix_fmt,color_range,color_space,"
            L"color_primaries,color_transfer,sample_aspect_ratio,display_aspect_ratio,bit_rate";
    arguments += L" -of default=noprint_wrappers=1 " + testsupport::QuoteArgument(path);
    const testsupport::ProgramRun run = testsupport::RunFfprobe(arguments);
    // Records a failure without leaving the function, so the caller still gets a map, possibly an
    // empty one, and the message names the probe that went wrong.
    if (!run.started || run.timedOut || run.exitCode != 0)
        ADD_FAILURE() << "ffprobe " << selector << " of " << nsWin::WideToUtf8(path) << ": started " << run.started
                      << ", error " << run.error << ", exit code " << run.exitCode << ": " << run.output;
    return testsupport::ReadProbeValues(run.output);
}

double ProbeFrameRate(const std::wstring& path)
{
    const testsupport::ProgramRun run =
        testsupport::RunFfprobe(L"-v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 " +
                                testsupport::QuoteArgument(path));
    double numerator = 0.0, denominator = 0.0;
    // The rate comes as a fraction: "30000/1001" gives 29.97. Output that is no fraction, or has a
    // denominator of 0, gives 0.0, which a caller can tell from a real rate.
    if (std::sscanf(run.output.c_str(), "%lf/%lf", &numerator, &denominator) != 2 || denominator <= 0.0)
        return 0.0;
    return numerator / denominator;
}

double ProbeVideoKbps(const std::wstring& path)
{
    return ProbeStreamKbps(path, "v:0");
}

// Measures the rate from the packets themselves instead of trusting a declared one: 200,000 bytes
// in a file of 2 s are 200,000 * 8 / 2 / 1000 = 800 kbit/s. The length is that of the file, and
// without a usable one the result is 0.
double ProbeStreamKbps(const std::wstring& path, const char* selector)
{
    const testsupport::ProgramRun probe =
        testsupport::RunFfprobe(L"-v error -select_streams " + nsWin::Utf8ToWide(selector) +
                                L" -show_entries packet=size -of csv=p=0 " + testsupport::QuoteArgument(path));
    // Every number of the output is one packet's size; a transport stream's lines end in a comma
    // and are followed by empty ones.
    double bytes = 0.0;
    for (const char* at = probe.output.c_str(); *at;) {
        char* end = nullptr;
        const double size = std::strtod(at, &end);
        // strtod skips blanks and line ends but stops at a comma. After "1316," it finds no number
        // at the comma and leaves end at at, so the loop steps one character on; without that step
        // it would never finish.
        if (end == at) {
            ++at;
            continue;
        }
        bytes += size;
        at = end;
    }
    const double seconds = testsupport::ProbeDurationSeconds(path);
    return seconds > 0.0 ? bytes * 8.0 / seconds / 1000.0 : 0.0;
}

// GDI+ must be running in the caller, as the session inside Produce ends with that call. On
// success pixels holds width * height values, top row first, each as 0x00RRGGBB, so pure red is
// 0x00FF0000 and not the 0x000000FF of a COLORREF. On failure before the pixels are read, the
// vector keeps its old content.
testing::AssertionResult ReadVideoFramePixels(const std::wstring& video, double seconds, int width, int height,
                                              std::vector<DWORD>* pixels)
{
    const std::wstring bmp = video + L".frame.bmp";
    wchar_t time[32];
    swprintf(time, 32, L"%.3f", seconds);
    // Decoded from the start (the videos are short): a seek into a transport stream's B-frames can
    // end without a frame.
    const testing::AssertionResult made = MakeMedia(
        L"-i " + testsupport::QuoteArgument(video) + L" -ss " + time + L" -frames:v 1 -update 1 -pix_fmt bgr24", bmp);
    if (!made)
        return made;
    Gdiplus::Bitmap frame(bmp.c_str());
    if (frame.GetLastStatus() != Gdiplus::Ok)
        return testing::AssertionFailure() << "GDI+ cannot read the frame (status " << frame.GetLastStatus() << ")";
    // Checked before locking, because the rectangle and both loops below use the expected size and
    // not that of the bitmap.
    if (static_cast<int>(frame.GetWidth()) != width || static_cast<int>(frame.GetHeight()) != height)
        return testing::AssertionFailure() << "the frame is " << frame.GetWidth() << " x " << frame.GetHeight();
    // Read in one piece: a pixel at a time takes seconds for a full-HD frame.
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (frame.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok)
        return testing::AssertionFailure() << "the frame's pixels cannot be read";
    pixels->assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        // Stride counts bytes and can be negative for a picture stored bottom up, so the row is
        // found with byte arithmetic and only then read as DWORDs.
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        // The mask removes the top byte, which has no defined value in PixelFormat32bppRGB and
        // would spoil comparisons of whole pixels.
        for (int x = 0; x < width; ++x)
            (*pixels)[static_cast<size_t>(y) * width + x] = row[x] & 0x00FFFFFF;
    }
    frame.UnlockBits(&data);
    return testing::AssertionSuccess();
}

std::unique_ptr<SC_Title_Profile> MakeTitle(int width, int height, int totalMs)
{
    auto title = std::make_unique<SC_Title_Profile>();
    title->id = 1;
    title->width = width;
    title->height = height;
    title->totalTimeMs = totalMs;
    SC_Title_Text text;
    text.content = L"Summer";
    text.font = L"DejaVu Sans,28,1";
    text.color = RGB(255, 255, 255);
    text.style = 2;
    text.location = RECT{40, 40, 0, 0};
    text.start = 0;
    // The three times split the title in half: with totalMs 4000 the text has start 0, stop 2000
    // and end 4000.
    text.stop = totalMs / 2;
    text.end = totalMs;
    title->texts.push_back(text);
    return title;
}

SC_Slide_Item Slide(int type, const std::wstring& source, int durationMs, int transition)
{
    return MakeSlideItem(type, source, durationMs, transition);
}

namespace {

// The system time in ms since 1970: under Wine the host's clock.
long long HostClockMs()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // FILETIME counts 100 ns steps from 1601 in two 32-bit halves. Dividing by 10,000 gives ms,
    // and 11,644,473,600,000 ms lie between 1601 and 1970.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<long long>(ticks / 10000 - 11644473600000ULL);
}

} // namespace

RunOutcome Produce(const std::vector<SC_Slide_Item>& slides, const SCodecInfo& codec,
                   const std::vector<std::wstring>& music, RecordingSink& sink, DWORD timeoutMs, ISocialPost* upload,
                   IFrameCapture* capture)
{
    nsWin::CGdiplusSession gdiplus; // the program starts GDI+ at start-up; the run relies on it
    CFrameCapture realCapture(GetModuleFolder() + L"encoder\\ffmpeg");
    CCommandLineBuilder builder;
    // Declared after the capture and the builder whose addresses it receives, so it is destroyed
    // before them.
    CCreateVideoDispat dispatcher;
    dispatcher.SetFrameCapture(capture ? capture : &realCapture);
    dispatcher.SetCommandLineBuilder(&builder);
    dispatcher.SetOpenFolderOnFinish(false);
    if (upload)
        dispatcher.SetUploadObject(upload);
    dispatcher.Start(slides, codec, music, &sink);
    RunOutcome outcome;
    if (dispatcher.StartBuildThread()) {
        // Watched while it runs: what a test reads of the run afterwards can be put in its order.
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        // The wait comes first in the condition, so ended holds the answer of the latest wait, and
        // it stays false when the time runs out. An abort is looked for between the short waits
        // and only its first sighting is stored, with 0 meaning not seen yet; a run that ends
        // right after aborting may leave it unseen.
        while (!(outcome.ended = dispatcher.WaitForEnd(2)) && GetTickCount64() < end)
            if (!outcome.stoppingSeenMs && dispatcher.IsAborted())
                outcome.stoppingSeenMs = HostClockMs();
    }
    outcome.shown = sink.Shown();
    outcome.finishes = sink.Finishes();
    outcome.text = sink.FinishText();
    outcome.code = sink.FinishCode();
    return outcome;
}

std::wstring TempRunFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so the name is appended directly.
    return std::wstring(temp) + L"MrvTmp";
}

bool FolderIsEmpty(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that does not exist counts as empty, so a run that removed its folder passes the
    // same check as one that only cleared it.
    if (search == INVALID_HANDLE_VALUE)
        return true;
    bool empty = true;
    do {
        if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0)
            empty = false;
    } while (empty && FindNextFileW(search, &found));
    FindClose(search);
    return empty;
}

SCodecInfo Codec(const wchar_t* video, const wchar_t* audio, const wchar_t* extension, int width, int height,
                 const std::wstring& output)
{
    SCodecInfo codec;
    // The sizes passed to lstrcpynW include the closing zero: a codec name keeps at most 15
    // characters, the extension 7 and the path 259, and anything longer is cut without an error.
    lstrcpynW(codec.videoCodec, video, 16);
    lstrcpynW(codec.audioCodec, audio, 16);
    lstrcpynW(codec.extension, extension, 8);
    lstrcpynW(codec.outputPath, output.c_str(), 260);
    codec.width = width;
    codec.height = height;
    codec.frameRate = 29.97f;
    codec.videoBitrate = 800;
    codec.audioBitrate = 128.0f;
    codec.sampleRate = 44100;
    codec.channels = 2;
    codec.quality = 0;
    return codec;
}

} // namespace production_test
