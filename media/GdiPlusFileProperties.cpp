// A media file's property records (those GDI+ reports plus the system's own text items) and saving
// a packed bitmap in the format of the path's extension.
#include "media/GdiPlusFile.h"

#include "media/DIB.h"
#include "media/GdiPlusDecode.h"

#include "common/GdiplusEncoders.h"
#include "common/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr PROPID kPathItem = 0xB000;
constexpr PROPID kCreationTimeItem = 0xB001;
constexpr PROPID kAccessTimeItem = 0xB002;
constexpr PROPID kWriteTimeItem = 0xB003;
constexpr PROPID kSizeItem = 0xB004;
constexpr PROPID kFormatItem = 0xB005;
constexpr PROPID kPixelFormatItem = 0xB006;
constexpr PROPID kWidthItem = 0xB007;
constexpr PROPID kHeightItem = 0xB008;
constexpr PROPID kResolutionItem = 0xB009;
constexpr WORD kTextType = 2;

// A UTF-16 text item; `capacity` characters are handed over (at least the text and its terminator).
void AddText(IMediaPropertyList& list, PROPID id, const std::wstring& text, size_t capacity = 0)
{
    std::vector<wchar_t> value(std::max(capacity, text.size() + 1), L'\0');
    std::copy(text.begin(), text.end(), value.begin());
    Gdiplus::PropertyItem item{};
    item.id = id;
    item.length = static_cast<ULONG>(value.size() * sizeof(wchar_t)); // GDI+ counts bytes
    item.type = kTextType;
    item.value = value.data();
    list.Add(&item);
}

std::wstring LocalTimeText(const FILETIME& time)
{
    FILETIME local{};
    SYSTEMTIME parts{};
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &parts))
        return L"";
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", parts.wYear, parts.wMonth, parts.wDay, parts.wHour,
             parts.wMinute, parts.wSecond);
    return text;
}

std::wstring SizeText(unsigned long long size)
{
    wchar_t text[32];
    if (size < 1024ull)
        swprintf(text, 32, L"%dBytes", static_cast<int>(size));
    else if (size < 1048576ull)
        swprintf(text, 32, L"%.2fK", size / 1024.0);
    else if (size < 1073741824ull)
        swprintf(text, 32, L"%.2fM", size / 1048576.0);
    else
        swprintf(text, 32, L"%.2fG", size / 1073741824.0);
    return text;
}

std::wstring FormatName(Gdiplus::Bitmap* bitmap)
{
    GUID format{};
    if (!bitmap || bitmap->GetRawFormat(&format) != Gdiplus::Ok)
        return L"";
    // GDI+ raw formats share one GUID pattern and differ in the first word.
    const struct {
        unsigned long first;
        const wchar_t* name;
    } names[] = {
        {0xb96b3cab, L"BMP"},  {0xb96b3cac, L"EMF"},       {0xb96b3cb2, L"EXIF"}, {0xb96b3cb0, L"GIF"},
        {0xb96b3cb5, L"ICON"}, {0xb96b3cae, L"JPEG"},      {0xb96b3caf, L"PNG"},  {0xb96b3cb1, L"TIFF"},
        {0xb96b3cad, L"WMF"},  {0xb96b3ca9, L"Undefined"},
    };
    constexpr GUID pattern = {0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    for (const auto& row : names) {
        GUID known = pattern;
        known.Data1 = row.first;
        if (IsEqualGUID(format, known))
            return row.name;
    }
    return L"";
}

std::wstring PixelFormatName(Gdiplus::PixelFormat format)
{
    const struct {
        Gdiplus::PixelFormat format;
        const wchar_t* name;
    } names[] = {
        {PixelFormat1bppIndexed, L"1bppIndexed"},     {PixelFormat4bppIndexed, L"4bppIndexed"},
        {PixelFormat8bppIndexed, L"8bppIndexed"},     {PixelFormat16bppGrayScale, L"16bppGrayScale"},
        {PixelFormat16bppRGB555, L"16bppRGB555"},     {PixelFormat16bppRGB565, L"16bppRGB565"},
        {PixelFormat16bppARGB1555, L"16bppARGB1555"}, {PixelFormat24bppRGB, L"24bppRGB"},
        {PixelFormat32bppRGB, L"32bppRGB"},           {PixelFormat32bppARGB, L"32bppARGB"},
        {PixelFormat32bppPARGB, L"32bppPARGB"},       {PixelFormat48bppRGB, L"48bppRGB"},
        {PixelFormat64bppARGB, L"64bppARGB"},         {PixelFormat64bppPARGB, L"64bppPARGB"},
    };
    for (const auto& row : names) {
        if (row.format == format)
            return row.name;
    }
    return L"Unknow Type";
}

int AddGdiplusItems(IMediaPropertyList& list, Gdiplus::Bitmap& bitmap)
{
    UINT total = 0;
    UINT count = 0;
    if (bitmap.GetPropertySize(&total, &count) != Gdiplus::Ok || count == 0 || total == 0)
        return 0;
    std::vector<BYTE> buffer(total);
    auto* items = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    if (bitmap.GetAllPropertyItems(total, count, items) != Gdiplus::Ok)
        return 0;
    for (UINT i = 0; i < count; ++i)
        list.Add(&items[i]);
    return static_cast<int>(count);
}

std::wstring MimeTypeFor(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? path : path.substr(dot + 1);
    const struct {
        const wchar_t* extension;
        const wchar_t* mime;
    } types[] = {
        {L"jpg", L"image/jpeg"}, {L"jpeg", L"image/jpeg"}, {L"jpe", L"image/jpeg"},  {L"bmp", L"image/bmp"},
        {L"gif", L"image/gif"},  {L"tif", L"image/tiff"},  {L"tiff", L"image/tiff"}, {L"png", L"image/png"},
    };
    for (const auto& row : types) {
        if (CompareStringOrdinal(extension.c_str(), -1, row.extension, -1, TRUE) == CSTR_EQUAL)
            return row.mime;
    }
    return extension;
}

} // namespace

