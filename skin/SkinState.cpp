// The skin engine's process-wide state.
#include "skin/SkinState.h"

namespace nsSkin {

namespace {

std::wstring& SkinFilePath()
{
    static std::wstring path;
    return path;
}

// Read at start-up, before the application starts.
const SSkinMetrics g_metrics = {GetSystemMetrics(SM_CYMENUSIZE), GetSystemMetrics(SM_CXMENUSIZE),
                                GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER),
                                GetSystemMetrics(SM_CYVSCROLL)};

} // namespace

CSkinImageListManager& GetImageListManager()
{
    static CSkinImageListManager manager;
    return manager;
}

CSkinEnumManager& GetEnumManager()
{
    static CSkinEnumManager manager;
    return manager;
}

CSkinFontManager& GetFontManager()
{
    static CSkinFontManager manager;
    return manager;
}

const std::wstring& GetSkinFilePath()
{
    return SkinFilePath();
}

bool SetSkinFile(const std::wstring& path)
{
    const bool changed = path != SkinFilePath();
    if (changed) {
        GetImageListManager().SetSkinPath(path);
        GetEnumManager().Load(path);
        GetFontManager().Load(path);
    }
    SkinFilePath() = path;
    return changed;
}

std::wstring GetSkinEnumItem(const std::wstring& name, int value)
{
    return GetEnumManager().GetText(name, value);
}

const SSkinMetrics& GetSkinMetrics()
{
    return g_metrics;
}

int ClassifyOSVersion(DWORD platformId, DWORD major, DWORD minor)
{
    switch (platformId) {
    case VER_PLATFORM_WIN32s:
        return 1;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (major == 4 && minor == 10)
            return 3;
        if (major == 4 && minor == 90)
            return 4;
        return 2;
    case VER_PLATFORM_WIN32_NT:
        if (major == 4)
            return 6;
        if (major == 5)
            return minor == 0 ? 7 : minor == 1 ? 8 : 5;
        if (major == 6)
            return 9;
        return 5;
    default:
        return 0;
    }
}

int GetOSVersionClass()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info))
        return 0;
#pragma GCC diagnostic pop
    return ClassifyOSVersion(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

} // namespace nsSkin
