// The title editor window.
#include "modules/Clipforge/TitleEditorDlg.h"

#include <commdlg.h>
#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <set>
#include <vector>

#include "classlib/DC.h"
#include "classlib/DialogTemplate.h"
#include "common/CaseFold.h"
#include "common/DialogPlacement.h"
#include "common/Gdi.h"
#include "modules/Clipforge/EditorWindow.h"
#include "modules/Clipforge/TitlePreview.h"
#include "skin/AnimatedLabel.h"
#include "skin/BitmapButton.h"
#include "skin/BitmapSlider.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

namespace {

// Edits the texts of a title with a live, playable preview. Controls report to the handlers, which
// change m_model and call Changed to repaint; OnPaint draws the title at m_timeMs. When another
// element becomes current, ShowSelected copies its values into the controls, with m_filling set so
// that the handlers ignore the changes this causes. Playing is a window timer that moves m_timeMs
// on through SetTime until the title ends. Adding or removing needs FillList before ShowSelected,
// so that the rows match the model.
constexpr UINT_PTR kPlayTimer = 1;
// Used both as the timer interval and as the step in title time, so a late tick makes playback
// slower and does not skip ahead.
constexpr int kFrameMs = 40;
constexpr int kColourButtons = 7;

const CDialogTemplate& EditorTemplate()
{
    static const CDialogTemplate dialog(L"Edit Title", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 380);
    return dialog;
}

// Seconds as the user reads them, with up to two decimals.
std::wstring SecondsText(int ms)
{
    wchar_t text[32] = {};
    // Two decimals lose single milliseconds: 1234 is shown as 1.23.
    swprintf(text, 32, L"%.2f", ms / 1000.0);
    return text;
}

// "1.5" and "1,5" both mean one and a half seconds; false for anything else.
bool ReadSeconds(std::wstring text, int& ms)
{
    std::replace(text.begin(), text.end(), L',', L'.');
    wchar_t* end = nullptr;
    const double seconds = wcstod(text.c_str(), &end);
    // Rejects text without a number, anything left after the number, negative values and more than
    // an hour. Written as !(seconds >= 0), the test also refuses NaN, which a plain "less than 0"
    // would let through.
    if (text.empty() || end == text.c_str() || *end != 0 || !(seconds >= 0) || seconds > 3600)
        return false;
    // Rounds instead of cutting, because a decimal fraction may be held slightly too low: "1,5"
    // gives 1500.
    ms = static_cast<int>(std::lround(seconds * 1000));
    return true;
}

std::vector<COLORREF> ReadColours(const std::wstring& skinFile)
{
    std::wstring value = CSkinIniFile(skinFile).GetString(CTitleEditorDlg::kSection, L"TextColours", L"");
    std::vector<COLORREF> colours;
    // Colours beyond the number of colour buttons are not read.
    while (!value.empty() && colours.size() < kColourButtons)
        colours.push_back(nsSkin::ReadSkinColor(value));
    return colours;
}

} // namespace

CTitleEditorDlg::CTitleEditorDlg(const SC_Title_Profile& title, const SEditorServices& services, HWND owner)
    : nsSkin::CSkinDialog(EditorTemplate().Get(), EditorTemplate().Size(), owner ? CWnd::FromHandle(owner) : nullptr),
      m_model(title), m_services(services), m_frame(EditorFrameSize(services))
{
    // The colour dialog's custom slots start white. The array is a member, so colours the user
    // defines there are kept while the editor is open.
    std::fill(std::begin(m_customColours), std::end(m_customColours), RGB(255, 255, 255));
}

void CTitleEditorDlg::TranslateText(std::wstring& text, int)
{
    text = TranslateEditorText(m_services, text, kSection);
}

BOOL CTitleEditorDlg::OnInitDialog()
{
    const std::wstring skinFile = StartEditorSkin(*this, m_services, kSection);
    const CSkinIniFile file(skinFile);
    std::wstring box = file.GetString(kSection, L"PreviewRect", L"24,64,544,306");
    const RECT preview = nsSkin::ReadSkinRect(box);
    m_previewBox = preview;
    std::wstring swatch = file.GetString(kSection, L"ColourSwatch", L"");
    m_swatchBox = nsSkin::ReadSkinRect(swatch);
    m_colours = ReadColours(skinFile);

    nsDialogs::CentreOverOwner(m_hWnd);

    // The fonts come first, since ShowSelected looks for the current face among them.
    FillFonts();
    FillList();
    ShowSelected();
    SetTime(0);
    // The skin's locked button starts checked; it shows Down only while the preview plays.
    SetPlaying(false);
    return TRUE;
}

