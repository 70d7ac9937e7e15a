// Reading and writing the input history with explicit code-page 936 conversion.
#include "skin/InputHistory.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <share.h>

namespace nsSkin {

namespace {

std::wstring FromCodePage(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    const int length =
        MultiByteToWideChar(kInputHistoryCodePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(kInputHistoryCodePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

// False when the code page cannot hold the text.
bool ToCodePage(const std::wstring& text, std::string& bytes)
{
    bytes.clear();
    if (text.empty())
        return true;
    BOOL lost = FALSE;
    const int length = WideCharToMultiByte(kInputHistoryCodePage, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost)
        return false;
    bytes.resize(static_cast<size_t>(length));
    WideCharToMultiByte(kInputHistoryCodePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                        nullptr, &lost);
    return !lost;
}

} // namespace

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring GetInputHistoryPath()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    const size_t slash = path.find_last_of(L'\\');
    path.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return path + L"config\\HistroyRecord.bin";
}

void TidyInputHistory(std::vector<std::wstring>& items)
{
    std::vector<std::wstring> kept;
    for (std::wstring& item : items) {
        if (item.empty())
            continue;
        bool seen = false;
        for (const std::wstring& earlier : kept)
            seen = seen || EqualsIgnoringCase(earlier, item);
        if (!seen)
            kept.push_back(std::move(item));
        if (kept.size() == kInputHistoryLimit)
            break;
    }
    items = std::move(kept);
}

std::wstring CleanInputHistoryEntry(std::wstring text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c < 32 || c == 127; }), text.end());
    if (text.size() > kInputHistoryEntryLimit) {
        text.resize(kInputHistoryEntryLimit);
        if (IS_HIGH_SURROGATE(text.back()))
            text.pop_back();
    }
    return text;
}

void AddInputHistoryEntry(std::vector<std::wstring>& items, const std::wstring& text)
{
    std::wstring entry = CleanInputHistoryEntry(text);
    if (entry.empty())
        return;
    items.insert(items.begin(), std::move(entry));
    TidyInputHistory(items);
}

bool LoadInputHistory(const std::wstring& path, std::vector<std::wstring>& items, size_t* work)
{
    items.clear();
    FILE* file = _wfsopen(path.c_str(), L"rb", _SH_DENYNO);
    if (!file)
        return false;
    std::string bytes;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.append(buffer, read);
    fclose(file);
    // Lines end with CR LF (a lone LF or CR is taken too). The newest is the last line: the lines
    // are taken from the end until the list is full, so a long file costs no more than a short one.
    // A code-page character takes at most two bytes, so twice the entry limit is enough of a line.
    constexpr size_t kMaxLineBytes = 2 * kInputHistoryEntryLimit;
    size_t steps = 0;
    size_t end = bytes.size();
    while (end > 0 && items.size() < kInputHistoryLimit) {
        ++steps;
        const size_t separator = bytes.find_last_of("\r\n", end - 1);
        const size_t start = separator == std::string::npos ? 0 : separator + 1;
        const std::string line = bytes.substr(start, std::min(end - start, kMaxLineBytes));
        const std::wstring item = line.empty() ? std::wstring() : CleanInputHistoryEntry(FromCodePage(line));
        bool seen = item.empty();
        for (const std::wstring& newer : items)
            seen = seen || EqualsIgnoringCase(newer, item);
        if (!seen)
            items.push_back(item);
        if (separator == std::string::npos)
            end = 0;
        else if (bytes[separator] == '\n' && separator > 0 && bytes[separator - 1] == '\r')
            end = separator - 1;
        else
            end = separator;
    }
    if (work)
        *work = steps;
    return true;
}

bool SaveInputHistory(const std::wstring& path, const std::vector<std::wstring>& items)
{
    std::string text;
    const size_t count = std::min(items.size(), kInputHistoryLimit);
    for (size_t i = count; i-- > 0;) {
        std::string line;
        if (items[i].empty() || !ToCodePage(items[i], line))
            continue;
        text += line + "\r\n";
    }
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

} // namespace nsSkin
