#include "media/ImageThumbnailCtrl.h"

#include "media/ListSelection.h"

#include "classlib/DroppedFiles.h"
#include "classlib/FileDialog.h"
#include "common/Gdi.h"
#include "common/GdiplusSession.h"
#include "common/Helpers.h"
#include "common/PictureHeader.h"
#include "common/UprightPicture.h"
#include "interfaces/SkinScrollBar.h"
#include "media/DialogFolders.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cwctype>
#include <memory>

const wchar_t CImageThumbnailCtrl::kSupportedFilter[] =
    L"Supported "
    L"Files|*.RM;*.RMVB;*.AVI;*.DIVX;*.WMV;*.ASF;*.MPG;*.MPEG;*.MPE;*.M1V;*.MPV2;*.MP4;*.DAT;*.MOV;*.VOB;*.3GP;*.FLV;"
    L"*.3G2;*.M2TS;*.MTS;*.M4V;*.MKV;*.DV;*.DVR-MS;*.WEBM;*.MPV;*.NUT;*.NSV;*.H261;*.H264;*.TS;*.BMP;*.JPG;*.JPEG;*."
    L"GIF;*.TIF;"
    L"*.TIFF;*.PNG;*.mp3|Real Media Files(*.RM;*.RMVB)|*.RM;*.RMVB|Windows AVI Files(*.AVI)|*.AVI|Windows Media Video "
    L"Files(*.WMV)|*.WMV|Advanced System "
    L"Format(*.ASF)|*.ASF|MPEG(*.MPG;*.MPEG;*.MPE;*.M1V;*.MPV2)|*.MPG;*.MPEG;*.MPE;*.M1V;"
    L"*.MPV2|MPEG4 "
    L"Files(*.MP4)|*.MP4|VCD(*.DAT)|*.DAT|DVD(*.VOB)|*.VOB|3GP(*.3GP;*.3G2)|*.3GP;*.3G2|FLV(*.FLV)|*.FLV|Quicktime "
    L"Files(*.MOV)|*.MOV|H.264/MPE AVC Video(*.m2ts;*.mts)|*.m2ts;*.mts|iTunes Video Files(*.m4v)|*.m4v|MKV "
    L"Files(*.mkv)|*.mkv|Digital Video Files(*.dv)|*.dv|Microsoft Digital Video Recorder(*.dvr-ms)|*.dvr-ms|WEBM "
    L"Files(*.webm)|*.webm|MPV Files(*.mpv)|*.mpv|Nut Files(*.nut)|*.nut|MPEG4 TS HD Video(*.ts)|*.ts|Nullsoft stream "
    L"Video(*.nsv)|*.nsv|Raw h261 Files(*.h261)|*.h261|Raw h264 Video Files(*.h264)|*.h264|Still Image "
    L"Files|*.BMP;*.JPG;*.JPEG;*.GIF;*.TIF;*TIFF;*.PNG|Windows "
    L"Bitmap(*.BMP)|*.BMP|JPEG(*.JPG;*.JPEG)|*.JPG;*.JPEG|GIF(*.GIF)|"
    L"*.GIF|Tagged Image Files(*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG(*.PNG)|*.PNG|MP3(*.mp3)|*.mp3|";

namespace {

// The rectangle of a picture of `picture` size shrunk or grown to fit `box`, keeping its shape, centred.
RECT FitInside(SIZE box, SIZE picture)
{
    if (picture.cx <= 0 || picture.cy <= 0)
        return RECT{0, 0, box.cx, box.cy};
    LONG width = box.cx;
    LONG height = MulDiv(box.cx, picture.cy, picture.cx);
    if (height > box.cy) {
        height = box.cy;
        width = std::max<LONG>(1, MulDiv(box.cy, picture.cx, picture.cy));
    }
    height = std::max<LONG>(1, height);
    const LONG left = (box.cx - width) / 2;
    const LONG top = (box.cy - height) / 2;
    return RECT{left, top, left + width, top + height};
}

} // namespace