CWnd* CTitleEditorDlg::Control(const std::wstring& name) const
{
    return FindEditorControl(*this, name);
}

CWnd* CTitleEditorDlg::TextList() const
{
    // The skin keeps no names for list boxes: the section has the one list.
    const auto& lists = GetListBoxes();
    // Null when the list has no window yet; callers then skip their list work.
    return !lists.empty() && lists.front()->window && lists.front()->window->m_hWnd ? lists.front()->window.get()
                                                                                    : nullptr;
}

void CTitleEditorDlg::FillFonts()
{
    CWnd* combo = Control(L"cbTextFont");
    if (!combo)
        return;
    // Ignoring case both sorts the names and makes two spellings of one face a single entry.
    auto less = [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; };
    std::set<std::wstring, decltype(less)> faces(less);
    // The title's own faces go in first, so one that is not installed here can still be picked,
    // and its spelling wins over the installed one.
    for (const SC_Title_Text& text : m_model.Title().texts) {
        // Without a comma, find gives npos and the whole value is taken as the face.
        const std::wstring face = text.font.substr(0, text.font.find(L','));
        if (!face.empty())
            faces.insert(face);
    }
    Gdiplus::InstalledFontCollection installed;
    const INT count = installed.GetFamilyCount();
    if (count > 0) {
        std::vector<Gdiplus::FontFamily> families(static_cast<size_t>(count));
        INT found = 0;
        installed.GetFamilies(count, families.data(), &found);
        for (INT i = 0; i < found; ++i) {
            // GetFamilyName writes up to LF_FACESIZE characters, so the buffer must have that
            // size.
            wchar_t name[LF_FACESIZE] = {};
            if (families[static_cast<size_t>(i)].GetFamilyName(name) == Gdiplus::Ok && name[0])
                faces.insert(name);
        }
    }
    combo->SendMessage(CB_RESETCONTENT);
    for (const std::wstring& face : faces)
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
}

void CTitleEditorDlg::FillList()
{
    CWnd* list = TextList();
    if (!list)
        return;
    list->SendMessage(LB_RESETCONTENT);
    const std::wstring empty = TranslateEditorText(m_services, L"(empty text)", kSection);
    for (const SC_Title_Text& text : m_model.Title().texts) {
        // Line breaks become spaces in this copy only; the model keeps them.
        std::wstring row = text.content;
        std::replace(row.begin(), row.end(), L'\n', L' ');
        std::replace(row.begin(), row.end(), L'\r', L' ');
        // Inserted, not added: the skin's list sorts what is added, and the order is the drawing order.
        list->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(row.empty() ? empty.c_str() : row.c_str()));
    }
    // With no element this passes -1, which clears the selection. Setting it by message sends no
    // LBN_SELCHANGE, so WindowProc does not call ShowSelected again.
    list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(m_model.Selected()));
}

void CTitleEditorDlg::SetEditText(const wchar_t* name, const std::wstring& text)
{
    if (CWnd* edit = Control(name))
        ::SetWindowTextW(edit->m_hWnd, text.c_str());
}

void CTitleEditorDlg::ShowSelected()
{
    // Setting an edit's text raises a change notice. Without this flag, a start of 1234 ms shown
    // as "1.23" would be read back and stored as 1230.
    m_filling = true;
    const SC_Title_Text* text = m_model.SelectedText();
    SetEditText(L"editTitleText", text ? text->content : L"");
    SetEditText(L"editTextSize", text ? std::to_wstring(m_model.SelectedSize()) : L"");
    SetEditText(L"editTextStart", text ? SecondsText(text->start) : L"");
    SetEditText(L"editTextEnd", text ? SecondsText(text->end) : L"");
    if (CWnd* combo = Control(L"cbTextFont")) {
        const std::wstring face = m_model.SelectedFace();
        LRESULT index =
            face.empty() ? CB_ERR : combo->SendMessage(CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(face.c_str()));
        // A face missing from the list is added, so the combo can show what the element really
        // uses.
        if (index == CB_ERR && !face.empty())
            index = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
        // CB_ERR is -1, which leaves the combo without a selection.
        combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
        combo->Invalidate(TRUE);
    }
    // Controls that act on an element are disabled while there is none. Each lookup is checked, so
    // a skin may leave some of them out.
    for (const wchar_t* name : {L"editTitleText", L"editTextSize", L"editTextStart", L"editTextEnd", L"cbTextFont",
                                L"BtnTextRemove", L"BtnColourMore"})
        if (CWnd* control = Control(name))
            ::EnableWindow(control->m_hWnd, text != nullptr);
    for (int i = 1; i <= kColourButtons; ++i)
        if (CWnd* control = Control(L"BtnColour" + std::to_wstring(i)))
            ::EnableWindow(control->m_hWnd, text != nullptr);
    m_filling = false;
    ::InvalidateRect(m_hWnd, &m_swatchBox, FALSE);
}

