// The control sections of a skin dialog: each entry's line read (SkinControlLines.h), handed to the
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
#include "common/Helpers.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinControlLines.h"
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

std::wstring Token(std::wstring& value)
{
    return ReadSkinToken(value);
}
int Number(std::wstring& value)
{
    return ReadSkinNumber(ReadSkinToken(value));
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

std::wstring ControlSection(const std::wstring& section, const wchar_t* suffix)
{
    return section + suffix;
}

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
        const SButtonLine line = ReadButtonLine(std::move(value));
        entry->index = number - 1;
        entry->name = UpperCased(line.name);
        entry->rect = line.rect;
        entry->tooltip = line.tooltip;
        entry->group = line.group;
        entry->checkMode = entry->checked = !line.state.empty() && line.state[0] == L'T';
        entry->maskImage = UpperCased(line.maskImage);
        entry->imageEnum = line.imageEnum;
        entry->tooltipEnum = line.tooltipEnum;
        entry->caption = line.caption;
        entry->fontName = line.fontName;
        entry->captionEnum = line.captionEnum;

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
        const SLabelLine line = ReadLabelLine(std::move(value));
        entry->index = number - 1;
        entry->name = line.name;
        entry->face = line.face;
        entry->weight = line.bold ? 700 : 400;
        entry->italic = line.italic;
        entry->points = line.points;
        entry->format = line.format;
        entry->color = line.color;
        entry->rect = line.rect;
        entry->text = line.text; // the tooltip is taken by ReloadSkin
        entry->backgroundEnum = line.backgroundEnum;
        entry->scrolling = line.scrolling.empty() || ReadSkinNumber(line.scrolling) != 0;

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
        const SSliderLine line = ReadSliderLine(std::move(value));
        entry->index = number - 1;
        entry->name = UpperCased(line.name);
        for (size_t i = 0; i < entry->thumbNames.size(); ++i)
            entry->thumbNames[i] = UpperCased(line.thumbNames[i]);
        entry->rect = line.rect;
        const std::wstring orientation = UpperCased(line.orientation);
        entry->horizontal = !orientation.empty() && orientation[0] == L'H';
        entry->position = line.position;
        entry->tooltip = line.tooltip;
        entry->rangeMin = line.rangeMin;
        entry->rangeMax = line.rangeMax;
        entry->hasRange = entry->rangeMax != 0;
        entry->channelEnum = line.channelEnum;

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
        const SProgressLine line = ReadProgressLine(std::move(value));
        entry->index = number - 1;
        entry->name = line.name;
        entry->tooltip = line.tooltip;
        entry->rect = line.rect;
        entry->horizontal = !line.orientation.empty() && line.orientation[0] == L'H';
        entry->maskImage = line.maskImage;
        entry->picturesEnum = line.picturesEnum;
        entry->notifyWhileDragging = line.notify.empty() || line.notify[0] != L'0';
        entry->clickable = line.notClickable == 0;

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
        const SEditLine line = ReadEditLine(std::move(value));
        entry->index = number - 1;
        entry->name = UpperCased(line.name);
        entry->rect = line.rect;
        entry->color = line.color;
        entry->tooltip = line.tooltip;
        entry->readOnly = line.readOnly != 0;
        entry->editFlag = line.editFlag.empty() ? 1 : ReadSkinNumber(line.editFlag);
        entry->digitsOnly = line.digitsOnly != 0;
        entry->password = line.password != 0;
        const DWORD extra = static_cast<DWORD>(line.extraStyle);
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
        const SListBoxLine line = ReadListBoxLine(std::move(value));
        entry->index = number - 1; // the name is not kept
        entry->rect = line.rect;
        entry->color = line.color;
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
        SComboBoxLine line = ReadComboBoxLine(std::move(value));
        entry->index = number - 1;
        entry->name = line.name;
        entry->rect = line.rect;
        entry->tooltip = line.tooltip;
        entry->editable = line.editable;
        entry->colors = line.colors;
        entry->translucentPopup = line.translucentPopup != 0;
        entry->imagesEnum = line.imagesEnum;
        entry->editRect = line.editRect;
        for (std::wstring& item : line.items) {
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
