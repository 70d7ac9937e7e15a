// Skin fonts: [FONTSINFO] entries, font keys and the font cache.
#include "skin/SkinFonts.h"

#include "classlib/App.h"
#include "common/Gdi.h"
#include "common/StringConv.h"
#include "common/Helpers.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

namespace nsSkin {

CSkinFontKey::CSkinFontKey(std::wstring face, int points, int weight, bool underline, bool italic)
    : m_face(std::move(face)), m_code(static_cast<WORD>(((points & 0xFF) << 8) | (((weight / 100) & 0xF) << 4) |
                                                        (underline ? 2 : 0) | (italic ? 1 : 0)))
{
}

bool CSkinFontKey::operator<(const CSkinFontKey& other) const
{
    if (m_code != other.m_code)
        return m_code < other.m_code;
    return _wcsicmp(m_face.c_str(), other.m_face.c_str()) < 0;
}

std::unique_ptr<_FONT_INFO> ParseFontInfo(std::wstring value)
{
    auto info = std::make_unique<_FONT_INFO>();
    const auto number = [&value] { return ReadSkinNumber(ReadSkinToken(value)); };
    const auto rect = [&number] {
        RECT r;
        r.left = number();
        r.top = number();
        r.right = number();
        r.bottom = number();
        return r;
    };
    nsWin::CopyBounded(info->name, _FONT_INFO::kNameCharacters, ReadSkinToken(value));
    const int size = number();
    const int weight = number();
    std::wstring face = ReadSkinToken(value);
    const int underline = number();
    const int italic = number();
    info->format = number();
    info->shadow = number();
    info->shadowColor = ReadSkinColor(value);
    info->shadowDx = number();
    info->shadowDy = number();
    info->textMargins = rect();
    info->normalColor = ReadSkinColor(value);
    info->overColor = ReadSkinColor(value);
    info->downColor = ReadSkinColor(value);
    info->disabledColor = ReadSkinColor(value);
    info->overOffsets = rect();
    info->downOffsets = rect();
    info->fontKey = CSkinFontKey(std::move(face), size, weight, underline != 0, italic != 0);
    return info;
}

int CSkinFontManager::Load(const std::wstring& skinFilePath)
{
    if (GetFileAttributesW(skinFilePath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    Clear();
    std::vector<std::wstring> lines;
    CSkinIniFile(skinFilePath).ReadSection(L"FONTSINFO", lines);
    WalkSkinEntriesUntilGap(lines,
                            [this](int, std::wstring value) { m_fonts.push_back(ParseFontInfo(std::move(value))); });
    return 1;
}

_FONT_INFO* CSkinFontManager::GetFont(const std::wstring& name)
{
    for (auto& info : m_fonts) {
        if (name == info->name) {
            info->font = GetSkinFont(info->fontKey);
            return info.get();
        }
    }
    return nullptr;
}

CFont* CSkinFontCache::Find(const CSkinFontKey& key) const
{
    const auto found = m_fonts.find(key);
    return found == m_fonts.end() ? nullptr : found->second.get();
}

CFont* CSkinFontCache::Add(const CSkinFontKey& key, std::unique_ptr<CFont> font)
{
    auto& slot = m_fonts[key];
    slot = std::move(font);
    return slot.get();
}

CFont* GetSkinFont(const CSkinFontKey& key)
{
    if (!key.HasFont())
        return nullptr;
    CSkinFontCache& cache = GetSkinFontCache();
    if (CFont* cached = cache.Find(key))
        return cached;
    LOGFONTW logfont{};
    if (HWND main = CWinApp::GetMainWindow()) {
        if (HFONT mainFont = reinterpret_cast<HFONT>(SendMessageW(main, WM_GETFONT, 0, 0)))
            GetObjectW(mainFont, sizeof(logfont), &logfont);
    } else {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(logfont), &logfont);
    }
    logfont.lfWeight = key.GetWeight();
    logfont.lfItalic = key.IsItalic() ? TRUE : FALSE;
    logfont.lfUnderline = key.IsUnderline() ? TRUE : FALSE;
    const nsWin::CWindowDC desktop(GetDesktopWindow());
    logfont.lfHeight = -MulDiv(key.GetPoints(), GetDeviceCaps(desktop, LOGPIXELSY), 72);
    if (!key.GetFace().empty())
        nsWin::CopyBounded(logfont.lfFaceName, LF_FACESIZE, key.GetFace());
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(logfont))
        return nullptr; // not cached: a later request tries again
    return cache.Add(key, std::move(font));
}

CSkinFontCache& GetSkinFontCache()
{
    static CSkinFontCache cache;
    return cache;
}

void FreeSkinFonts()
{
    GetSkinFontCache().Clear();
}

} // namespace nsSkin
