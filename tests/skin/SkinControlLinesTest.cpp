// The control sections' line formats, read once for loading and refreshing a dialog.
#include "skin/SkinControlLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// RECT has no comparison operator, so the four edges are compared one by one.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SkinControlLines, EveryFieldInItsPlace)
{
    // The "group" in front of the tooltip is a mark, not text: it sets the group flag and is
    // removed, leaving "Play it".
    const nsSkin::SButtonLine button =
        nsSkin::ReadButtonLine(L"BtnPlay,10,20,30,40,groupPlay it,T,PLAYMASK,PlayEnum,TipEnum,Go,BigFont,CapEnum");
    EXPECT_EQ(button.name, L"BtnPlay");
    // The line holds left, top, width and height, while the RECT holds edges: 10 + 30 = 40 and 20
    // + 40 = 60. The other control lines are converted the same way.
    EXPECT_TRUE(Same(button.rect, RECT{10, 20, 40, 60}));
    EXPECT_EQ(button.tooltip, L"Play it");
    EXPECT_TRUE(button.group);
    EXPECT_EQ(button.state, L"T");
    EXPECT_EQ(button.maskImage, L"PLAYMASK");
    EXPECT_EQ(button.tooltipEnum, L"TipEnum");
    EXPECT_EQ(button.caption, L"Go");
    EXPECT_EQ(button.fontName, L"BigFont");
    EXPECT_EQ(button.captionEnum, L"CapEnum");

    const nsSkin::SLabelLine label =
        nsSkin::ReadLabelLine(L"labTitle,DejaVu Sans,1,0,11,5,255,0,0,2,3,10,10,Two\\nlines,tip,BackEnum,0");
    EXPECT_EQ(label.face, L"DejaVu Sans");
    EXPECT_TRUE(label.bold);
    EXPECT_FALSE(label.italic);
    EXPECT_EQ(label.points, 11);
    EXPECT_EQ(label.format, 5);
    EXPECT_EQ(label.color, RGB(255, 0, 0));
    EXPECT_TRUE(Same(label.rect, RECT{2, 3, 12, 13}));
    // The line itself holds a backslash and an n, as two characters; the reader turns them into a
    // real line break.
    EXPECT_EQ(label.text, L"Two\nlines");
    EXPECT_EQ(label.tooltip, L"tip");
    EXPECT_EQ(label.backgroundEnum, L"BackEnum");
    EXPECT_EQ(label.scrolling, L"0");

    const nsSkin::SSliderLine slider =
        nsSkin::ReadSliderLine(L"SldVolume,T1,T2,T3,T4,5,6,100,8,H,40,Volume,0,100,ChannelEnum");
    // Four thumb names come before the rectangle, so index 3 is the last of them.
    EXPECT_EQ(slider.thumbNames[3], L"T4");
    EXPECT_TRUE(Same(slider.rect, RECT{5, 6, 105, 14}));
    EXPECT_EQ(slider.orientation, L"H");
    EXPECT_EQ(slider.position, 40);
    EXPECT_EQ(slider.tooltip, L"Volume");
    EXPECT_EQ(slider.rangeMax, 100);
    EXPECT_EQ(slider.channelEnum, L"ChannelEnum");

    // Here the tooltip comes second, before the rectangle; in the other lines that have one it
    // follows the rectangle.
    const nsSkin::SProgressLine bar = nsSkin::ReadProgressLine(L"Total,Done so far,1,2,3,4,V,MASK,BarEnum,0,1");
    EXPECT_EQ(bar.tooltip, L"Done so far");
    EXPECT_TRUE(Same(bar.rect, RECT{1, 2, 4, 6}));
    EXPECT_EQ(bar.picturesEnum, L"BarEnum");
    EXPECT_EQ(bar.notify, L"0");
    EXPECT_EQ(bar.notClickable, 1);

    // The two commas after the first flag enclose an empty field, which must keep its place. If it
    // were skipped, digitsOnly would read the 0 that follows instead of its 1.
    const nsSkin::SEditLine edit = nsSkin::ReadEditLine(L"editName,1,2,3,4,9,8,7,Your name,1,,1,0,64");
    EXPECT_EQ(edit.color, RGB(9, 8, 7));
    EXPECT_EQ(edit.tooltip, L"Your name");
    EXPECT_EQ(edit.readOnly, 1);
    EXPECT_TRUE(edit.editFlag.empty());
    EXPECT_EQ(edit.digitsOnly, 1);
    EXPECT_EQ(edit.extraStyle, 64);

    // Name, rectangle, colour and tooltip stand in the same order as in an edit line, without the
    // fields after them.
    const nsSkin::SListBoxLine list = nsSkin::ReadListBoxLine(L"lstFiles,1,2,3,4,9,8,7,Your files");
    EXPECT_TRUE(Same(list.rect, RECT{1, 2, 4, 6}));
    EXPECT_EQ(list.tooltip, L"Your files");

    const nsSkin::SComboBoxLine plain =
        nsSkin::ReadComboBoxLine(L"cbSize,1,2,3,4,Size,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,6,6,6,1,Small,Large,,Ignored");
    EXPECT_FALSE(plain.editable);
    // Eighteen numbers make six colours of three parts each, so index 5 is the last one, just
    // before the translucency flag.
    EXPECT_EQ(plain.colors[5], RGB(6, 6, 6));
    EXPECT_EQ(plain.translucentPopup, 1);
    EXPECT_EQ(plain.items, (std::vector<std::wstring>{L"Small", L"Large"})) << "the items end at the first empty one";
    // In this line the images name and an edit rectangle stand between the translucency flag and
    // the items; in the plain one the items follow the flag directly. The capital GROUP before the
    // tooltip is removed too.
    const nsSkin::SComboBoxLine editable = nsSkin::ReadComboBoxLine(
        L"cbName,1,2,3,4,GROUPName,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,6,6,6,0,EditEnum,5,5,10,10,A");
    EXPECT_TRUE(editable.editable);
    EXPECT_EQ(editable.tooltip, L"Name");
    EXPECT_EQ(editable.imagesEnum, L"EditEnum");
    // Again a position and a size: 5 + 10 = 15 on both axes.
    EXPECT_TRUE(Same(editable.editRect, RECT{5, 5, 15, 15}));
    EXPECT_EQ(editable.items, (std::vector<std::wstring>{L"A"}));
}

} // namespace
