// Reports of the skin controls by index or name, and the finders by name.
#include "skin/SkinDialog.h"

#include "common/CaseFold.h"
#include "skin/BitmapButton.h"
#include "skin/SkinState.h"

namespace nsSkin {

namespace {

template <typename Entry>
Entry* FindByIndex(const std::vector<std::unique_ptr<Entry>>& entries, int index)
{
    for (const auto& entry : entries)
        if (entry->index == index)
            return entry.get();
    return nullptr;
}

template <typename Entry>
Entry* FindByName(const std::vector<std::unique_ptr<Entry>>& entries, const std::wstring& name)
{
    for (const auto& entry : entries)
        if (nsWin::EqualsNoCase(entry->name, name))
            return entry.get();
    return nullptr;
}

void Enable(SSkinControlEntry* entry, BOOL enable)
{
    if (!entry || entry->enabled == (enable != FALSE))
        return;
    entry->enabled = enable != FALSE;
    if (entry->window && entry->window->m_hWnd)
        entry->window->EnableWindow(enable);
}

} // namespace

void CSkinDialog::OnProgressChanged(const std::wstring&, int) {}
void CSkinDialog::OnButtonClicked(const std::wstring&) {}
void CSkinDialog::OnSliderChanged(const std::wstring&, int, int) {}
void CSkinDialog::OnLabelClicked(const std::wstring&) {}
void CSkinDialog::OnComboSelChanged(const std::wstring&, int, const std::wstring&) {}
void CSkinDialog::OnControlHover(const std::wstring&, int, int) {}
void CSkinDialog::OnTextChanged(const std::wstring&, const std::wstring&) {}
void CSkinDialog::OnEditSetFocus() {}
void CSkinDialog::OnEditKillFocus() {}
std::wstring CSkinDialog::GetTooltipSuffix(const std::wstring&)
{
    return {};
}
void CSkinDialog::TranslateText(std::wstring&, int) {}

void CSkinDialog::OnButtonClickedIndex(int index)
{
    if (const auto* button = FindByIndex(m_buttons, index))
        OnButtonClicked(std::wstring(button->name));
}

void CSkinDialog::OnSliderChangedIndex(int index, int code, int position)
{
    if (const auto* slider = FindByIndex(m_sliders, index))
        OnSliderChanged(std::wstring(slider->name), code, position);
}

void CSkinDialog::OnLabelClickedIndex(int index)
{
    if (const auto* label = FindByIndex(m_labels, index))
        OnLabelClicked(std::wstring(label->name));
}

void CSkinDialog::OnComboSelChangedIndex(int index)
{
    const auto* combo = FindByIndex(m_comboBoxes, index);
    if (!combo)
        return;
    int selection = -1;
    std::wstring text;
    if (combo->window && combo->window->m_hWnd) {
        // The combo box answers the standard queries; -10 stands for typed text.
        selection = static_cast<int>(combo->window->SendMessage(CB_GETCURSEL));
        // Typed text answers at index -10 as well; a combo box that does not know it gives its caption.
        const LRESULT typed =
            selection == -10 ? combo->window->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(-10)) : CB_ERR;
        if (selection < 0 && (selection != -10 || typed == CB_ERR || typed < 0)) {
            text = combo->window->GetWindowText();
        } else {
            const LRESULT length = combo->window->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(selection));
            if (length > 0) {
                text.resize(static_cast<size_t>(length) + 1);
                combo->window->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(selection),
                                           reinterpret_cast<LPARAM>(text.data()));
                text.resize(static_cast<size_t>(length));
            }
        }
    }
    OnComboSelChanged(std::wstring(combo->name), selection, text);
}

void CSkinDialog::NotifyProgress(int index, int position)
{
    if (const auto* bar = FindByIndex(m_progressBars, index))
        OnProgressChanged(std::wstring(bar->name), position);
}

void CSkinDialog::EnableButton(const std::wstring& name, BOOL enable)
{
    Enable(FindByName(m_buttons, name), enable);
}

void CSkinDialog::EnableSlider(const std::wstring& name, BOOL enable)
{
    Enable(FindByName(m_sliders, name), enable);
}

void CSkinDialog::SetButtonImages(const std::wstring& name, const std::wstring& normal, const std::wstring& disabled,
                                  const std::wstring& over, const std::wstring& down)
{
    auto* button = FindByName(m_buttons, name);
    if (!button)
        return;
    if (normal.empty()) {
        button->pictures = DialogPictures(button->rect, false);
    } else {
        auto& images = GetImageListManager();
        RECT normalRect{};
        CBitmap* picture = images.GetImage(normal, normalRect);
        SSkinStatePictures pictures;
        pictures.rects = {normalRect, normalRect, normalRect, normalRect};
        if (!disabled.empty() && !over.empty() && !down.empty()) {
            images.GetImage(over, pictures.rects[1]);
            images.GetImage(down, pictures.rects[2]);
            images.GetImage(disabled, pictures.rects[3]);
        }
        const HBITMAP handle = picture ? picture->Get() : nullptr;
        pictures.pictures = {handle, handle, handle, handle};
        button->pictures = pictures;
    }
    if (auto* control = dynamic_cast<CBitmapBtn*>(button->window.get()); control && control->m_hWnd)
        control->SetStatePictures(button->pictures.pictures, button->pictures.rects);
    else if (button->window && button->window->m_hWnd)
        button->window->Invalidate(FALSE);
}

SSkinComboBoxEntry* CSkinDialog::GetComboBoxByName(const wchar_t* name)
{
    if (!name)
        return nullptr;
    for (const auto& combo : m_comboBoxes)
        if (lstrcmpW(combo->name.c_str(), name) == 0)
            return combo.get();
    return nullptr;
}

} // namespace nsSkin
