// Times the readers of outside input on large inputs, each the best of a few runs, and prints
// one line per reader (seconds per run and what it read).
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "benchmarks/BenchSupport.h"
#include "media/DropFile.h"
#include "shell/storyboard/ProjectFile.h"
#include "shell/views/preview/MPlayerAnswers.h"
#include "shell/views/titlenav/PackageAddress.h"
#include "skin/InputHistory.h"

namespace {

// Calls run the given number of times and prints the fastest, so a run slowed by something else on
// the machine doesn't count. The number in parentheses is what the last run returned. Each caller
// returns a count or size taken from its result, which shows how much the reader really took in.
void Time(const char* what, int runs, const std::function<size_t()>& run)
{
    // Larger than any real run, so the first run replaces it.
    double best = 1e30;
    size_t result = 0;
    for (int i = 0; i < runs; ++i) {
        const double start = nsBench::Now();
        result = run();
        best = std::min(best, nsBench::Now() - start);
    }
    std::printf("%-54s %9.4f s  (%zu)\n", what, best, result);
}

// A project of a title with many texts and pictures, many slides and songs.
std::wstring LargeProject()
{
    std::wstring text =
        L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZPJ Project>\r\n<Item Element Index=\"0\" Tpye=\"3\">\r\n"
        L"<Title Duration=\"60000\" Thumb=\"C:\\t.jpg\" Width=\"1280\" Height=\"720\">\r\n";
    // These 200 pictures and the 200 texts below are the 400 title elements the printed label
    // speaks of.
    for (int i = 0; i < 200; ++i)
        text += L"<Image Elements Path=\"C:\\p\\" + std::to_wstring(i) +
                L".png\" StartTime=\"0\" Stop=\"100\" EndTime=\"6000\" Effect=\"3\" Left=\"0\" Top=\"0\" "
                L"Bottom=\"720\" Right=\"1280\"/>\r\n";
    // The &amp; gives each text an escaped character.
    for (int i = 0; i < 200; ++i)
        text += L"<Text Elements Text=\"Words &amp; more " + std::to_wstring(i) +
                L"\" StartTime=\"500\" Stop=\"1500\" Effect=\"2\" Font=\"DejaVu Sans,36,1\" FontColor=\"55295\" "
                L"Left=\"-1\" Top=\"-1\" Bottom=\"0\" Right=\"0\"/>\r\n";
    text += L"</Title>\r\n</Item>\r\n";
    // Starts at 1 because the title above holds index 0; the last picture has index 4000.
    for (int i = 1; i <= 4000; ++i)
        text += L"<Item Element Index=\"" + std::to_wstring(i) + L"\" Tpye=\"0\" InputFile=\"C:\\Shows\\picture " +
                std::to_wstring(i) + L".jpg\" Effect=\"4\"/>\r\n";
    text += L"<Music>\r\n";
    for (int i = 0; i < 100; ++i)
        text += L"<Path>C:\\Music\\song " + std::to_wstring(i) + L".mp3</Path>\r\n";
    return text + L"</Music>\r\n</ZPJ>\r\n";
}

// Replaces whatever the file held, so one path can serve several inputs in turn. True only if
// every byte was written. The size goes through a DWORD, so bytes must stay under 4 GB; the
// largest input here is about 10 MB.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    // The file was opened without sharing, so it has to be closed before a reader can open it.
    CloseHandle(file);
    return ok;
}

} // namespace

