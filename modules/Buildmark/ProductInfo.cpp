// Product texts from the shipped product file.
#include "modules/Buildmark/ProductInfo.h"

#include <objbase.h>

#include <cwchar>
#include <vector>

namespace {

// A value no product file holds, so that a missing key can be told from an empty one.
constexpr wchar_t kMissing[] = L"\x01\x02missing";
constexpr DWORD kLargestValue = 1u << 16;

} // namespace

CProductInfo::CProductInfo(std::wstring path, IDebugOutput& debug) : m_path(std::move(path)), m_debug(debug) {}

bool CProductInfo::CheckFile() const
{
    const DWORD attributes = GetFileAttributesW(m_path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    const std::wstring line =
        L"Buildmark: the product file \"" + m_path + L"\" is missing; no product text is known.\n";
    m_debug.Write(line.c_str());
    return false;
}

HRESULT CProductInfo::GetInfoString(const wchar_t* key, wchar_t** text, int)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    if (!key || !*key)
        return E_INVALIDARG;

    std::vector<wchar_t> buffer(512);
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileStringW(kSection, key, kMissing, buffer.data(), static_cast<DWORD>(buffer.size()),
                                          m_path.c_str());
        if (length + 1 < buffer.size() || buffer.size() >= kLargestValue)
            break;
        buffer.resize(buffer.size() * 2); // the value was cut: read it again with more room
    }
    if (wcscmp(buffer.data(), kMissing) == 0)
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

    const size_t bytes = (static_cast<size_t>(length) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    wmemcpy(copy, buffer.data(), length);
    copy[length] = L'\0';
    *text = copy;
    return S_OK;
}
