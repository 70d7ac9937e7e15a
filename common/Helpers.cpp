// Small shared helpers.
#include "common/Helpers.h"

#include <cwctype>
#include <mutex>

#include "common/TrimText.h"

namespace {

bool IsBlank(wchar_t c)
{
    return std::iswspace(c) != 0;
}

std::wstring Trimmed(const std::wstring& text)
{
    return nsWin::TrimmedWhere(text, IsBlank);
}

// Leading blanks skipped, reading stops at the first non-digit; no number gives 0.
int LeadingDecimal(const std::wstring& text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    long long value = 0;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && value < 0x7FFFFFFF)
        value = value * 10 + (text[at++] - L'0');
    return static_cast<int>(negative ? -value : value);
}

} // namespace

template <typename Text>
static Text FolderFromPathImpl(const Text& path)
{
    const size_t at = path.find_last_of('\\');
    return at == Text::npos ? Text() : path.substr(0, at + 1);
}

std::wstring FolderFromPath(const std::wstring& path)
{
    return FolderFromPathImpl(path);
}
std::string FolderFromPath(const std::string& path)
{
    return FolderFromPathImpl(path);
}

std::wstring GetModuleFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return FolderFromPath(std::wstring(path));
}

std::wstring GetModulePath(const std::wstring& relativeName)
{
    // Filled once for the process; the program folder does not change while it runs.
    static std::once_flag filled;
    static wchar_t folder[MAX_PATH] = {};
    std::call_once(filled, [] {
        const std::wstring text = GetModuleFolder();
        lstrcpynW(folder, text.c_str(), MAX_PATH);
    });
    if (relativeName.empty())
        OutputDebugStringW(L"GetModulePath function 's Param Invalied !");
    return std::wstring(folder) + relativeName;
}

std::wstring FormatTimeHMS(int seconds)
{
    if (seconds <= 0)
        return L"00:00:00";
    wchar_t text[32];
    swprintf(text, 32, L"%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

COLORREF ParseColorRGB(std::wstring& text)
{
    const int red = LeadingDecimal(PopCommaToken(text)) & 0xFF;
    const int green = LeadingDecimal(PopCommaToken(text)) & 0xFF;
    const int blue = LeadingDecimal(PopCommaToken(text)) & 0xFF;
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

std::wstring PopCommaToken(std::wstring& text)
{
    const size_t comma = text.find(L',');
    if (comma == std::wstring::npos) {
        std::wstring token;
        token.swap(text);
        return token;
    }
    std::wstring token = text.substr(0, comma);
    text = Trimmed(text.substr(comma + 1));
    return token;
}

std::wstring CSkinTokenReader::Next()
{
    std::wstring token;
    size_t at = m_at;
    bool separated = false;
    for (; at < m_end; ++at) {
        ++m_work;
        const wchar_t c = m_text[at];
        if (c == L',' && at > m_at && m_text[at - 1] == L'\\') {
            token.back() = L','; // the escaped comma becomes an ordinary character
            continue;
        }
        if (c == L',') {
            separated = true;
            break;
        }
        token += c;
    }
    if (separated) {
        // The rest is trimmed on both sides; its end only once.
        m_at = at + 1;
        while (m_at < m_end && IsBlank(m_text[m_at]))
            ++m_at, ++m_work;
        while (m_end > m_at && IsBlank(m_text[m_end - 1]))
            --m_end, ++m_work;
    } else {
        m_at = m_end;
    }
    token = Trimmed(token);
    if (!token.empty() && token.front() == L'"' && token.back() == L'"')
        token = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::wstring();
    return token;
}

std::wstring ReadSkinToken(std::wstring& text)
{
    CSkinTokenReader reader(text);
    std::wstring token = reader.Next();
    text.assign(reader.Rest());
    return token;
}
