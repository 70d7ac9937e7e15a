// The picture editor window.
#include "modules/Clipforge/PictureEditorDlg.h"

#include <algorithm>

#include "classlib/DialogTemplate.h"
#include "common/AreaResample.h"
#include "common/DialogPlacement.h"
#include "common/CaseFold.h"
#include "common/Gdi.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "modules/Clipforge/EditorWindow.h"
#include "skin/AnimatedLabel.h"
#include "skin/BitmapButton.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

namespace {

// Runs the window in which a picture is turned and cropped, keeping all edits in m_model and
// leaving the source bitmap unchanged. Buttons and mouse drags change the model, then call Turned
// when the orientation changed or Cropped when only the crop did. Turned refits the picture into
// m_previewBox, rebuilds the small preview and ends in Cropped, which updates the size label and
// asks for a repaint. OnPaint then draws from the model and the ready preview. Mouse points pass
// through ToPicture, so the model sees only pixels of the turned picture.
const CDialogTemplate& PictureEditorTemplate()
{
    static const CDialogTemplate dialog(L"Edit Picture", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 380);
    return dialog;
}

SIZE BitmapSize(Gdiplus::Bitmap& bitmap)
{
    return SIZE{static_cast<LONG>(bitmap.GetWidth()), static_cast<LONG>(bitmap.GetHeight())};
}

} // namespace

// The model is built from the services parameter because m_services is declared after m_model and
// does not exist yet at that point. The bitmap is held by reference and is not owned.
CPictureEditorDlg::CPictureEditorDlg(Gdiplus::Bitmap& upright, const SEditorServices& services, HWND owner)
    : nsSkin::CSkinDialog(PictureEditorTemplate().Get(), PictureEditorTemplate().Size(),
                          owner ? CWnd::FromHandle(owner) : nullptr),
      m_upright(upright), m_model(BitmapSize(upright), EditorFrameSize(services)), m_services(services)
{
}

void CPictureEditorDlg::TranslateText(std::wstring& text, int)
{
    text = TranslateEditorText(m_services, text, kSection);
}

BOOL CPictureEditorDlg::OnInitDialog()
{
    const std::wstring skinFile = StartEditorSkin(*this, m_services, kSection);
    std::wstring box = CSkinIniFile(skinFile).GetString(kSection, L"PreviewRect", L"24,64,620,424");
    // Must be set before Turned runs, since the picture is fitted into this box.
    m_previewBox = nsSkin::ReadSkinRect(box);

    nsDialogs::CentreOverOwner(m_hWnd);

    Turned();
    ShowShape();
    return TRUE;
}

CWnd* CPictureEditorDlg::Control(const std::wstring& name) const
{
    return FindEditorControl(*this, name);
}

void CPictureEditorDlg::OnButtonClicked(const std::wstring& name)
{
    if (IsControlName(name, L"BtnPictureEditOK")) {
        EndDialog(IDOK);
    } else if (IsControlName(name, L"BtnPictureEditCancel") || IsControlName(name, L"BtnPictureEditClose")) {
        EndDialog(IDCANCEL);
    } else if (IsControlName(name, L"BtnTurnLeft")) {
        m_model.TurnLeft();
        Turned();
    } else if (IsControlName(name, L"BtnTurnRight")) {
        m_model.TurnRight();
        Turned();
    } else if (IsControlName(name, L"BtnCropFree")) {
        m_model.SetFrameShape(false);
        ShowShape();
    } else if (IsControlName(name, L"BtnCropFrame")) {
        m_model.SetFrameShape(true);
        ShowShape();
        // The label and preview are brought up to date with the crop the model holds after the
        // switch.
        Cropped();
    } else if (IsControlName(name, L"BtnCropWhole")) {
        m_model.ResetCrop();
        Cropped();
    }
}

