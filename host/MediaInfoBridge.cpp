// MediaInfo.dll for Wine: the Windows entry points with UTF-16 strings, forwarded to the host's
// libmediainfo, whose wide strings are 32-bit. Paths are turned into host paths first. The library
// runs in a probe process of its own (MediaInfoProbe.cpp) with bounded memory and processor time,
// and every answer is awaited for a bounded time: a damaged file ends the probe, not the program.
// Without the probe (a build that has none) the library runs in this process as before.
#include "BridgeText.h"
#include "HostPaths.h"
#include "ProbeProcess.h"

#include <windows.h>

#include <clocale>
#include <cstdio>
#include <dlfcn.h>
#include <memory>

namespace {

// The host library's C interface (host calling convention, 32-bit wide strings).
using HostNew = void* (*)();
using HostOpen = size_t (*)(void*, const char32_t*);
using HostGet = const char32_t* (*)(void*, int, size_t, const char32_t*, int, int);
using HostHandleCall = void (*)(void*);

struct HostLibrary {
    HostNew create = nullptr;
    HostOpen open = nullptr;
    HostGet get = nullptr;
    HostHandleCall close = nullptr;
    HostHandleCall destroy = nullptr;
    bool loaded = false;
};

HostLibrary LoadHostLibrary()
{
    HostLibrary library;
    void* module = dlopen("libmediainfo.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return library;
    library.create = reinterpret_cast<HostNew>(dlsym(module, "MediaInfo_New"));
    library.open = reinterpret_cast<HostOpen>(dlsym(module, "MediaInfo_Open"));
    library.get = reinterpret_cast<HostGet>(dlsym(module, "MediaInfo_Get"));
    library.close = reinterpret_cast<HostHandleCall>(dlsym(module, "MediaInfo_Close"));
    library.destroy = reinterpret_cast<HostHandleCall>(dlsym(module, "MediaInfo_Delete"));
    library.loaded = library.create && library.open && library.get && library.close && library.destroy;
    return library;
}

// Loaded once, on first use; never unloaded (the host library keeps global state).
const HostLibrary& Host()
{
    static const HostLibrary library = LoadHostLibrary();
    return library;
}

// What a Windows handle stands for: the probe (or, without one, the host handle) and the text of
// the last query, which stays valid until the next call on the same handle.
struct BridgeHandle {
    std::unique_ptr<bridge::ProbeProcess> probe;
    void* host = nullptr;
    std::u16string lastText;
};

// How long an answer may take in wall time. The probe's own processor-time bound ends a damaged
// file's reading sooner; this one covers a probe stuck waiting on a file it cannot read.
constexpr int kOpenAnswerMs = 20000;
constexpr int kGetAnswerMs = 5000;

// The host library turns wide file names into bytes by the C library's locale; use UTF-8 for
// the calling thread only, leaving the process locale alone.
class Utf8LocaleScope {
public:
    Utf8LocaleScope()
    {
        m_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~Utf8LocaleScope()
    {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
    locale_t m_locale = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

std::u32string HostWide(const std::string& utf8)
{
    return bridge::Utf16ToUtf32(bridge::AsWide(bridge::ToUtf16(utf8)));
}

} // namespace

extern "C" {

void* WINAPI MediaInfo_New()
{
    auto probe = std::make_unique<bridge::ProbeProcess>();
    if (probe->Available())
        return new BridgeHandle{std::move(probe), nullptr, {}};
    const HostLibrary& host = Host();
    if (!host.loaded)
        return nullptr;
    void* handle = host.create();
    return handle ? new BridgeHandle{nullptr, handle, {}} : nullptr;
}

size_t WINAPI MediaInfo_Open(void* handle, const WCHAR* file)
{
    BridgeHandle* bridged = static_cast<BridgeHandle*>(handle);
    if (!bridged || !file)
        return 0;
    // A relative name means the Windows current directory, which the host library does not know.
    WCHAR full[4 * MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(file, 4 * MAX_PATH, full, nullptr);
    const std::string windowsPath = bridge::ToUtf8(length > 0 && length < 4 * MAX_PATH ? full : file);
    const std::string hostPath = bridge::IsWindowsPath(windowsPath) ? bridge::ToHostPath(windowsPath) : windowsPath;
    if (bridged->probe) {
        // A fresh probe for every file: one file's bounds are not spent by another's.
        std::string answer;
        return bridged->probe->Restart() && bridged->probe->Ask("O " + hostPath, kOpenAnswerMs, answer) &&
               answer == "1";
    }
    Utf8LocaleScope locale;
    return Host().open(bridged->host, HostWide(hostPath).c_str());
}

const WCHAR* WINAPI MediaInfo_Get(void* handle, int streamKind, size_t streamNumber, const WCHAR* parameter,
                                  int infoKind, int searchKind)
{
    BridgeHandle* bridged = static_cast<BridgeHandle*>(handle);
    if (!bridged)
        return reinterpret_cast<const WCHAR*>(u"");
    if (bridged->probe) {
        std::string answer;
        // snprintf, not std::to_string: that one's unique symbols would keep this module loaded
        // when the program frees it, and Wine cannot load a module that never went away.
        char numbers[96];
        snprintf(numbers, sizeof(numbers), "G %d %zu %d %d ", streamKind, streamNumber, infoKind, searchKind);
        const std::string request =
            numbers + bridge::ToUtf8(parameter ? parameter : reinterpret_cast<const WCHAR*>(u""));
        if (!bridged->probe->Ask(request, kGetAnswerMs, answer))
            answer.clear();
        bridged->lastText = bridge::ToUtf16(answer);
        return bridge::AsWide(bridged->lastText);
    }
    const std::u32string hostParameter = bridge::Utf16ToUtf32(parameter);
    const char32_t* text;
    {
        Utf8LocaleScope locale;
        text = Host().get(bridged->host, streamKind, streamNumber, hostParameter.c_str(), infoKind, searchKind);
    }
    bridged->lastText = bridge::Utf32ToUtf16(text);
    return bridge::AsWide(bridged->lastText);
}

void WINAPI MediaInfo_Close(void* handle)
{
    BridgeHandle* bridged = static_cast<BridgeHandle*>(handle);
    if (!bridged)
        return;
    if (bridged->probe)
        bridged->probe->Stop();
    else
        Host().close(bridged->host);
}

void WINAPI MediaInfo_Delete(void* handle)
{
    BridgeHandle* bridged = static_cast<BridgeHandle*>(handle);
    if (!bridged)
        return;
    if (!bridged->probe)
        Host().destroy(bridged->host);
    delete bridged; // the probe ends with it
}

} // extern "C"
