// Named product texts (name, version, addresses) from the product file the program ships.
// Served by the version-information module's object (ID_BuildmarkModule).
#pragma once

#include <windows.h>

inline constexpr GUID IID_IProductInfo = {0x5370E109, 0x53F4, 0x4FAA, {0xAD, 0x58, 0xD6, 0x97, 0x33, 0x8C, 0x43, 0x09}};

struct IProductInfo {
    // *text is a copy made with CoTaskMemAlloc, which the caller frees with CoTaskMemFree (the
    // text crosses library boundaries). A key that the file does not have gives null and
    // HRESULT_FROM_WIN32(ERROR_NOT_FOUND); an empty value gives an empty text and S_OK.
    virtual HRESULT GetInfoString(const wchar_t* key, wchar_t** text, int reserved) = 0;

protected:
    ~IProductInfo() = default;
};