void CPictureEditorDlg::ShowShape()
{
    // The two shape buttons are locked buttons: the one in force shows Down.
    if (auto* free = dynamic_cast<nsSkin::CBitmapBtn*>(Control(L"BtnCropFree")))
        free->SetCheck(m_model.FrameShape() ? FALSE : TRUE);
    if (auto* frame = dynamic_cast<nsSkin::CBitmapBtn*>(Control(L"BtnCropFrame")))
        frame->SetCheck(m_model.FrameShape() ? TRUE : FALSE);
}

void CPictureEditorDlg::Turned()
{
    const SIZE turned = m_model.TurnedSize();
    // Everything on screen is measured from m_shown: the preview size, the mouse mapping and the
    // hit tests. It must be refitted after each turn because width and height may have changed
    // places.
    m_shown = FitPictureToFrame(m_previewBox, RECT{0, 0, turned.cx, turned.cy});
    // Dropped first, so a failed rebuild leaves the area black and not a picture in the old
    // orientation.
    m_shownPicture.reset();
    const int width = m_shown.right - m_shown.left;
    const int height = m_shown.bottom - m_shown.top;
    // The source is shrunk before it is turned, so an odd number of turns needs the sides swapped.
    // For a shown size of 300 x 400 after one turn, it is shrunk to 400 x 300 and the rotation
    // makes that 300 x 400.
    if (width > 0 && height > 0) {
        // The preview is made once per turn, area-averaged: GDI+ here shrinks without averaging.
        std::unique_ptr<Gdiplus::Bitmap> shrunk =
            ShrinkBitmapByArea(m_upright, m_model.Turns() % 2 ? height : width, m_model.Turns() % 2 ? width : height);
        static constexpr Gdiplus::RotateFlipType kTurns[] = {Gdiplus::RotateNoneFlipNone, Gdiplus::Rotate90FlipNone,
                                                             Gdiplus::Rotate180FlipNone, Gdiplus::Rotate270FlipNone};
        // The table is indexed directly, so this relies on Turns() being 0 to 3.
        if (shrunk && (m_model.Turns() == 0 || shrunk->RotateFlip(kTurns[m_model.Turns()]) == Gdiplus::Ok))
            m_shownPicture = std::move(shrunk);
    }
    Cropped();
}

void CPictureEditorDlg::Cropped()
{
    const RECT& crop = m_model.Crop();
    if (auto* label = dynamic_cast<nsSkin::CAnimatedLabel*>(Control(L"labPictureSize")))
        label->SetText(std::to_wstring(crop.right - crop.left) + L" x " + std::to_wstring(crop.bottom - crop.top));
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, &m_previewBox, FALSE);
}

// Scales a window point to turned picture pixels, rounding to the nearest. With 400 pixels shown
// for a picture 1000 wide, an offset of 3 gives (3 * 1000 + 200) / 400 = 8. Points outside m_shown
// are not clamped here.
POINT CPictureEditorDlg::ToPicture(POINT point) const
{
    const SIZE turned = m_model.TurnedSize();
    // At least 1, so an empty shown area cannot cause a division by zero.
    const long width = std::max(m_shown.right - m_shown.left, 1L);
    const long height = std::max(m_shown.bottom - m_shown.top, 1L);
    return POINT{static_cast<LONG>((static_cast<long long>(point.x - m_shown.left) * turned.cx + width / 2) / width),
                 static_cast<LONG>((static_cast<long long>(point.y - m_shown.top) * turned.cy + height / 2) / height)};
}

void CPictureEditorDlg::OnLButtonDown(UINT flags, POINT point)
{
    if (!::PtInRect(&m_shown, point)) {
        nsSkin::CSkinDialog::OnLButtonDown(flags, point);
        return;
    }
    m_dragging = true;
    // Kept in picture pixels and fixed for the whole drag; each move makes the crop anew from this
    // corner and the current point. The capture below keeps moves coming when the pointer leaves
    // the window.
    m_anchor = ToPicture(point);
    ::SetCapture(m_hWnd);
}

