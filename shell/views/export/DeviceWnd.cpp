// The device page: the profile's picture, the quality choice and the name and folder texts.
#include "shell/views/export/DeviceWnd.h"

#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>
#include <gdiplus.h>

#include "common/CaseFold.h"
#include "common/Path.h"
#include "common/TextDecode.h"
#include "skin/BitmapComboBox.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"

namespace {

// Quality choices of "cbOutPutMode" and the notice shown for each.
struct SQualityChoice {
    const wchar_t* item;
    const wchar_t* notice;
};
constexpr SQualityChoice kQualities[] = {
    {L"Quick Mode", L"Apply to common video"},
    {L"Standard Mode", L"Apply to Standard-Definition video"},
    {L"Advanced Mode", L"Apply to High-Definition video"},
};

// 16u << 20 is 16,777,216 bytes (16 MiB), the limit handed to the file read. Sizes in that range
// also fit the UINT that the memory stream takes.
constexpr size_t kLargestPicture = 16u << 20;

// Read into memory first, so that the file stays free, and copied so that no stream is kept.
std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path)
{
    std::string bytes;
    if (nsWin::ReadFileBytes(path, kLargestPicture, bytes) != nsWin::EFileBytesRead::Ok || bytes.empty())
        return nullptr;
    // The stream gets its own copy of the bytes, and this function owns the reference and has to
    // release it.
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    if (!stream)
        return nullptr;
    // GDI+ can hand back an object for data it could not decode, so the pointer alone proves
    // nothing; the status and both sizes are checked before use. A bitmap made from a stream needs
    // that stream for its whole life, which is why the pixels are drawn into a second, independent
    // bitmap.
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
    std::unique_ptr<Gdiplus::Bitmap> copy;
    if (decoded && decoded->GetLastStatus() == Gdiplus::Ok && decoded->GetWidth() > 0 && decoded->GetHeight() > 0) {
        copy = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(decoded->GetWidth()),
                                                 static_cast<INT>(decoded->GetHeight()), PixelFormat32bppPARGB);
        Gdiplus::Graphics graphics(copy.get());
        // The explicit width and height make this a pixel for pixel copy. Without them GDI+ would
        // scale the picture by the resolution stored in the file.
        graphics.DrawImage(decoded.get(), 0, 0, static_cast<INT>(decoded->GetWidth()),
                           static_cast<INT>(decoded->GetHeight()));
        if (copy->GetLastStatus() != Gdiplus::Ok)
            copy.reset();
    }
    // The order matters: the decoded bitmap may still use the stream, so it is destroyed before
    // the reference is given up.
    decoded.reset();
    stream->Release();
    return copy;
}

} // namespace

CDeviceWnd::CDeviceWnd() : CSkinDialogChild(kChildTemplate)
{
    SetSkinName(L"DeviceWnd");
}

CDeviceWnd::~CDeviceWnd() = default;

BOOL CDeviceWnd::OnInitDialog()
{
    const BOOL result = CSkinDialogChild::OnInitDialog();
    const std::wstring skinFile = nsSkin::GetSkinFilePath();
    const CSkinIniFile ini(skinFile);
    std::wstring rect = ini.GetString(L"DeviceWnd", L"DevImage", L"");
    m_devicePictureRect = nsSkin::ReadSkinRect(rect);
    // The icons lie beside the skin file: a skin file in C:\Skin gives C:\Skin\Icons\. The closing
    // backslash is needed because LoadDevicePicture appends the icon name directly.
    m_iconFolder = nsWin::WithTrailingBackslash(nsWin::FolderOf(skinFile)) + L"Icons\\";

    if (auto* combo = dynamic_cast<nsSkin::CBitmapComboBox*>(FindComboBox(L"cbOutPutMode"))) {
        combo->ResetContent();
        int quick = -1;
        const std::wstring quickText = TranslateString(kQualities[0].item, L"DeviceWnd");
        for (const SQualityChoice& choice : kQualities) {
            const std::wstring translated = TranslateString(choice.item, L"DeviceWnd");
            combo->AddString(translated.empty() ? choice.item : translated);
            const int index = combo->GetCount() - 1; // AddString answers the count
            // Only the first match counts. The first item is compared with its own text, so it is
            // chosen even if a translation gives two choices the same words.
            if (quick < 0 && (translated.empty() ? std::wstring(choice.item) : translated) ==
                                 (quickText.empty() ? std::wstring(kQualities[0].item) : quickText))
                quick = index;
        }
        // Selecting without a notification means OnComboSelChanged does not run for this, so the
        // command value and the notice are set by hand below.
        combo->SetCurSelNoNotify(quick);
        if (Executive())
            Executive()->SetValue(L"cbOutPutMode", quick, FALSE);
    }
    if (Executive()) {
        Executive()->SetText(L"LabModeNoticeText", Notice(0).c_str(), FALSE);
        UpdateUI(L"LabModeNoticeText");
    }
    return result;
}