void CTitleEditorDlg::Changed()
{
    // Repaints without refilling the edits; calling ShowSelected here would rewrite the field the
    // user is typing in.
    RedrawPreview();
    ::InvalidateRect(m_hWnd, &m_swatchBox, FALSE);
}

void CTitleEditorDlg::OnButtonClicked(const std::wstring& name)
{
    if (IsControlName(name, L"BtnTitleEditOK")) {
        EndDialog(IDOK);
    } else if (IsControlName(name, L"BtnTitleEditCancel") || IsControlName(name, L"BtnTitleEditClose")) {
        EndDialog(IDCANCEL);
    } else if (IsControlName(name, L"BtnTitlePlay")) {
        SetPlaying(!m_playing);
    } else if (IsControlName(name, L"BtnTextAdd")) {
        // The model selects the new element itself, so the three calls below show it at once.
        m_model.AddText(TranslateEditorText(m_services, L"Your text", kSection));
        FillList();
        ShowSelected();
        Changed();
        if (CWnd* edit = Control(L"editTitleText")) {
            ::SetFocus(edit->m_hWnd);
            // Selects the whole sample text, so the first key typed replaces it.
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
    } else if (IsControlName(name, L"BtnTextRemove")) {
        m_model.RemoveSelected();
        FillList();
        ShowSelected();
        Changed();
    } else if (IsControlName(name, L"BtnColourMore")) {
        // Tested before the numbered colour buttons because its name begins with the same nine
        // letters.
        PickColour();
    } else if (name.size() > 9 && _wcsnicmp(name.c_str(), L"BtnColour", 9) == 0) {
        // Reads the digits after "BtnColour": "BtnColour3" gives 3 and takes m_colours[2]. A name
        // without digits gives 0 and is passed over, as is a number beyond the colours the skin
        // supplied.
        const int number = _wtoi(name.c_str() + 9);
        if (number >= 1 && number <= static_cast<int>(m_colours.size())) {
            m_model.SetColour(m_colours[static_cast<size_t>(number - 1)]);
            Changed();
        }
    }
}

void CTitleEditorDlg::PickColour()
{
    const SC_Title_Text* text = m_model.SelectedText();
    if (!text)
        return;
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = m_hWnd;
    // Together with CC_RGBINIT this opens the dialog on the element's present colour.
    choose.rgbResult = text->color;
    choose.lpCustColors = m_customColours;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Zero on cancel or error, and the colour then stays as it was.
    if (ChooseColorW(&choose)) {
        m_model.SetColour(choose.rgbResult);
        Changed();
    }
}

void CTitleEditorDlg::OnSliderChanged(const std::wstring& name, int, int position)
{
    if (!IsControlName(name, L"TitleTimeSlider"))
        return;
    // Playback is stopped first, or the next tick would pull the slider away from the user.
    SetPlaying(false);
    const int total = std::max(m_model.Title().totalTimeMs, 0);
    // Set directly and not through SetTime, which would move the slider being dragged. Half of
    // kSliderSteps in a title of 5000 ms gives 2500; the product is 64-bit so long titles do not
    // overflow.
    m_timeMs = static_cast<int>(static_cast<long long>(std::clamp(position, 0, kSliderSteps)) * total / kSliderSteps);
    ShowTime();
    RedrawPreview();
}

void CTitleEditorDlg::OnComboSelChanged(const std::wstring& name, int, const std::wstring& text)
{
    // Changes made by ShowSelected itself are not the user's and must not be written back.
    if (m_filling || !IsControlName(name, L"cbTextFont") || text.empty())
        return;
    m_model.SetFace(text);
    Changed();
}

void CTitleEditorDlg::OnTextChanged(const std::wstring& name, const std::wstring& text)
{
    if (m_filling || !m_model.SelectedText())
        return;
    int ms = 0;
    if (IsControlName(name, L"editTitleText")) {
        m_model.SetContent(text);
        // The row follows the text without losing the edit's caret.
        if (CWnd* list = TextList()) {
            const int row = m_model.Selected();
            std::wstring shown = text;
            std::replace(shown.begin(), shown.end(), L'\n', L' ');
            // A list box has no message to change a row's text, so the row is deleted and inserted
            // at the same index. Deleting the selected row drops the selection, which is why it is
            // set again.
            list->SendMessage(LB_DELETESTRING, static_cast<WPARAM>(row));
            list->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(shown.c_str()));
            list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(row));
        }
    } else if (IsControlName(name, L"editTextSize")) {
        const int points = _wtoi(text.c_str());
        // An empty or half-typed field reads as 0; the element keeps its size until a usable
        // number is there.
        if (points <= 0)
            return;
        m_model.SetSize(std::min(points, 400));
    } else if (IsControlName(name, L"editTextStart")) {
        // Text that is not yet a time leaves the model alone, so the field can be cleared and
        // retyped.
        if (!ReadSeconds(text, ms))
            return;
        m_model.SetStart(ms);
    } else if (IsControlName(name, L"editTextEnd")) {
        if (!ReadSeconds(text, ms))
            return;
        m_model.SetEnd(ms);
    } else {
        // Other edits change nothing in the model, so no repaint is asked for.
        return;
    }
    Changed();
}

