// Named caption styles of the skin ([FONTSINFO]) and the process-wide cache of their fonts.
#pragma once

#include "classlib/GdiObjects.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nsSkin {

// Face, point size, weight, underline and italic, packed into one 16-bit code.
class CSkinFontKey {
public:
    CSkinFontKey() = default;
    CSkinFontKey(std::wstring face, int points, int weight, bool underline, bool italic);

    // Below 256 (point size 0) there is no font.
    WORD GetCode() const { return m_code; }
    const std::wstring& GetFace() const { return m_face; }
    int GetPoints() const { return m_code >> 8; }
    int GetWeight() const { return ((m_code >> 4) & 0xF) * 100; }
    bool IsUnderline() const { return (m_code & 2) != 0; }
    bool IsItalic() const { return (m_code & 1) != 0; }
    bool HasFont() const { return m_code >= 256; }

    // By code, then by face ignoring case.
    bool operator<(const CSkinFontKey& other) const;

private:
    std::wstring m_face;
    WORD m_code = 0;
};

// One [FONTSINFO] entry.
struct _FONT_INFO {
    static constexpr size_t kNameCharacters = 260;
    wchar_t name[kNameCharacters] = {}; // cut to 259 characters
    int format = 0;
    int shadow = 0;
    COLORREF shadowColor = 0;
    int shadowDx = 0;
    int shadowDy = 0;
    RECT textMargins{};
    COLORREF normalColor = 0;
    COLORREF overColor = 0;
    COLORREF downColor = 0;
    COLORREF disabledColor = 0;
    RECT overOffsets{};
    RECT downOffsets{};
    CSkinFontKey fontKey;
    CFont* font = nullptr; // owned by the font cache; filled by every lookup
};

// Builds one entry from a [FONTSINFO] value (37 skin tokens).
std::unique_ptr<_FONT_INFO> ParseFontInfo(std::wstring value);

class CSkinFontManager {
public:
    CSkinFontManager() = default;
    virtual ~CSkinFontManager() = default;
    CSkinFontManager(const CSkinFontManager&) = delete;
    CSkinFontManager& operator=(const CSkinFontManager&) = delete;

    // 0 when the file does not exist (the entries stay); else the entries of its [FONTSINFO], 1.
    int Load(const std::wstring& skinFilePath);
    // The first entry of exactly that name, its font filled from the cache; null when none.
    _FONT_INFO* GetFont(const std::wstring& name);
    void Clear() { m_fonts.clear(); }
    size_t GetFontCount() const { return m_fonts.size(); }

private:
    std::vector<std::unique_ptr<_FONT_INFO>> m_fonts;
};

class CSkinFontCache {
public:
    CSkinFontCache() = default;
    ~CSkinFontCache() { Clear(); }
    CSkinFontCache(const CSkinFontCache&) = delete;
    CSkinFontCache& operator=(const CSkinFontCache&) = delete;

    CFont* Find(const CSkinFontKey& key) const;
    CFont* Add(const CSkinFontKey& key, std::unique_ptr<CFont> font);
    void Clear() { m_fonts.clear(); }
    size_t Size() const { return m_fonts.size(); }

private:
    std::map<CSkinFontKey, std::unique_ptr<CFont>> m_fonts;
};

// The cached font for the key, made on first request; none for a key without a font.
CFont* GetSkinFont(const CSkinFontKey& key);
CSkinFontCache& GetSkinFontCache();
void FreeSkinFonts();

} // namespace nsSkin
