// The in-place refresh after a language change: texts, fonts, tooltips and rectangles of the
// existing controls, read again from the control sections of another section name.
#include "skin/SkinDialog.h"

#include "skin/BitmapEdit.h"
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"

#include "common/Helpers.h"
#include "skin/SkinControlLines.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"

namespace nsSkin {

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

void MoveEntry(SSkinControlEntry& entry, const RECT& rect)
{
    entry.rect = rect;
    if (entry.window && entry.window->m_hWnd)
        entry.window->MoveWindow(rect, FALSE);
}

// A button's [FONTSINFO] entry: colours, font, format, margins, offsets and shadow offset (the
// shadow flag stays as it is).
void ApplyCaptionStyle(CWnd* window, const std::wstring& fontName)
{
    auto* button = dynamic_cast<CBitmapBtn*>(window);
    _FONT_INFO* font = button && button->m_hWnd ? GetFontManager().GetFont(fontName) : nullptr;
    if (!font)
        return;
    button->SetFont(font->fontKey);
    button->SetTextFormat(static_cast<UINT>(font->format));
    button->SetTextColors(&font->normalColor, &font->overColor, &font->downColor, &font->disabledColor,
                          &font->shadowColor);
    button->SetTextMargins(&font->textMargins);
    button->SetStateTextOffsets(&font->overOffsets, &font->downOffsets);
    const int offset[2] = {font->shadowDx, font->shadowDy};
    button->SetShadowOffset(offset);
    button->Invalidate(FALSE);
}

} // namespace

// The control's tip says the new text: the tool made at load (id 1, the control's client area)
// takes it; a control that had none there gets one over its whole window, made once.
void CSkinDialog::RetipTool(SSkinControlEntry& entry)
{
    if (!entry.window || !entry.window->m_hWnd)
        return;
    const HWND window = entry.window->m_hWnd;
    if (auto* edit = dynamic_cast<CBitmapEdit*>(entry.window.get())) {
        // An edit shows its tip in a tooltip of its own.
        edit->SetTooltip(&entry.tooltip, TRUE);
    } else if (m_toolTip && m_toolTip->m_hWnd) {
        TTTOOLINFOW loaded{};
        loaded.cbSize = sizeof(loaded);
        loaded.hwnd = window;
        loaded.uId = 1;
        if (m_toolTip->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&loaded))) {
            m_toolTip->UpdateTipText(entry.tooltip, window, 1);
        } else {
            m_toolTip->DelTool(window, reinterpret_cast<UINT_PTR>(window));
            if (!entry.tooltip.empty())
                m_toolTip->AddTool(window, entry.tooltip, nullptr, 0);
        }
    }
    entry.window->Invalidate(TRUE);
}

void CSkinDialog::ReloadSkin(const std::wstring& sectionName)
{
    const CSkinIniFile file(GetSkinFilePath());
    const auto read = [&](const wchar_t* suffix, const SSkinControlEntry& entry) {
        return file.GetString(sectionName + suffix, SkinEntryKey(entry.index + 1), L"");
    };

    for (auto& button : m_buttons) {
        const std::wstring value = read(L"/BUTTONS", *button);
        if (value.empty())
            continue;
        const SButtonLine line = ReadButtonLine(value);
        if (!SameRect(line.rect, button->rect))
            MoveEntry(*button, line.rect);
        button->tooltip = line.tooltip;
        TranslateText(button->tooltip, 0);
        std::wstring caption = line.caption;
        const std::wstring& font = line.fontName;
        if (!caption.empty()) {
            TranslateText(caption, 0);
            button->caption = caption;
            button->fontName = font;
            if (button->window && button->window->m_hWnd)
                button->window->SetWindowText(caption);
            ApplyCaptionStyle(button->window.get(), font);
        }
        RetipTool(*button);
    }

    for (auto& slider : m_sliders) {
        const std::wstring value = read(L"/TRACKBARINFO", *slider);
        if (value.empty())
            continue;
        const SSliderLine line = ReadSliderLine(value);
        if (!SameRect(line.rect, slider->rect))
            MoveEntry(*slider, line.rect);
        slider->tooltip = line.tooltip;
        TranslateText(slider->tooltip, 0);
        RetipTool(*slider);
    }

    for (auto& label : m_labels) {
        const std::wstring value = read(L"/TEXTINFO", *label);
        if (value.empty())
            continue;
        const SLabelLine line = ReadLabelLine(value);
        label->face = line.face;
        label->weight = line.bold ? 700 : 400;
        label->italic = line.italic;
        label->points = line.points;
        label->format = line.format; // the colour is not applied
        const RECT rect = line.rect;
        std::wstring text = line.text;
        TranslateText(text, 0);
        label->text = text;
        label->tooltip = line.tooltip;
        TranslateText(label->tooltip, 0);
        if (!SameRect(rect, label->rect)) {
            MoveEntry(*label, rect);
            if (label->backgroundEnum.empty()) {
                label->background = GetMainImage();
                label->backgroundRect = rect;
            }
        }
        if (auto* window = dynamic_cast<CSkinLabel*>(label->window.get()); window && window->m_hWnd) {
            // The label window draws what it holds: text, font, format and background go to it.
            window->SetBackground(&label->backgroundRect, label->background);
            window->SetFont(CSkinFontKey(label->face, label->points, label->weight, false, label->italic));
            window->SetTextFormat(static_cast<UINT>(label->format));
            window->m_skinRect = label->rect;
            window->SetText(label->text);
        }
        RetipTool(*label);
    }

    for (auto& bar : m_progressBars) {
        const std::wstring value = read(L"/PROGRESSINFO", *bar);
        if (value.empty())
            continue;
        bar->tooltip = ReadProgressLine(value).tooltip;
        TranslateText(bar->tooltip, 0);
        RetipTool(*bar);
    }

    for (auto& edit : m_edits) {
        const std::wstring value = read(L"/EDITS", *edit);
        if (value.empty())
            continue;
        edit->tooltip = ReadEditLine(value).tooltip;
        TranslateText(edit->tooltip, 0);
        RetipTool(*edit);
    }

    for (auto& list : m_listBoxes) {
        const std::wstring value = read(L"/LISTBOXS", *list);
        if (value.empty())
            continue;
        list->tooltip = ReadListBoxLine(value).tooltip;
        TranslateText(list->tooltip, 0);
        RetipTool(*list);
    }

    for (auto& combo : m_comboBoxes) {
        const std::wstring value = read(L"/COMBOBOXINFO", *combo);
        if (value.empty())
            continue;
        combo->tooltip = ReadComboBoxLine(value).tooltip;
        TranslateText(combo->tooltip, 0);
        RetipTool(*combo);
    }

    for (auto& entry : m_strings) {
        entry->text = entry->untranslatedText;
        TranslateText(entry->text, 0);
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

} // namespace nsSkin
