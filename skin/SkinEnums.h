// Named tables of the skin ([ENUMS]) that turn a number into a text.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace nsSkin {

class CSkinEnum {
public:
    // Built from one [ENUMS] value: name, first, last, repeat, then one text per value.
    explicit CSkinEnum(std::wstring value);
    virtual ~CSkinEnum() = default;

    // At most this many texts are kept, however large a broken skin makes the table.
    static constexpr size_t kMaxTexts = 65536;

    // The text of the value; empty outside first..last or past the kept texts.
    std::wstring GetText(int value) const;
    const std::wstring& GetName() const { return m_name; }
    size_t GetTextCount() const { return m_texts.size(); }

private:
    std::wstring m_name;
    std::vector<std::wstring> m_texts;
    int m_first = 0;
    int m_last = 0;
    int m_repeat = 0;
};

class CSkinEnumManager {
public:
    CSkinEnumManager() = default;
    virtual ~CSkinEnumManager() = default;
    CSkinEnumManager(const CSkinEnumManager&) = delete;
    CSkinEnumManager& operator=(const CSkinEnumManager&) = delete;

    // 0 when the file does not exist (the tables stay); else the tables of its [ENUMS], 1.
    int Load(const std::wstring& skinFilePath);
    // The text in the first table of that name (compared ignoring case); empty when none.
    std::wstring GetText(const std::wstring& name, int value) const;
    size_t GetEnumCount() const { return m_enums.size(); }

private:
    std::vector<std::unique_ptr<CSkinEnum>> m_enums;
};

} // namespace nsSkin