CImageThumbnailCtrl::CImageThumbnailCtrl(IAppSettings* settings, std::wstring viewName)
    : m_settings(settings), m_viewName(std::move(viewName))
{
}

CImageThumbnailCtrl::~CImageThumbnailCtrl() = default;

BOOL CImageThumbnailCtrl::Create(const RECT& rect, const wchar_t* params, CWnd* parent)
{
    // Arranged at every change, so the tiles and the import tile close up in rows from the left.
    if (!CListCtrl::Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_AUTOARRANGE, rect, parent, kControlId))
        return FALSE;
    SkinSB_InitializeScrollBar(m_hWnd); // without the library the system's scroll bars stay
    DragAcceptFiles(TRUE);
    m_images.Create(kThumbWidth, kThumbHeight, ILC_COLOR32, 0, 1);
    SetImageList(m_images, LVSIL_NORMAL);
    wchar_t skin[MAX_PATH] = {};
    if (m_settings)
        m_settings->GetString(L"CurrentSkinPath", skin, MAX_PATH, 0);
    std::wstring folder = skin;
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    AddThumbnail(folder + L"ImportMedia.PNG");
    InsertImportItem(0);
    AddThumbnail(folder + L"DefaultImageimg.bmp");
    std::wstring colors = params ? params : L"";
    if (!colors.empty()) {
        std::wstring first;
        std::wstring second;
        for (int k = 0; k < 3; ++k)
            first += (k ? L"," : L"") + PopCommaToken(colors);
        for (int k = 0; k < 3; ++k)
            second += (k ? L"," : L"") + PopCommaToken(colors);
        const COLORREF background = ParseColorRGB(first);
        SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
        SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(background));
        SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ParseColorRGB(second)));
    }
    return TRUE;
}

int CImageThumbnailCtrl::AddThumbnail(const std::wstring& path)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES || IsPictureRefused(path.c_str()))
        return -1;
    Gdiplus::Bitmap picture(path.c_str(), FALSE);
    if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetWidth() == 0)
        return -1;
    TurnUpright(picture, path.c_str());
    // Fitted and centred on the list's own background.
    const RECT fitted = FitInside(SIZE{kThumbWidth, kThumbHeight},
                                  SIZE{static_cast<LONG>(picture.GetWidth()), static_cast<LONG>(picture.GetHeight())});
    Gdiplus::Bitmap thumbnail(kThumbWidth, kThumbHeight, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&thumbnail);
        const COLORREF background = m_hWnd ? static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)) : RGB(0, 0, 0);
        graphics.Clear(Gdiplus::Color(255, GetRValue(background), GetGValue(background), GetBValue(background)));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(&picture, static_cast<INT>(fitted.left), static_cast<INT>(fitted.top),
                           static_cast<INT>(fitted.right - fitted.left), static_cast<INT>(fitted.bottom - fitted.top));
    }
    HBITMAP made = nullptr;
    if (thumbnail.GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &made) != Gdiplus::Ok || !made)
        return -1;
    const nsWin::CBitmapHandle bitmap(made);
    return ImageList_AddMasked(m_images, bitmap, RGB(0, 0, 0));
}

void CImageThumbnailCtrl::InsertImportItem(int index)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(L"");
    item.iImage = 0;
    item.lParam = 0;
    SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int CImageThumbnailCtrl::AddFile(const std::wstring& path)
{
    const int image = AddThumbnail(path);
    const size_t slash = path.find_last_of(L'\\');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = GetItemCount();
    item.pszText = const_cast<wchar_t*>(name.c_str());
    item.iImage = image >= 0 ? image : 1;
    item.lParam = reinterpret_cast<LPARAM>(new std::wstring(path));
    const int index = static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (index < 0)
        delete reinterpret_cast<std::wstring*>(item.lParam);
    return index;
}

void CImageThumbnailCtrl::AddFiles(const std::vector<std::wstring>& paths)
{
    const std::vector<std::wstring> kept = m_screen ? m_screen(paths, m_hWnd) : paths;
    if (kept.empty())
        return;
    SendMessage(WM_SETREDRAW, FALSE);
    const int importItem = GetImportItem();
    for (const auto& path : kept)
        AddFile(path);
    if (importItem >= 0)
        SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(importItem));
    InsertImportItem(GetItemCount());
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