void CTitleEditorDlg::SetPlaying(bool playing)
{
    m_playing = playing;
    if (playing) {
        // Pressing play at the end starts over; otherwise it goes on from the present time.
        if (m_timeMs >= m_model.Title().totalTimeMs)
            SetTime(0);
        ::SetTimer(m_hWnd, kPlayTimer, kFrameMs, nullptr);
    } else {
        ::KillTimer(m_hWnd, kPlayTimer);
    }
    // The button follows the state set here, so it also comes up when playback ends by itself or
    // the slider is moved.
    if (auto* button = dynamic_cast<nsSkin::CBitmapBtn*>(Control(L"BtnTitlePlay")))
        button->SetCheck(playing ? TRUE : FALSE);
}

void CTitleEditorDlg::SetTime(int timeMs)
{
    m_timeMs = std::clamp(timeMs, 0, std::max(m_model.Title().totalTimeMs, 0));
    if (auto* slider = dynamic_cast<nsSkin::CBitmapSlider*>(Control(L"TitleTimeSlider"))) {
        const int total = m_model.Title().totalTimeMs;
        // The reverse of the sum in OnSliderChanged. A title without length puts the slider at 0
        // and avoids dividing by zero.
        const int step = total > 0 ? static_cast<int>(static_cast<long long>(m_timeMs) * kSliderSteps / total) : 0;
        slider->SetPos(std::clamp(step, 0, kSliderSteps));
    }
    ShowTime();
    RedrawPreview();
}

void CTitleEditorDlg::ShowTime()
{
    if (auto* label = dynamic_cast<nsSkin::CAnimatedLabel*>(Control(L"labTitleTime")))
        label->SetText(SecondsText(m_timeMs) + L" / " + SecondsText(std::max(m_model.Title().totalTimeMs, 0)) + L" s");
}

void CTitleEditorDlg::RedrawPreview()
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, &m_previewBox, FALSE);
}

void CTitleEditorDlg::OnPaint()
{
    nsSkin::CSkinDialog::OnPaint();
    const nsWin::CWindowDC dc(m_hWnd);
    if (!dc.Get())
        return;
    // Made at the first paint and kept, so later frames use the same painter.
    if (!m_preview)
        m_preview = std::make_unique<CTitlePreviewPainter>();
    m_preview->Paint(dc, m_previewBox, m_model.Title(), m_timeMs, m_frame);
    // The swatch is drawn only for a selected element and only when its box has a width.
    if (const SC_Title_Text* text = m_model.SelectedText(); text && m_swatchBox.right > m_swatchBox.left) {
        nsWin::FillSolid(dc, m_swatchBox, text->color & 0xFFFFFF);
        ::FrameRect(dc, &m_swatchBox, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    }
}

LRESULT CTitleEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kPlayTimer) {
        const int total = std::max(m_model.Title().totalTimeMs, 0);
        // SetTime stops at the total, so the test below is met exactly at the end: at 960 of 1000
        // ms, one step gives 1000 and playback stops there.
        SetTime(m_timeMs + kFrameMs);
        if (m_timeMs >= total)
            SetPlaying(false);
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        CWnd* list = TextList();
        // CBN_SELCHANGE has the same value as LBN_SELCHANGE, so the sender's window tells the text
        // list from the font combo.
        if (list && reinterpret_cast<HWND>(lParam) == list->m_hWnd) {
            const int row = static_cast<int>(list->SendMessage(LB_GETCURSEL));
            m_model.Select(row);
            ShowSelected();
        }
    }
    // The timer is ended while the window handle is still valid; the message then goes on to the
    // base class.
    if (message == WM_DESTROY)
        ::KillTimer(m_hWnd, kPlayTimer);
    return nsSkin::CSkinDialog::WindowProc(message, wParam, lParam);
}
