// Fonts of title texts: the "face,size,style" font value and the GDI+ family behind a face.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>
#include <string_view>

// The face as read into a 50-character buffer, as the pattern "%[^,],%d,%d" reads it.
constexpr size_t kTitleFontFaceCapacity = 50;

struct STitleFontSpec {
    std::wstring face;  // at most kTitleFontFaceCapacity - 1 characters
    int size = 10;      // points
    int style = 0;      // GDI+ style bits: 1 bold, 2 italic, 4 underline, 8 strikeout
    int fieldsRead = 0; // how many of face, size and style the text held
};

// Reads the font value like "%49[^,],%d,%d": a longer face is cut, and then neither size nor
// style is read (the defaults stay).
STitleFontSpec ParseTitleFontSpec(std::wstring_view text);

// A GDI+ font family found for a face, with the private collection that holds it when it is a
// template font loaded by this process.
class CTitleFontFamily {
public:
    enum class ESource { Installed, TemplateFont, Fallback };

    // Looks for the face among the installed families, then among the template fonts loaded in
    // this process. With a fallback, a missing face gives the generic sans-serif family and,
    // when even that is missing, the first installed family. Null when nothing is found.
    static std::unique_ptr<CTitleFontFamily> Find(std::wstring_view face, bool allowFallback);

    CTitleFontFamily(const CTitleFontFamily&) = delete;
    CTitleFontFamily& operator=(const CTitleFontFamily&) = delete;
    ~CTitleFontFamily();

    const Gdiplus::FontFamily& Family() const { return *m_family; }
    std::wstring Name() const;
    ESource Source() const { return m_source; }

    // A font of this family in points; null for a size that is not positive (Wine would make a
    // zero-size font without complaint, Windows refuses one) or when GDI+ cannot make it.
    std::unique_ptr<Gdiplus::Font> MakeFont(float sizePoints, int style) const;

private:
    CTitleFontFamily() = default;

    std::unique_ptr<Gdiplus::PrivateFontCollection> m_collection;
    std::unique_ptr<Gdiplus::FontFamily> m_family;
    ESource m_source = ESource::Installed;
};

// The family and font of a text element: the face of the font value, or the fallback family
// with the same size and style when the face or its font cannot be made.
struct STitleFont {
    std::unique_ptr<CTitleFontFamily> family;
    std::unique_ptr<Gdiplus::Font> font;
};
STitleFont MakeTitleFont(const STitleFontSpec& spec);
