// Skin enumerations.
#include "skin/SkinEnums.h"

#include "common/Helpers.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

#include <windows.h>

namespace nsSkin {

CSkinEnum::CSkinEnum(std::wstring value)
{
    m_name = PopCommaToken(value);
    m_first = ReadSkinNumber(PopCommaToken(value));
    m_last = ReadSkinNumber(PopCommaToken(value));
    m_repeat = ReadSkinNumber(PopCommaToken(value));
    if (m_repeat <= 0 || m_last < m_first)
        return;
    const long long values = static_cast<long long>(m_last) - m_first + 1;
    for (long long v = 0; v < values && m_texts.size() < kMaxTexts; ++v) {
        const std::wstring text = PopCommaToken(value);
        for (int copy = 0; copy < m_repeat && m_texts.size() < kMaxTexts; ++copy)
            m_texts.push_back(text);
    }
}

std::wstring CSkinEnum::GetText(int value) const
{
    if (m_texts.empty() || value < m_first || value > m_last)
        return std::wstring();
    const long long index = static_cast<long long>(value) - m_first;
    return index < static_cast<long long>(m_texts.size()) ? m_texts[static_cast<size_t>(index)] : std::wstring();
}

int CSkinEnumManager::Load(const std::wstring& skinFilePath)
{
    if (GetFileAttributesW(skinFilePath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    m_enums.clear();
    std::vector<std::wstring> lines;
    CSkinIniFile(skinFilePath).ReadSection(L"ENUMS", lines);
    WalkSkinEntriesUntilGap(
        lines, [this](int, std::wstring value) { m_enums.push_back(std::make_unique<CSkinEnum>(std::move(value))); });
    return 1;
}

std::wstring CSkinEnumManager::GetText(const std::wstring& name, int value) const
{
    for (const auto& table : m_enums)
        if (_wcsicmp(table->GetName().c_str(), name.c_str()) == 0)
            return table->GetText(value);
    return std::wstring();
}

} // namespace nsSkin
