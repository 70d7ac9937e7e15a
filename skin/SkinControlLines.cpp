// Reading the control sections' lines token by token.
#include "skin/SkinControlLines.h"

#include "common/CaseFold.h"
#include "common/Helpers.h"
#include "skin/SkinValues.h"

namespace nsSkin {

namespace {

std::wstring Token(std::wstring& value)
{
    return ReadSkinToken(value);
}
int Number(std::wstring& value)
{
    return ReadSkinNumber(ReadSkinToken(value));
}

std::wstring WithLineBreaks(std::wstring text)
{
    for (size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 1))
        text.replace(at, 2, L"\n");
    return text;
}

} // namespace

bool TakeGroupPrefix(std::wstring& text)
{
    if (text.size() < 5 || !nsWin::EqualsNoCase(std::wstring_view(text).substr(0, 5), L"group"))
        return false;
    text.erase(0, 5);
    return true;
}

SButtonLine ReadButtonLine(std::wstring value)
{
    SButtonLine line;
    line.name = Token(value);
    line.rect = ReadSkinRect(value);
    line.tooltip = Token(value);
    line.group = TakeGroupPrefix(line.tooltip);
    line.state = Token(value);
    line.maskImage = Token(value);
    line.imageEnum = Token(value);
    line.tooltipEnum = Token(value);
    line.caption = Token(value);
    line.fontName = Token(value);
    line.captionEnum = Token(value);
    return line;
}

SLabelLine ReadLabelLine(std::wstring value)
{
    SLabelLine line;
    line.name = Token(value);
    line.face = Token(value);
    line.bold = Number(value) != 0;
    line.italic = Number(value) != 0;
    line.points = Number(value);
    line.format = ParseSkinInt(Token(value));
    line.color = ReadSkinColor(value);
    line.rect = ReadSkinRect(value);
    line.text = WithLineBreaks(Token(value));
    line.tooltip = Token(value);
    line.backgroundEnum = Token(value);
    line.scrolling = Token(value);
    return line;
}

SSliderLine ReadSliderLine(std::wstring value)
{
    SSliderLine line;
    line.name = Token(value);
    for (auto& thumb : line.thumbNames)
        thumb = Token(value);
    line.rect = ReadSkinRect(value);
    line.orientation = Token(value);
    line.position = Number(value);
    line.tooltip = Token(value);
    line.rangeMin = Number(value);
    line.rangeMax = Number(value);
    line.channelEnum = Token(value);
    return line;
}

SProgressLine ReadProgressLine(std::wstring value)
{
    SProgressLine line;
    line.name = Token(value);
    line.tooltip = Token(value);
    line.rect = ReadSkinRect(value);
    line.orientation = Token(value);
    line.maskImage = Token(value);
    line.picturesEnum = Token(value);
    line.notify = Token(value);
    line.notClickable = Number(value);
    return line;
}

SEditLine ReadEditLine(std::wstring value)
{
    SEditLine line;
    line.name = Token(value);
    line.rect = ReadSkinRect(value);
    line.color = ReadSkinColor(value);
    line.tooltip = Token(value);
    line.readOnly = Number(value);
    line.editFlag = Token(value);
    line.digitsOnly = Number(value);
    line.password = Number(value);
    line.extraStyle = Number(value);
    return line;
}

SListBoxLine ReadListBoxLine(std::wstring value)
{
    SListBoxLine line;
    line.name = Token(value);
    line.rect = ReadSkinRect(value);
    line.color = ReadSkinColor(value);
    line.tooltip = Token(value);
    return line;
}

SComboBoxLine ReadComboBoxLine(std::wstring value)
{
    SComboBoxLine line;
    line.name = Token(value);
    line.rect = ReadSkinRect(value);
    line.tooltip = Token(value);
    line.editable = TakeGroupPrefix(line.tooltip);
    for (COLORREF& color : line.colors)
        color = ReadSkinColor(value);
    line.translucentPopup = Number(value);
    if (line.editable) {
        line.imagesEnum = Token(value);
        line.editRect = ReadSkinRect(value);
    }
    for (std::wstring item = Token(value); !item.empty(); item = Token(value))
        line.items.push_back(std::move(item));
    return line;
}

} // namespace nsSkin
