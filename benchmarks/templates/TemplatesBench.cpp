// Loads a template folder (the program's own Template.xml, one title folder of COUNT titles) into a
// template store as start-up does, and reads the same title file whole as the store once did;
// prints the time of each and the titles the store holds.
//   templates_bench TEMPLATE_FOLDER COUNT...
#include "benchmarks/BenchSupport.h"
#include "common/MarkupDocument.h"
#include "engine/titles/TemplateStore.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool WriteText(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL done = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return done && written == text.size();
}

// Titles as a package describes them: a picture and a text each.
std::string ManyTitles(int count)
{
    std::string xml = "<?xml version=\"1.0\"?><Templates><Titles description=\"Title\\Many\">";
    for (int id = 1; id <= count; ++id)
        xml += "<Title id=\"" + std::to_string(100000 + id) + "\" description=\"T" + std::to_string(id) +
               "\" Totaltime=\"4000\"><Images><Image Path=\"back.png\"/></Images><Texts><Text "
               "content=\"Hello\"/></Texts></Title>";
    return xml + "</Titles></Templates>";
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: templates_bench TEMPLATE_FOLDER COUNT...\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const std::wstring file = folder + L"\\Title\\Many\\Template.xml";
    for (int a = 2; a < argc; ++a) {
        const int count = _wtoi(argv[a]);
        const std::string xml = ManyTitles(count);
        if (!WriteText(file, xml)) {
            std::fprintf(stderr, "cannot write %ls\n", file.c_str());
            return 1;
        }
        double start = nsBench::Now();
        size_t held = 0;
        {
            SC_Profile_Templates store(folder);
            held = store.titles.titles.size();
        }
        const double bounded = nsBench::Now() - start;
        start = nsBench::Now();
        size_t whole = 0;
        {
            SC_Profile_Templates store(folder, SC_Profile_Templates::ELoad::Nothing);
            nsWin::CMarkupDocument doc;
            doc.Load(file);
            store.ParseTemplateXml(doc); // every title, as the store read a title folder before its bounds
            whole = store.titles.titles.size();
        }
        const double unbounded = nsBench::Now() - start;
        std::printf("%d titles (%zu KB): store load %.3f s, %zu titles held; the file read whole %.3f s, %zu titles\n",
                    count, xml.size() / 1024, bounded, held, unbounded, whole);
        std::fflush(stdout);
    }
    return 0;
}
