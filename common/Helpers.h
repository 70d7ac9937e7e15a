// Small shared helpers: the program folder, clock text, colours and comma-token readers.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Folder of the program file with its trailing backslash; empty when the path has no backslash.
std::wstring GetModuleFolder();
// The program folder followed by a relative name.
std::wstring GetModulePath(const std::wstring& relativeName);
// Seconds as "%02d:%02d:%02d" (hours not limited to two digits); 0 or less gives "00:00:00".
std::wstring FormatTimeHMS(int seconds);
// "r, g, b" into a Windows colour value; missing parts count as 0.
COLORREF ParseColorRGB(std::wstring& text);
// The text before the first comma, unchanged; the text keeps the rest, trimmed.
std::wstring PopCommaToken(std::wstring& text);
// The skin and profile-list token: backslash-escaped commas, trimming, one pair of quotes removed.
std::wstring ReadSkinToken(std::wstring& text);

// ReadSkinToken's tokens one after another, without copying the rest of a long list for each.
class CSkinTokenReader {
public:
    explicit CSkinTokenReader(std::wstring_view text) : m_text(text), m_end(text.size()) {}
    // True when ReadSkinToken would be given an empty text.
    bool AtEnd() const { return m_at >= m_end; }
    std::wstring Next();
    // What ReadSkinToken leaves in the text after the tokens read so far.
    std::wstring_view Rest() const { return m_text.substr(m_at, m_end - m_at); }
    // Characters looked at so far.
    size_t Work() const { return m_work; }

private:
    std::wstring_view m_text;
    size_t m_at = 0;
    size_t m_end;
    size_t m_work = 0;
};

// The folder of a full path with its trailing backslash (empty without one).
std::wstring FolderFromPath(const std::wstring& path);
std::string FolderFromPath(const std::string& path);