int CGdiPlusFile::GetProperties(IMediaPropertyList* list)
{
    if (!list)
        return 0;
    const auto bitmap = OpenGdiplusBitmap(m_path);
    int added = bitmap ? AddGdiplusItems(*list, *bitmap) : 0;

    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (GetFileAttributesExW(m_path, GetFileExInfoStandard, &attributes)) {
        AddText(*list, kPathItem, m_path, kMediaPathCapacity);
        AddText(*list, kCreationTimeItem, LocalTimeText(attributes.ftCreationTime));
        AddText(*list, kAccessTimeItem, LocalTimeText(attributes.ftLastAccessTime));
        AddText(*list, kWriteTimeItem, LocalTimeText(attributes.ftLastWriteTime));
        AddText(*list, kSizeItem,
                SizeText(static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow));
        added += 5;
    }

    wchar_t text[64];
    AddText(*list, kFormatItem, FormatName(bitmap.get()));
    AddText(*list, kPixelFormatItem, PixelFormatName(bitmap ? bitmap->GetPixelFormat() : 0));
    swprintf(text, 64, L"%d", bitmap ? static_cast<int>(bitmap->GetWidth()) : 0);
    AddText(*list, kWidthItem, text);
    swprintf(text, 64, L"%d", bitmap ? static_cast<int>(bitmap->GetHeight()) : 0);
    AddText(*list, kHeightItem, text);
    swprintf(text, 64, L"%.2f*%.2f", bitmap ? bitmap->GetHorizontalResolution() : 0.0,
             bitmap ? bitmap->GetVerticalResolution() : 0.0);
    AddText(*list, kResolutionItem, text);
    return added + 5;
}

BOOL CGdiPlusFile::SaveDIB(nsDIBFilter::CDIB* dib, IMediaPropertyList* props)
{
    if (!dib || !dib->IsValid() || dib->Width() <= 0 || dib->Height() <= 0)
        return FALSE;
    CLSID encoder{};
    if (!GetImageEncoderClsid(MimeTypeFor(m_path).c_str(), &encoder))
        return FALSE;
    // The first stored row is the top row, whatever the header's sign says.
    Gdiplus::Bitmap bitmap(dib->Width(), dib->Height(), dib->Width() * 4, PixelFormat32bppRGB, dib->Pixels());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    if (props) {
        const int count = props->GetCount();
        for (int i = 0; i < count; ++i) {
            Gdiplus::PropertyItem item{};
            if (props->GetItem(i, &item))
                bitmap.SetPropertyItem(&item);
            free(item.value);
        }
    }
    return bitmap.Save(m_path, &encoder, nullptr) == Gdiplus::Ok;
}
