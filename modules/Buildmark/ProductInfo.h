// IProductInfo over the product file "Product.ini" that ships in the program folder (section
// [Product]). The file is read with the system's INI functions, so it is kept in plain ASCII.
#pragma once

#include <string>

#include "interfaces/ProductInfo.h"
#include "modulekit/DebugOutput.h"

class CProductInfo final : public IProductInfo {
public:
    static constexpr wchar_t kFileName[] = L"Product.ini";
    static constexpr wchar_t kSection[] = L"Product";

    CProductInfo(std::wstring path, IDebugOutput& debug);
    CProductInfo(const CProductInfo&) = delete;
    CProductInfo& operator=(const CProductInfo&) = delete;

    HRESULT GetInfoString(const wchar_t* key, wchar_t** text, int reserved) override;

    // Writes one debug line when the file is missing; true when it is there.
    bool CheckFile() const;
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
    IDebugOutput& m_debug;
};