const std::wstring* CImageThumbnailCtrl::PathOf(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<const std::wstring*>(item.lParam);
}

int CImageThumbnailCtrl::GetImportItem() const
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (!PathOf(i))
            return i;
    return -1;
}

void CImageThumbnailCtrl::GetAllPaths(std::vector<std::wstring>& out) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (const std::wstring* path = PathOf(i))
            out.push_back(*path);
}

bool CImageThumbnailCtrl::ChooseFiles(std::vector<std::wstring>& paths)
{
    // The growing name buffer: a long multi-selection comes back whole.
    CFileDialog dialog(true, L"", L"",
                       OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY |
                           OFN_OVERWRITEPROMPT,
                       kSupportedFilter, m_hWnd);
    dialog.SetLanguage(m_language);
    wchar_t title[MAX_PATH] = L"Select Files";
    if (m_language)
        m_language->TranslateText(title, nullptr, MAX_PATH);
    dialog.SetTitle(title);
    dialog.SetInitialFolder(nsMedia::DialogStartFolder(m_settings, nsMedia::EMediaFolder::Pictures));
    if (dialog.DoModal() != IDOK)
        return false;
    const std::vector<std::wstring> chosen = dialog.GetPathNames();
    paths.insert(paths.end(), chosen.begin(), chosen.end());
    nsMedia::RememberDialogFolder(m_settings, nsMedia::EMediaFolder::Pictures, paths);
    return true;
}

bool CImageThumbnailCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && header && header->hwndFrom == m_hWnd && header->code == NM_CLICK) {
        result = 0;
        const int clicked = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        if (clicked < 0 || PathOf(clicked))
            return true;
        std::vector<std::wstring> paths;
        if (ChooseFiles(paths) && !paths.empty())
            AddFiles(paths);
        return true;
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

// Shift+click selects the range from the anchor in list order; Ctrl+A selects every picture.
LRESULT CImageThumbnailCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN && (wParam & MK_SHIFT)) {
        LVHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (nsMedia::SelectRangeOnShiftPress(m_hWnd, item, wParam))
            return 0;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

BOOL CImageThumbnailCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && msg->wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
        nsMedia::SelectEveryItem(m_hWnd);
        const int import = GetImportItem();
        if (import >= 0)
            SetItemState(import, 0, LVIS_SELECTED); // the import tile is no picture
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(msg);
}

void CImageThumbnailCtrl::OnDropFiles(HDROP drop)
{
    std::vector<std::wstring> kept;
    const std::wstring filter = kSupportedFilter;
    // In the order the drag carries them, as the user chose them.
    for (const std::wstring& name : ReadDroppedFiles(drop).names) {
        if (m_screen) {
            kept.push_back(name); // judged by its content, not its name
            continue;
        }
        const size_t slash = name.find_last_of(L'\\');
        const size_t dot = name.find_last_of(L'.');
        std::wstring extension =
            (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) ? L"" : name.substr(dot);
        for (auto& c : extension)
            c = static_cast<wchar_t>(std::towupper(c));
        if (filter.find(extension) != std::wstring::npos)
            kept.push_back(name);
    }
    DragFinish(drop);
    if (!kept.empty())
        AddFiles(kept);
}

void CImageThumbnailCtrl::FreeItemData()
{
    for (int i = 0; i < GetItemCount(); ++i) {
        delete PathOf(i);
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        item.lParam = 0;
        SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void CImageThumbnailCtrl::OnDestroy()
{
    SkinSB_UnInitializeScrollBar(m_hWnd);
    FreeItemData();
    CListCtrl::OnDestroy();
}

HRESULT CImageThumbnailCtrl::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    if (size > 0)
        lstrcpynW(buffer, m_viewName.c_str(), size);
    return S_OK;
}

HRESULT CImageThumbnailCtrl::Destroy()
{
    if (m_hWnd)
        DestroyWindow();
    delete this;
    return S_OK;
}
