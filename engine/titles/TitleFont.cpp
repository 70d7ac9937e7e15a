// Title fonts: reading the font value and finding a family that GDI+ can draw with.
#include "engine/titles/TitleFont.h"

#include <cmath>
#include <cwctype>

#include "engine/titles/TemplateFonts.h"

namespace {

// "%d" as scanf reads it: blanks skipped, an optional sign, at least one digit.
bool ScanDecimal(std::wstring_view text, size_t& at, int& value)
{
    // Works on a copy of the position; `at` and `value` change only when a number was read.
    size_t i = at;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    const size_t digits = i;
    long long number = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        // Stops growing once past the int range, so the long long cannot overflow, but the
        // remaining digits are still consumed. "99999999999" ends as 2147483647.
        if (number < 0x7FFFFFFF)
            number = number * 10 + (text[i] - L'0');
        ++i;
    }
    // A sign alone is not a number.
    if (i == digits)
        return false;
    if (number > 0x7FFFFFFF)
        number = 0x7FFFFFFF;
    value = static_cast<int>(negative ? -number : number);
    at = i;
    return true;
}

std::unique_ptr<Gdiplus::FontFamily> InstalledFamily(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    auto family = std::make_unique<Gdiplus::FontFamily>(name.c_str());
    // A missing family does not throw; it is seen only by asking the object.
    if (!family->IsAvailable() || family->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return family;
}

// The generic sans-serif family by name, asked for every time: the cached object of the GDI+
// wrapper would outlive a GDI+ shutdown.
std::wstring GenericSansSerifName()
{
    Gdiplus::GpFontFamily* generic = nullptr;
    if (Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif(&generic) != Gdiplus::Ok || !generic)
        return {};
    // GDI+ expects room for LF_FACESIZE characters. If the call fails the name stays empty, which
    // InstalledFamily refuses.
    wchar_t name[LF_FACESIZE] = {};
    Gdiplus::DllExports::GdipGetFamilyName(generic, name, LANG_NEUTRAL);
    // The handle belongs to this function and is released once the name is copied.
    Gdiplus::DllExports::GdipDeleteFontFamily(generic);
    return name;
}

std::unique_ptr<Gdiplus::FontFamily> FirstInstalledFamily()
{
    Gdiplus::InstalledFontCollection installed;
    if (installed.GetFamilyCount() < 1)
        return nullptr;
    Gdiplus::FontFamily first;
    INT found = 0;
    if (installed.GetFamilies(1, &first, &found) != Gdiplus::Ok || found < 1)
        return nullptr;
    wchar_t name[LF_FACESIZE] = {};
    first.GetFamilyName(name, LANG_NEUTRAL);
    // Opened again by name, so the caller owns an object of its own and not the local one from the
    // collection.
    return InstalledFamily(name);
}

} // namespace

// "Arial, 24" gives size 24, style 0 and two fields read, since blanks before a number are
// skipped. "Arial,24 ,1" also stops at two, because the comma must follow the digits directly.
STitleFontSpec ParseTitleFontSpec(std::wstring_view text)
{
    STitleFontSpec spec;
    size_t at = 0;
    // Stops at 49 characters even without a comma.
    while (at < text.size() && text[at] != L',' && at < kTitleFontFaceCapacity - 1)
        ++at;
    if (at == 0)
        return spec; // "%[^,]" needs one character
    spec.face.assign(text.substr(0, at));
    spec.fieldsRead = 1;
    if (at >= text.size() || text[at] != L',')
        return spec; // the end, or a face longer than the buffer
    ++at;
    if (!ScanDecimal(text, at, spec.size))
        return spec;
    spec.fieldsRead = 2;
    if (at >= text.size() || text[at] != L',')
        return spec;
    ++at;
    if (ScanDecimal(text, at, spec.style))
        spec.fieldsRead = 3;
    return spec;
}

// Members are destroyed in reverse order, so m_family goes before the m_collection it may come
// from.
CTitleFontFamily::~CTitleFontFamily() = default;

std::unique_ptr<CTitleFontFamily> CTitleFontFamily::Find(std::wstring_view face, bool allowFallback)
{
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<CTitleFontFamily> result(new CTitleFontFamily);
    const std::wstring name(face);
    if ((result->m_family = InstalledFamily(name)))
        return result;

    // Windows' GDI+ does not see fonts loaded privately with GDI: use the files themselves.
    const std::vector<std::wstring> files =
        name.empty() ? std::vector<std::wstring>{} : CTemplateFontTable::Instance().FilesOf(name);
    if (!files.empty()) {
        result->m_collection = std::make_unique<Gdiplus::PrivateFontCollection>();
        // The results are not looked at: the family check below decides whether the files gave a
        // usable font.
        for (const std::wstring& file : files)
            result->m_collection->AddFontFile(file.c_str());
        auto family = std::make_unique<Gdiplus::FontFamily>(name.c_str(), result->m_collection.get());
        if (family->IsAvailable() && family->GetLastStatus() == Gdiplus::Ok) {
            result->m_family = std::move(family);
            result->m_source = ESource::TemplateFont;
            return result;
        }
        // The fallback families are installed ones and need no private collection.
        result->m_collection.reset();
    }
    if (!allowFallback)
        return nullptr;

    // Under Wine the generic family can be missing as well; then any installed family will do.
    result->m_source = ESource::Fallback;
    if ((result->m_family = InstalledFamily(GenericSansSerifName())))
        return result;
    if ((result->m_family = FirstInstalledFamily()))
        return result;
    return nullptr;
}

// Relies on m_family being set; Find returns an object only when it is.
std::wstring CTitleFontFamily::Name() const
{
    wchar_t name[LF_FACESIZE] = {};
    m_family->GetFamilyName(name, LANG_NEUTRAL);
    return name;
}

std::unique_ptr<Gdiplus::Font> CTitleFontFamily::MakeFont(float sizePoints, int style) const
{
    // Written as a negation so that NaN is refused as well.
    if (!(sizePoints > 0.0f) || !std::isfinite(sizePoints))
        return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(m_family.get(), sizePoints, style, Gdiplus::UnitPoint);
    // A family can exist without the requested style, so the font is checked separately from the
    // family.
    if (font->GetLastStatus() != Gdiplus::Ok || !font->IsAvailable())
        return nullptr;
    return font;
}

STitleFont MakeTitleFont(const STitleFontSpec& spec)
{
    STitleFont made;
    // No fallback yet, because a face that is found can still fail to give a font; both failures
    // meet in the second attempt.
    made.family = CTitleFontFamily::Find(spec.face, false);
    if (made.family)
        made.font = made.family->MakeFont(static_cast<float>(spec.size), spec.style);
    if (!made.font) {
        // An empty face skips the installed and template lookups and goes straight to the
        // fallback. A size of 0 fails here as well.
        made.family = CTitleFontFamily::Find(L"", true);
        if (made.family)
            made.font = made.family->MakeFont(static_cast<float>(spec.size), spec.style);
    }
    // Leaves either both members set or neither, so testing the font is enough.
    if (!made.font)
        made.family.reset();
    return made;
}