int wmain()
{
    const std::wstring project = LargeProject();
    // The text is built once, outside the timing. Only slides and title texts are counted, and a
    // project read without a title adds 0 for the texts.
    Time("project text (4000 slides, 400 title elements)", 5, [&] {
        const nsProject::SProjectReadResult read = nsProject::ReadProjectText(project);
        return read.content.slides.size() + (read.content.title ? read.content.title->texts.size() : 0);
    });

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name follows directly.
    const std::wstring history = std::wstring(temp) + L"reader-bench-history.bin";
    std::string lines;
    for (int i = 0; i < 100000; ++i)
        lines += "entry " + std::to_string(i) + "\r\n";
    WriteFileBytes(history, lines);
    Time("input history (100,000 lines)", 5, [&] {
        // A new list in each run, so none starts with the entries or the memory of the run before.
        std::vector<std::wstring> items;
        nsSkin::LoadInputHistory(history, items);
        return items.size();
    });
    // Overwrites the 100,000 lines with a five-letter line and one of 10,485,760 letters. The
    // length of the first entry is printed, which tells how much of it was kept.
    WriteFileBytes(history, "short\r\n" + std::string(10 * 1024 * 1024, 'w') + "\r\n");
    Time("input history (a 10 MB line)", 5, [&] {
        std::vector<std::wstring> items;
        nsSkin::LoadInputHistory(history, items);
        return items.empty() ? 0 : items[0].size();
    });
    DeleteFileW(history.c_str());

    // Lines every version takes; lines a version refuses take another way and are timed apart.
    Time("player answers (1,000,000 usual lines)", 3, [] {
        size_t taken = 0;
        nsPreview::SVideoOutputSize size;
        // 250,000 rounds of four lines make the million in the label.
        for (int i = 0; i < 250000; ++i) {
            taken += nsPreview::ParseVideoOutputLine("VO: [gl] 720x576 => 1024x576 Planar YV12 ", size);
            taken += nsPreview::ParseVideoOutputLine("VO: [x11] 320x240 => 320x240 BGRA", size);
            taken += nsPreview::ParsePositionAnswer("ANS_TIME_POSITION=12.5", 60.0) ? 1 : 0;
            taken += nsPreview::ParseLengthAnswer("ID_LENGTH=61.00", 0) ? 1 : 0;
        }
        return taken;
    });
    Time("player answers (500,000 impossible lines)", 3, [] {
        size_t taken = 0;
        nsPreview::SVideoOutputSize size;
        // Two lines a round: negative and largest-int sizes, then a position that is not a number.
        // The printed count is how many were accepted.
        for (int i = 0; i < 250000; ++i) {
            taken += nsPreview::ParseVideoOutputLine("VO: [gl] -1x-1 => 2147483647x576", size);
            taken += nsPreview::ParsePositionAnswer("ANS_TIME_POSITION=nan", 60.0) ? 1 : 0;
        }
        return taken;
    });

    const std::wstring page = L"https://templates.example/online/";
    Time("package addresses (200,000 usual ones)", 3, [&] {
        size_t allowed = 0;
        // Two addresses a round, one on the page's host with a port and a query, the other on a
        // different host.
        for (int i = 0; i < 100000; ++i) {
            allowed +=
                nsTitleNav::IsAllowedPackageAddress(L"https://templates.example:8080/packs/title-15.vtp?x=1", page);
            allowed += nsTitleNav::IsAllowedPackageAddress(L"http://host/15.vtp", page);
        }
        return allowed;
    });
    Time("package addresses (100,000 with a control character)", 3, [&] {
        size_t allowed = 0;
        // The escape \x01 ends at the dot; a hex digit right after it would be read as part of the
        // character.
        for (int i = 0; i < 100000; ++i)
            allowed += nsTitleNav::IsAllowedPackageAddress(L"http://host\x01.example/15.vtp", page);
        return allowed;
    });

    // Building the 30,000 names is timed along with adding them. The result is the size in bytes
    // of the list's memory block, not a number of names.
    Time("drop list (30,000 names)", 3, [] {
        CDropFile list;
        list.Create(POINT{0, 0});
        for (int i = 0; i < 30000; ++i)
            list.AddFile((L"C:\\pictures\\thumbnail " + std::to_wstring(i) + L".jpg").c_str());
        return static_cast<size_t>(GlobalSize(list.GetHandle()));
    });
    return 0;
}
