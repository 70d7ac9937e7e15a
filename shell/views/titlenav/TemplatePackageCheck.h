// The one walk over a package that both the check and the install use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsTitleNav {

class CPackageStream;

// One file of a checked package: its name as it will be written and where its bytes lie.
struct SPackageItem {
    std::wstring name;
    uint64_t offset = 0;
    uint32_t size = 0;
};

// Reads the whole package once through the stream: the layout, every name, every font, the
// description, and the checksum over everything read. Only a font or the description is held
// while it is checked. False with a sentence that says why (the checksum's first).
bool CheckTemplatePackage(CPackageStream& stream, std::vector<SPackageItem>& items, std::wstring& problem);

} // namespace nsTitleNav