void CPictureEditorDlg::OnMouseMove(UINT flags, POINT point)
{
    if (!m_dragging) {
        nsSkin::CSkinDialog::OnMouseMove(flags, point);
        return;
    }
    m_model.DragCrop(m_anchor, ToPicture(point));
    Cropped();
}

void CPictureEditorDlg::OnLButtonUp(UINT flags, POINT point)
{
    if (!m_dragging) {
        nsSkin::CSkinDialog::OnLButtonUp(flags, point);
        return;
    }
    m_dragging = false;
    // The release point is applied too, as it may differ from the last move reported.
    m_model.DragCrop(m_anchor, ToPicture(point));
    ::ReleaseCapture();
    Cropped();
}

BOOL CPictureEditorDlg::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    // The window test leaves child controls their own cursor. Returning TRUE ends the handling, so
    // the cross is not replaced by the default.
    if (window == m_hWnd && hitTest == HTCLIENT && ::PtInRect(&m_shown, point)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
        return TRUE;
    }
    return nsSkin::CSkinDialog::OnSetCursor(window, hitTest, message);
}

void CPictureEditorDlg::OnPaint()
{
    // The skin paints first, because the preview is laid over it.
    nsSkin::CSkinDialog::OnPaint();
    const nsWin::CWindowDC dc(m_hWnd);
    if (!dc.Get())
        return;
    const int width = m_previewBox.right - m_previewBox.left;
    const int height = m_previewBox.bottom - m_previewBox.top;
    if (width > 0 && height > 0) {
        // Drawn off screen first, so a drag does not flicker.
        Gdiplus::Bitmap canvas(width, height, PixelFormat32bppARGB);
        {
            // The inner block ends this Graphics before the canvas is used as a source for the
            // screen.
            Gdiplus::Graphics graphics(&canvas);
            graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
            // Canvas coordinates start at the corner of the preview box: a box at 24 and a picture
            // shown at 124 give X = 100.
            const Gdiplus::Rect shown(m_shown.left - m_previewBox.left, m_shown.top - m_previewBox.top,
                                      m_shown.right - m_shown.left, m_shown.bottom - m_shown.top);
            if (m_shownPicture)
                graphics.DrawImage(m_shownPicture.get(), shown);
            // What is cut away is dimmed; the part kept has an accent frame.
            const SIZE turned = m_model.TurnedSize();
            const RECT& crop = m_model.Crop();
            // The way back from ToPicture: pixel 500 of 1000 shown 400 wide lands 200 from the
            // left edge. The 64-bit product avoids overflow on large pictures.
            auto x = [&](long px) {
                return shown.X + static_cast<INT>(static_cast<long long>(px) * shown.Width / turned.cx);
            };
            auto y = [&](long py) {
                return shown.Y + static_cast<INT>(static_cast<long long>(py) * shown.Height / turned.cy);
            };
            const Gdiplus::Rect kept(x(crop.left), y(crop.top), x(crop.right) - x(crop.left),
                                     y(crop.bottom) - y(crop.top));
            // Starts from the shown picture and not the whole box, so the black margins are not
            // shaded.
            Gdiplus::Region dimmed(shown);
            dimmed.Exclude(kept);
            Gdiplus::SolidBrush shade(Gdiplus::Color(170, 0, 0, 0));
            graphics.FillRegion(&shade, &dimmed);
            Gdiplus::Pen frame(Gdiplus::Color(255, 24, 192, 255), 2);
            // GDI+ draws the far edges at X + Width and Y + Height, so one is taken off. The
            // minimum of 1 still gives a tiny crop a frame.
            graphics.DrawRectangle(&frame, kept.X, kept.Y, std::max(kept.Width - 1, 1), std::max(kept.Height - 1, 1));
        }
        Gdiplus::Graphics screen(dc);
        screen.DrawImage(&canvas, m_previewBox.left, m_previewBox.top, width, height);
    }
}
