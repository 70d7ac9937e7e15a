// Named integer and text settings kept between runs, plus the help and update actions.
// Served by the settings module's object (ID_SetkeeperModule).
#pragma once

#include <windows.h>

inline constexpr GUID IID_IAppSettings = {0x92EA0EEC, 0x099E, 0x4DB2, {0xA8, 0xF4, 0xF7, 0x9E, 0x76, 0x10, 0x39, 0xE8}};

// Names are compared ignoring ASCII letter case. The last argument of each accessor is reserved:
// callers pass 0 or 1 and the store treats both alike.
struct IAppSettings {
    // The stored integer, or defaultValue when the setting is missing or not a number.
    virtual int GetInt(const wchar_t* name, int defaultValue, int reserved) = 0;
    virtual HRESULT SetInt(const wchar_t* name, int value, int reserved) = 0;
    // Always terminates the buffer: the stored text (cut to capacity - 1, S_FALSE then), or an
    // empty text and S_FALSE when the setting is missing.
    virtual HRESULT GetString(const wchar_t* name, wchar_t* buffer, int capacity, int reserved) = 0;
    virtual HRESULT SetString(const wchar_t* name, const wchar_t* value, int reserved) = 0;
    // The same with an 8-bit name and buffer, both in the ANSI code page.
    virtual HRESULT GetStringA(const char* name, char* buffer, int capacity, int reserved) = 0;
    // Opens the product's help file.
    virtual HRESULT ShowHelp() = 0;
    // Opens the product's update page, or says that none is configured.
    virtual HRESULT CheckForUpdates() = 0;

protected:
    ~IAppSettings() = default;
};
