// The host's MediaInfo library in a process of its own, for the MediaInfo bridge: a damaged file
// that makes the library allocate gigabytes or loop for minutes ends this process at its bounds
// (address space, processor time), never the program that asked. Requests come on standard input,
// answers go to standard output (ProbeProtocol.h).
#include "ProbeProtocol.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/resource.h>

namespace {

// Far above what the library needs for any real file (a few tens of megabytes), far below what
// would trouble the machine.
constexpr rlim_t kAddressSpaceBytes = 384ull << 20;
// Processor time, not wall time: a busy machine slows the answer, it does not refuse the file.
constexpr rlim_t kProcessorSeconds = 5;

using HostNew = void* (*)();
using HostOpen = size_t (*)(void*, const wchar_t*);
using HostGet = const wchar_t* (*)(void*, int, size_t, const wchar_t*, int, int);
using HostHandleCall = void (*)(void*);

void Bound(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

std::wstring FromUtf8(const std::string& text)
{
    std::wstring wide(text.size() + 1, L'\0');
    const size_t length = std::mbstowcs(wide.data(), text.c_str(), wide.size());
    if (length == static_cast<size_t>(-1))
        return std::wstring();
    wide.resize(length);
    return wide;
}

std::string ToUtf8(const wchar_t* text)
{
    if (!text)
        return std::string();
    const size_t length = std::wcstombs(nullptr, text, 0);
    if (length == static_cast<size_t>(-1))
        return std::string();
    std::string narrow(length + 1, '\0');
    std::wcstombs(narrow.data(), text, narrow.size());
    narrow.resize(length);
    return narrow;
}

void Answer(const std::string& text)
{
    const std::string line = probe::Escape(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

bool ReadRequest(std::string& line)
{
    line.clear();
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c == '\n')
            return true;
        line += static_cast<char>(c);
    }
    return false;
}

} // namespace

int main()
{
    Bound(RLIMIT_AS, kAddressSpaceBytes, kAddressSpaceBytes);
    Bound(RLIMIT_CPU, kProcessorSeconds, kProcessorSeconds + 1);
    Bound(RLIMIT_CORE, 0, 0);
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        return 3;
    void* module = dlopen("libmediainfo.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 3;
    const auto create = reinterpret_cast<HostNew>(dlsym(module, "MediaInfo_New"));
    const auto open = reinterpret_cast<HostOpen>(dlsym(module, "MediaInfo_Open"));
    const auto get = reinterpret_cast<HostGet>(dlsym(module, "MediaInfo_Get"));
    const auto close = reinterpret_cast<HostHandleCall>(dlsym(module, "MediaInfo_Close"));
    const auto destroy = reinterpret_cast<HostHandleCall>(dlsym(module, "MediaInfo_Delete"));
    if (!create || !open || !get || !close || !destroy)
        return 3;
    void* handle = create();
    if (!handle)
        return 3;
    std::string line;
    while (ReadRequest(line)) {
        const std::string request = probe::Unescape(line);
        if (request.rfind("O ", 0) == 0) {
            Answer(open(handle, FromUtf8(request.substr(2)).c_str()) ? "1" : "0");
        } else if (request.rfind("G ", 0) == 0) {
            int streamKind = 0, infoKind = 0, searchKind = 0, used = 0;
            unsigned long streamNumber = 0;
            if (std::sscanf(request.c_str() + 2, "%d %lu %d %d %n", &streamKind, &streamNumber, &infoKind, &searchKind,
                            &used) < 4) {
                Answer("");
                continue;
            }
            const std::wstring parameter = FromUtf8(request.substr(2 + used));
            Answer(ToUtf8(get(handle, streamKind, streamNumber, parameter.c_str(), infoKind, searchKind)));
        } else if (request == "C") {
            close(handle);
            Answer("");
        } else {
            Answer("");
        }
    }
    destroy(handle);
    return 0;
}