std::wstring CDeviceWnd::Notice(int index)
{
    // An index outside the list still gets a notice: -1 (no selection) is clamped to 0, the quick
    // mode, and 5 to 2, the advanced mode. The upper bound 2 has to follow the length of
    // kQualities.
    const wchar_t* notice = kQualities[std::clamp(index, 0, 2)].notice;
    const std::wstring translated = TranslateString(notice, L"DeviceWnd");
    return translated.empty() ? notice : translated;
}

int CDeviceWnd::GetQuality() const
{
    auto* combo = dynamic_cast<nsSkin::CBitmapComboBox*>(FindComboBox(L"cbOutPutMode"));
    return combo ? combo->GetCurSel() : -1;
}

void CDeviceWnd::LoadDevicePicture(const std::wstring& iconName)
{
    // The old picture goes first, so a profile with no icon or an unreadable one shows an empty
    // place and not the picture of the profile before it.
    m_devicePicture.reset();
    if (!iconName.empty() && !m_iconFolder.empty())
        m_devicePicture = LoadPicture(m_iconFolder + iconName + L".png");
    // Before the window exists the picture is only stored. The erase flag is essential, as the
    // picture is painted in OnEraseBkgnd and a plain invalidate could leave the old one standing.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL CDeviceWnd::OnEraseBkgnd(HDC dc)
{
    const BOOL result = CSkinDialogChild::OnEraseBkgnd(dc);
    const RECT& r = m_devicePictureRect;
    // An empty or reversed rectangle, as it stands before OnInitDialog has read the skin, draws
    // nothing.
    if (m_devicePicture && r.right > r.left && r.bottom > r.top) {
        Gdiplus::Graphics graphics(dc);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        // The half pixel offset keeps the scaled picture from being shifted up and left by half a
        // pixel against its rectangle.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(m_devicePicture.get(), Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    return result;
}

void CDeviceWnd::OnComboSelChanged(const std::wstring& name, int selection, const std::wstring&)
{
    if (name != L"cbOutPutMode" && !nsWin::EqualsNoCase(name, L"cbOutPutMode"))
        return;
    if (!Executive())
        return;
    // The value and the notice are stored before UpdateUI names both, so that the two controls are
    // refreshed from the new state together.
    Executive()->SetValue(L"cbOutPutMode", selection, FALSE);
    Executive()->SetText(L"LabModeNoticeText", Notice(selection).c_str(), FALSE);
    UpdateUI(L"cbOutPutMode,LabModeNoticeText");
}

void CDeviceWnd::OnTextChanged(const std::wstring& name, const std::wstring& text)
{
    // Only the two edits are written through to the command texts. No UpdateUI follows, since the
    // text has just come from the edit itself.
    if (Executive() && (nsWin::EqualsNoCase(name, L"editName") || nsWin::EqualsNoCase(name, L"editFolder")))
        Executive()->SetText(name.c_str(), text.c_str(), FALSE);
}
