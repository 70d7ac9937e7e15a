// The control sections of a skin dialog: each entry's tokens in their fixed order, handed to the
// control's creation seam and kept in creation order.
#include "skin/SkinDialog.h"

#include "skin/SkinButton.h"
#include "skin/SkinComboBox.h"
#include "skin/SkinEdit.h"
#include "skin/SkinLabel.h"
#include "skin/SkinListBox.h"
#include "skin/SkinProgress.h"
#include "skin/SkinSlider.h"

#include "classlib/DC.h"
#include "common/CaseFold.h"
#include "common/Helpers.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"

#include <algorithm>

namespace nsSkin {

namespace {

std::wstring UpperCased(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring Token(std::wstring& value) { return ReadSkinToken(value); }
int Number(std::wstring& value) { return ReadSkinNumber(ReadSkinToken(value)); }

// Removes a leading "group" (any case); true when it was there.
bool TakeGroupPrefix(std::wstring& text)
{
    if (text.size() < 5 || !nsWin::EqualsNoCase(std::wstring_view(text).substr(0, 5), L"group"))
        return false;
    text.erase(0, 5);
    return true;
}

std::wstring WithLineBreaks(std::wstring text)
{
    for (size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 1))
        text.replace(at, 2, L"\n");
    return text;
}

// The region of an image-list image with red transparent: the shape of buttons and bars.
HRGN ShapeFromListImage(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    CBitmap image(GetImageListManager().CopyImage(name));
    return image.IsValid() ? CreateRegionFromBitmap(image, RGB(255, 0, 0), 0x101010) : nullptr;
}

// The image-list picture and the rectangle of the image an enum's text names.
HBITMAP ListImageOfEnum(const std::wstring& enumName, int value, RECT& rect)
{
    rect = RECT{};
    CBitmap* picture = GetImageListManager().GetImage(GetSkinEnumItem(enumName, value), rect);
    return picture ? picture->Get() : nullptr;
}

std::wstring ControlSection(const std::wstring& section, const wchar_t* suffix) { return section + suffix; }

template <typename Entry>
void Keep(std::vector<std::unique_ptr<Entry>>& entries, std::unique_ptr<Entry> entry)
{
    entries.push_back(std::move(entry));
}

} // namespace

SSkinStatePictures CSkinDialog::DialogPictures(const RECT& rect, bool mainDownOver) const
{
    SSkinStatePictures pictures;
    if (mainDownOver)
        pictures.pictures = {GetMainImage(), GetDownImage(), GetOverImage(), nullptr};
    else
        pictures.pictures = {GetMainImage(), GetOverImage(), GetDownImage(), GetDisabledImage()};
    pictures.rects = {rect, rect, rect, rect};
    return pictures;
}

HFONT CSkinDialog::DialogFont() const
{
    HFONT font = m_hWnd ? GetFont() : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void CSkinDialog::AddTool(SSkinControlEntry& entry)
{
    if (!m_toolTip || !m_toolTip->m_hWnd || !entry.window || !entry.window->m_hWnd)
        return;
    const RECT client = entry.window->GetClientRect();
    m_toolTip->AddTool(entry.window->m_hWnd, entry.tooltip, &client, 1);
}

void CSkinDialog::LoadButtons(const CSkinIniFile& file)
{
    const bool fade = ReadSkinNumber(file.GetString(m_sectionName, L"ButtonAlpha", L"0")) != 0;
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/BUTTONS"), lines);
    WalkSkinEntriesUntilGap(lines, [&](int number, std::wstring value) {
        std::replace(value.begin(), value.end(), L'\t', L' ');
        auto entry = std::make_unique<SSkinButtonEntry>();
        entry->index = number - 1;
        entry->name = UpperCased(Token(value));
        entry->rect = ReadSkinRect(value);
        entry->tooltip = Token(value);
        entry->group = TakeGroupPrefix(entry->tooltip);
        const std::wstring state = Token(value);
        entry->checkMode = entry->checked = !state.empty() && state[0] == L'T';
        entry->maskImage = UpperCased(Token(value));
        entry->imageEnum = Token(value);
        entry->tooltipEnum = Token(value);
        entry->caption = Token(value);
        entry->fontName = Token(value);
        entry->captionEnum = Token(value);

        entry->pictures = DialogPictures(entry->rect, false);
        TranslateText(entry->tooltip, 0);
        entry->tooltip += GetTooltipSuffix(entry->name);
        entry->fade = fade;
        entry->shape.Attach(ShapeFromListImage(entry->maskImage));
        if (!entry->caption.empty())
            TranslateText(entry->caption, 0);
        entry->window = CreateSkinButton(*entry);
        AddTool(*entry);
        Keep(m_buttons, std::move(entry));
    });
}

void CSkinDialog::LoadLabels(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/TEXTINFO"), lines);
    m_labelClock.SetHost(m_hWnd);
    WalkSkinEntriesOverLineCount(lines, [&](int number, std::wstring value) {
        auto entry = std::make_unique<SSkinLabelEntry>();
        entry->index = number - 1;
        entry->name = Token(value);
        entry->face = Token(value);
        entry->weight = Number(value) != 0 ? 700 : 400;
        entry->italic = Number(value) != 0;
        entry->points = Number(value);
        entry->format = ParseSkinInt(Token(value));
        entry->color = ReadSkinColor(value);
        entry->rect = ReadSkinRect(value);
        entry->text = WithLineBreaks(Token(value));
        Token(value); // the tooltip, read again by ReloadSkin
        entry->backgroundEnum = Token(value);
        const std::wstring scrolling = Token(value);
        entry->scrolling = scrolling.empty() || ReadSkinNumber(scrolling) != 0;

        TranslateText(entry->text, 0);
        if (!entry->backgroundEnum.empty()) {
            entry->background = ListImageOfEnum(entry->backgroundEnum, 0, entry->backgroundRect);
        } else {
            entry->background = GetMainImage();
            entry->backgroundRect = entry->rect;
        }
        entry->window = CreateSkinLabel(*entry);
        Keep(m_labels, std::move(entry));
    });
}

void CSkinDialog::LoadSliders(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/TRACKBARINFO"), lines);
    WalkSkinEntriesOverLineCount(lines, [&](int number, std::wstring value) {
        auto entry = std::make_unique<SSkinSliderEntry>();
        entry->index = number - 1;
        entry->name = UpperCased(Token(value));
        for (auto& thumb : entry->thumbNames)
            thumb = UpperCased(Token(value));
        entry->rect = ReadSkinRect(value);
        const std::wstring orientation = UpperCased(Token(value));
        entry->horizontal = !orientation.empty() && orientation[0] == L'H';
        entry->position = Number(value);
        entry->tooltip = Token(value);
        entry->rangeMin = Number(value);
        entry->rangeMax = Number(value);
        entry->hasRange = entry->rangeMax != 0;
        entry->channelEnum = Token(value);

        TranslateText(entry->tooltip, 0);
        bool allThumbs = true;
        for (size_t i = 0; i < entry->thumbs.size(); ++i)
            allThumbs = LoadListImage(entry->thumbNames[i], entry->thumbs[i]) && allThumbs;
        // Without its four thumbs a slider cannot be drawn: it is left out, window and all.
        if (!allThumbs)
            return;
        entry->background = GetMainImage();
        if (!entry->channelEnum.empty()) {
            const SIZE size{entry->rect.right - entry->rect.left, entry->rect.bottom - entry->rect.top};
            for (int i = 0; i < 3; ++i) {
                RECT image{};
                entry->channels[i] = ListImageOfEnum(entry->channelEnum, i, image);
                entry->channelRects[i] = RECT{image.left, image.top, image.left + size.cx, image.top + size.cy};
            }
        } else {
            entry->channels = {GetMainImage(), GetDownImage(), GetOverImage()};
            entry->channelRects = {entry->rect, entry->rect, entry->rect};
        }
        entry->window = CreateSkinSlider(*entry);
        AddTool(*entry);
        Keep(m_sliders, std::move(entry));
    });
}

void CSkinDialog::LoadProgressBars(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/PROGRESSINFO"), lines);
    WalkSkinEntriesOverLineCount(lines, [&](int number, std::wstring value) {
        auto entry = std::make_unique<SSkinProgressEntry>();
        entry->index = number - 1;
        entry->name = Token(value);
        entry->tooltip = Token(value);
        entry->rect = ReadSkinRect(value);
        const std::wstring orientation = Token(value);
        entry->horizontal = !orientation.empty() && orientation[0] == L'H';
        entry->maskImage = Token(value);
        entry->picturesEnum = Token(value);
        const std::wstring notify = Token(value);
        entry->notifyWhileDragging = notify.empty() || notify[0] != L'0';
        entry->clickable = Number(value) == 0;

        if (!entry->picturesEnum.empty()) {
            // Enum values 0, 2, 1, 3 become the Normal, Over, Down and Disabled parts.
            const int values[4] = {0, 2, 1, 3};
            for (int i = 0; i < 4; ++i)
                entry->pictures.pictures[i] = ListImageOfEnum(entry->picturesEnum, values[i], entry->pictures.rects[i]);
        } else {
            entry->pictures = DialogPictures(entry->rect, true);
        }
        TranslateText(entry->tooltip, 0);
        entry->shape.Attach(ShapeFromListImage(entry->maskImage));
        entry->window = CreateSkinProgress(*entry);
        AddTool(*entry);
        Keep(m_progressBars, std::move(entry));
    });
}

void CSkinDialog::LoadEdits(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/EDITS"), lines);
    WalkSkinEntriesOverLineCount(lines, [&](int number, std::wstring value) {
        auto entry = std::make_unique<SSkinEditEntry>();
        entry->index = number - 1;
        entry->name = UpperCased(Token(value));
        entry->rect = ReadSkinRect(value);
        entry->color = ReadSkinColor(value);
        entry->tooltip = Token(value);
        entry->readOnly = Number(value) != 0;
        const std::wstring editFlag = Token(value);
        entry->editFlag = editFlag.empty() ? 1 : ReadSkinNumber(editFlag);
        entry->digitsOnly = Number(value) != 0;
        entry->password = Number(value) != 0;
        const DWORD extra = static_cast<DWORD>(Number(value));
        // Its own tooltip shows it: in the user's language, as every other control's.
        TranslateText(entry->tooltip, 0);
        entry->style = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (entry->readOnly ? ES_READONLY : 0) |
                       (entry->digitsOnly ? ES_NUMBER : 0) | (entry->password ? ES_PASSWORD : 0) | extra;
        entry->window = CreateSkinEdit(*entry);
        if (entry->window && entry->window->m_hWnd)
            entry->window->SetFont(DialogFont(), TRUE);
        Keep(m_edits, std::move(entry));
    });
}

void CSkinDialog::LoadListBoxes(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/LISTBOXS"), lines);
    WalkSkinEntriesOverLineCount(lines, [&](int number, std::wstring value) {
        auto entry = std::make_unique<SSkinListBoxEntry>();
        entry->index = number - 1;
        Token(value); // the name is not kept
        entry->rect = ReadSkinRect(value);
        entry->color = ReadSkinColor(value);
        entry->window = CreateSkinListBox(*entry);
        // A list box starts empty: the dialog that owns it fills it.
        if (entry->window && entry->window->m_hWnd)
            entry->window->Invalidate();
        Keep(m_listBoxes, std::move(entry));
    });
}

void CSkinDialog::LoadComboBoxes(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/COMBOBOXINFO"), lines);
    WalkSkinEntriesOverLineCount(lines, [&](int number, std::wstring value) {
        auto entry = std::make_unique<SSkinComboBoxEntry>();
        entry->index = number - 1;
        entry->name = Token(value);
        entry->rect = ReadSkinRect(value);
        entry->tooltip = Token(value);
        entry->editable = TakeGroupPrefix(entry->tooltip);
        for (COLORREF& color : entry->colors)
            color = ReadSkinColor(value);
        entry->translucentPopup = Number(value) != 0;
        if (entry->editable) {
            entry->imagesEnum = Token(value);
            entry->editRect = ReadSkinRect(value);
        }
        for (std::wstring item = Token(value); !item.empty(); item = Token(value)) {
            TranslateText(item, 0);
            entry->items.push_back(std::move(item));
        }

        TranslateText(entry->tooltip, 0);
        entry->style = 0x1000000B | (entry->editable ? 0x10 : 0);
        if (entry->editable) {
            for (int i = 0; i < 4; ++i)
                entry->pictures.pictures[i] = ListImageOfEnum(entry->imagesEnum, i, entry->pictures.rects[i]);
        } else {
            entry->pictures = DialogPictures(entry->rect, false);
        }
        entry->window = CreateSkinComboBox(*entry);
        AddTool(*entry);
        Keep(m_comboBoxes, std::move(entry));
    });
}

void CSkinDialog::LoadStrings(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(ControlSection(m_sectionName, L"/STRINGSINFO"), lines);
    CClientDC dc(m_hWnd);
    LOGFONTW dialogFont{};
    GetObjectW(DialogFont(), sizeof(dialogFont), &dialogFont);
    WalkSkinEntriesOverLineCount(lines, [&](int, std::wstring value) {
        auto entry = std::make_unique<_STRING_INFO>();
        entry->untranslatedText = Token(value);
        entry->rect = ReadSkinRect(value);
        const int points = Number(value);
        const int weight = Number(value);
        entry->format = Number(value);
        entry->color = ReadSkinColor(value);

        entry->text = entry->untranslatedText;
        TranslateText(entry->text, 0);
        m_otherColor = entry->color;
        LOGFONTW font = dialogFont;
        font.lfWeight = weight;
        if (points > 0)
            font.lfHeight = -MulDiv(points, dc.GetDeviceCaps(LOGPIXELSY), 72);
        entry->font.CreateFontIndirect(font);
        if (m_windowType == 0 && GetMainImage()) {
            HBITMAP piece = nullptr;
            CopyBitmapPart(dc, &piece, GetMainImage(), &entry->rect);
            entry->background.Attach(piece);
        }
        m_strings.push_back(std::move(entry));
    });
}

std::unique_ptr<CWnd> CSkinDialog::CreateSkinButton(SSkinButtonEntry& entry)
{
    return CSkinButton::CreateFromEntry(entry, *this);
}

std::unique_ptr<CWnd> CSkinDialog::CreateSkinLabel(SSkinLabelEntry& entry)
{
    return CSkinLabel::CreateFromEntry(entry, *this);
}

std::unique_ptr<CWnd> CSkinDialog::CreateSkinSlider(SSkinSliderEntry& entry)
{
    return CSkinSlider::CreateFromEntry(entry, *this);
}

std::unique_ptr<CWnd> CSkinDialog::CreateSkinProgress(SSkinProgressEntry& entry)
{
    return CSkinProgress::CreateFromEntry(entry, *this);
}

std::unique_ptr<CWnd> CSkinDialog::CreateSkinEdit(SSkinEditEntry& entry)
{
    return CSkinEdit::CreateFromEntry(entry, *this);
}

std::unique_ptr<CWnd> CSkinDialog::CreateSkinListBox(SSkinListBoxEntry& entry)
{
    return CSkinListBox::CreateFromEntry(entry, *this);
}

std::unique_ptr<CWnd> CSkinDialog::CreateSkinComboBox(SSkinComboBoxEntry& entry)
{
    return CSkinComboBox::CreateFromEntry(entry, *this);
}

} // namespace nsSkin
