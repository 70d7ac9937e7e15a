// The skinned dialog base: refreshing controls by command name.
#include "shell/dialogs/SkinDialogEx.h"

#include "common/CaseFold.h"
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"
#include "skin/SkinProgress.h"
#include "skin/SkinSlider.h"
#include "skin/SkinState.h"

namespace {

// Brings a dialog's controls in line with the command table behind m_block.executive. UpdateUI
// takes a comma-separated list of command names, or a blank list that stands for all the kinds of
// control it walks through. For a name with a command row it sets the enabled state first, then
// UpdateValue fetches the value or text and writes it into the control of that name. Afterwards
// the views are notified, and a name from a list is also compared with the dialog's own name and
// the names of its views.
std::wstring TrimSpacesAndTabs(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    // For L" a b\t" the first kept index is 1 and the last 3, so 3 - 1 + 1 = 3 characters remain:
    // "a b".
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Both states are reduced to 0 or 1 before the comparison, because a BOOL may hold any non-zero
// value and 2 against 1 is no change.
void SetEnabledIfDifferent(CWnd* window, BOOL enabled)
{
    if (window && window->m_hWnd && (::IsWindowEnabled(window->m_hWnd) ? 1 : 0) != (enabled ? 1 : 0))
        ::EnableWindow(window->m_hWnd, enabled);
}

} // namespace

void CSkinDialogEx::NotifyViews(LPARAM argument)
{
    // Walks a copy, so a view that alters m_appViews inside OnNotify does not invalidate the loop.
    // The copy holds plain pointers: the views must outlive the round.
    const std::vector<IMorviAppModuleView*> views = m_appViews;
    for (IMorviAppModuleView* view : views)
        view->OnNotify(nullptr, argument);
}

// A name without a row in the command table would read as disabled with value -1, which would
// kill controls that no command drives (show/hide buttons, progress bars): such names are left alone.
void CSkinDialogEx::RefreshControl(CWnd* control, const std::wstring& name)
{
    if (!control || !HasCommandRow(name))
        return;
    SetEnabledIfDifferent(control, m_block.executive->IsEnabled(name.c_str()));
    // Searches by name again instead of using the control pointer above.
    UpdateValue(name);
}

HRESULT CSkinDialogEx::UpdateUI(const wchar_t* names)
{
    if (!m_block.executive || !m_hWnd)
        return S_OK;
    const std::wstring list = names ? names : L"";
    if (TrimSpacesAndTabs(list).empty()) {
        for (const auto& entry : GetButtons())
            RefreshControl(entry->window.get(), entry->name);
        for (const auto& entry : GetSliders())
            RefreshControl(entry->window.get(), entry->name);
        for (const auto& entry : GetComboBoxes())
            RefreshControl(entry->window.get(), entry->name);
        for (const auto& entry : GetProgressBars())
            RefreshControl(entry->window.get(), entry->name);
        for (const auto& entry : GetLabels())
            RefreshControl(entry->window.get(), entry->name);
        for (const auto& entry : GetEdits()) {
            CWnd* edit = entry->window.get();
            if (!edit || !HasCommandRow(entry->name))
                continue;
            const BOOL enabled = m_block.executive->IsEnabled(entry->name.c_str());
            // The read-only flag is the inverse of the enabled state and is sent only when that
            // state changes.
            if ((::IsWindowEnabled(edit->m_hWnd) ? 1 : 0) != (enabled ? 1 : 0)) {
                ::EnableWindow(edit->m_hWnd, enabled);
                ::SendMessageW(edit->m_hWnd, EM_SETREADONLY, !enabled, 0);
            }
            UpdateValue(entry->name);
        }
        NotifyViews(reinterpret_cast<LPARAM>(L""));
        return S_OK;
    }

    std::wstring rest = list;
    while (!rest.empty()) {
        const size_t comma = rest.find(L',');
        const std::wstring name = TrimSpacesAndTabs(rest.substr(0, comma));
        // Without the npos test, npos + 1 would wrap to 0 and the last name would be read forever.
        // L"BtnEdit, ,BtnClear" gives BtnEdit, then an empty name that is skipped, then BtnClear.
        rest = comma == std::wstring::npos ? std::wstring() : TrimSpacesAndTabs(rest.substr(comma + 1));
        if (name.empty())
            continue;
        // A name without a row skips the controls but still reaches the views and
        // UpdateNamedWindow below.
        if (HasCommandRow(name)) {
            const BOOL state = m_block.executive->IsEnabled(name.c_str());
            for (const auto& entry : GetButtons())
                if (entry->window && nsWin::EqualsNoCase(entry->name, name) &&
                    (::IsWindowEnabled(entry->window->m_hWnd) ? 1 : 0) != (state ? 1 : 0)) {
                    EnableButton(entry->name, state);
                    break;
                }
            for (const auto& entry : GetSliders())
                if (entry->window && nsWin::EqualsNoCase(entry->name, name) &&
                    (::IsWindowEnabled(entry->window->m_hWnd) ? 1 : 0) != (state ? 1 : 0)) {
                    EnableSlider(entry->name, state);
                    break;
                }
            // Unlike the two loops above, this one and those after it do not stop at a match, so
            // each control of the name receives the state.
            for (const auto& entry : GetComboBoxes())
                if (entry->window && nsWin::EqualsNoCase(entry->name, name))
                    entry->window->EnableWindow(state);
            for (const auto& entry : GetProgressBars())
                if (entry->window && nsWin::EqualsNoCase(entry->name, name))
                    entry->window->EnableWindow(state);
            for (const auto& entry : GetLabels())
                if (entry->window && nsWin::EqualsNoCase(entry->name, name))
                    entry->window->EnableWindow(state);
            for (const auto& entry : GetEdits())
                if (entry->window && nsWin::EqualsNoCase(entry->name, name))
                    ::SendMessageW(entry->window->m_hWnd, EM_SETREADONLY, !state, 0);
            UpdateValue(name);
        }
        // The pointer is valid only during this pass of the loop; a view that needs the name later
        // must copy it.
        NotifyViews(reinterpret_cast<LPARAM>(name.c_str()));
        UpdateNamedWindow(name);
    }
    return S_OK;
}

// Tries the kinds in a fixed order: button, slider, combo box, progress bar, then labels and edits
// together. A control found among the first four ends the search, except a button whose value has
// not changed.
void CSkinDialogEx::UpdateValue(const std::wstring& name)
{
    ICommandExecutive* executive = m_block.executive;
    if (!executive)
        return;
    const INT_PTR value = executive->GetValue(name.c_str(), 0);
    const int v = static_cast<int>(value);

    for (const auto& entry : GetButtons()) {
        auto* button = dynamic_cast<nsSkin::CSkinButton*>(entry->window.get());
        if (!button || !nsWin::EqualsNoCase(entry->name, name))
            continue;
        // The button remembers the value it last showed, so images, tip and caption are fetched
        // again only after a change.
        if (v == button->m_lastBoundValue)
            break; // the next kinds may still carry the name
        if (!entry->imageEnum.empty()) {
            // In a group, four consecutive items hold the looks: value 4 takes item 4 as normal, 5
            // as over, 6 as down and 7 as disabled. SetButtonImages expects disabled before over
            // and down.
            const std::wstring normal = nsSkin::GetSkinEnumItem(entry->imageEnum, v);
            const std::wstring over = entry->group ? nsSkin::GetSkinEnumItem(entry->imageEnum, v + 1) : L"";
            const std::wstring down = entry->group ? nsSkin::GetSkinEnumItem(entry->imageEnum, v + 2) : L"";
            const std::wstring disabled = entry->group ? nsSkin::GetSkinEnumItem(entry->imageEnum, v + 3) : L"";
            SetButtonImages(entry->name, normal, disabled, over, down);
        } else if (auto record = m_buttonEx.find(button->m_hWnd); record == m_buttonEx.end()) {
            button->SetCheck(v == 1);
        } else if (record->second.multiImage && v > 3) {
            // Values above 3 wrap around the four slices: 6 loads slice 2. Smaller values load the
            // whole bitmap in the branch below.
            button->LoadBitmapSlice(record->second.path, v % 4);
        } else {
            button->LoadBitmap(record->second.path);
        }
        if (!entry->tooltipEnum.empty()) {
            std::wstring tip = nsSkin::GetSkinEnumItem(entry->tooltipEnum, v);
            if (!tip.empty()) {
                const std::wstring translated = TranslateString(tip, nullptr);
                // An empty translation falls back to the skin's own text; an empty enum item keeps
                // the old tip.
                entry->tooltip = (translated.empty() ? tip : translated) + GetTooltipSuffix(entry->name);
                // The tip the button shows is the one its value gives.
                RetipTool(*entry);
            }
        }
        if (!entry->captionEnum.empty()) {
            std::wstring caption = nsSkin::GetSkinEnumItem(entry->captionEnum, v);
            if (!caption.empty()) {
                const std::wstring translated = TranslateString(caption, nullptr);
                button->SetWindowText(translated.empty() ? caption : translated);
            }
        }
        button->m_lastBoundValue = v;
        button->Invalidate();
        return;
    }
    if (auto* slider = FindSlider(name)) {
        if (slider->GetPos() != v) {
            slider->SetPos(v);
            slider->Invalidate();
        }
        return;
    }
    if (CWnd* combo = FindComboBox(name)) {
        // CB_GETCURSEL reports no selection as -1, and CB_SETCURSEL with -1 clears it, so that
        // value needs no special case. CB_SETCURSEL sends the parent no CBN_SELCHANGE.
        if (static_cast<int>(combo->SendMessage(CB_GETCURSEL)) != v) {
            combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(v));
            combo->Invalidate();
        }
        return;
    }
    if (auto* progress = FindProgress(name)) {
        // One value packs two numbers: 0x0064001E means maximum 100 and position 30. A zero high
        // word keeps the present maximum.
        const short maximum = static_cast<short>(HIWORD(static_cast<DWORD>(v)));
        if (maximum != 0)
            progress->m_maximum = static_cast<unsigned>(maximum);
        progress->SetLimit(static_cast<unsigned>(executive->GetValue(name.c_str(), 1)));
        progress->SetPos(LOWORD(static_cast<DWORD>(v)));
        progress->Invalidate();
        return;
    }
    const INT_PTR textValue = executive->GetValue(name.c_str(), ICommandExecutive::kTextKind);
    // The text arrives as a pointer inside an integer, so 0 and -1 must be sorted out before the
    // cast below.
    if (!textValue || textValue == -1)
        return;
    const std::wstring text = reinterpret_cast<const wchar_t*>(textValue);
    for (const auto& entry : GetLabels()) {
        auto* label = dynamic_cast<nsSkin::CSkinLabel*>(entry->window.get());
        if (label && nsWin::EqualsNoCase(entry->name, name) && !nsWin::EqualsNoCase(label->GetWindowText(), text))
            label->SetText(text);
    }
    // Written only on a difference, since SetWindowText would throw the caret back while the user
    // is typing.
    for (const auto& entry : GetEdits())
        if (entry->window && nsWin::EqualsNoCase(entry->name, name) && entry->window->GetWindowText() != text)
            entry->window->SetWindowText(text);
}

void CSkinDialogEx::UpdateNamedWindow(const std::wstring& name)
{
    if (nsWin::EqualsNoCase(name, m_name) && HasCommandRow(name)) {
        // For the dialog's own name the value is a ShowWindow command: 0 hides it, and SW_SHOW
        // also brings it to the foreground.
        const int show = static_cast<int>(m_block.executive->GetValue(name.c_str(), 0));
        ShowWindow(show);
        EnableWindow(m_block.executive->IsEnabled(name.c_str()));
        if (show == SW_SHOW)
            ::SetForegroundWindow(m_hWnd);
    }
    for (IMorviAppModuleView* view : std::vector<IMorviAppModuleView*>(m_appViews)) {
        wchar_t viewName[128] = {};
        if (SUCCEEDED(view->GetName(viewName, 128)) && nsWin::EqualsNoCase(viewName, name.c_str())) {
            // NotifyViews has already passed the name to this view; this second call carries 0 and
            // goes to the first view of that name only.
            view->OnNotify(nullptr, 0);
            break;
        }
    }
}
