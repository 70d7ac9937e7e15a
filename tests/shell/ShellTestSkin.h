// A small skin for the shell's windows, written by the tests: the main window with two buttons,
// its title label and five workspace views, and the two skinned pages it hosts.
#pragma once

#include <string>

#include "tests/skin/dialog/SkinDialogTestSupport.h"

namespace shelltest {

// The main window's design size and the views' rectangles in it.
inline constexpr int kMainWidth = 1100;
inline constexpr int kMainHeight = 700;
inline constexpr RECT kBrowseRect{10, 50, 510, 450};
inline constexpr RECT kPreviewRect{520, 50, 1090, 450};
inline constexpr RECT kSlideRect{10, 460, 900, 560};
inline constexpr RECT kTitleRect{910, 460, 1090, 690};
inline constexpr RECT kMusicRect{10, 570, 900, 690};
// Buttons inside the drag strip.
inline constexpr RECT kMinimizeButton{1000, 8, 1024, 32};
inline constexpr RECT kPowerOffButton{1040, 8, 1064, 32};

inline std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
}

// Writes skin.ini and its pictures into the folder (with a trailing backslash).
inline bool WriteShellSkin(const std::wstring& folder, const std::string& extraMainSection = "")
{
    using skindialogtest::WritePicture;
    const bool pictures = WritePicture(folder + L"list.png", 40, 10,
                                       [](int x, int) {
                                           return x < 10   ? RGB(200, 60, 60)
                                                  : x < 20 ? RGB(230, 90, 90)
                                                  : x < 30 ? RGB(150, 30, 30)
                                                           : RGB(90, 90, 90);
                                       }) &&
                          WritePicture(folder + L"page.png", 40, 40, [](int, int) { return RGB(60, 70, 90); });
    const std::string text =
        "[SKININFO]\r\nImageList=list.png\r\n"
        "[IMAGELISTINFO]\r\n1=N,0,0,10,10\r\n2=O,10,0,10,10\r\n3=D,20,0,10,10\r\n4=X,30,0,10,10\r\n"
        "[MainDlg]\r\nBKColor=36,40,48\r\nInitSize=0,0," +
        std::to_string(kMainWidth) + "," + std::to_string(kMainHeight) + "\r\n" + extraMainSection +
        "[MainDlg/BUTTONS]\r\n"
        "1=Minimize," +
        RectText(kMinimizeButton) +
        ",Minimise\r\n"
        "2=Power_Off," +
        RectText(kPowerOffButton) +
        ",Close\r\n"
        "3=BtnStart,900,8,80,24,Start\r\n"
        "4=BtnShowHide,800,8,80,24,Show\r\n"
        "[MainDlg/TEXTINFO]\r\n1=MainDlgTitle,DejaVu Sans,0,0,10,0,230,230,230,12,12,300,20,Vostrel\r\n"
        "[MainDlg/APPVIEWS]\r\n"
        "1=BrowseFileWnd," +
        RectText(kBrowseRect) +
        "\r\n"
        "2=PreViewWnd," +
        RectText(kPreviewRect) +
        "\r\n"
        "3=SlideList," +
        RectText(kSlideRect) +
        "\r\n"
        "4=TitleWnd," +
        RectText(kTitleRect) +
        "\r\n"
        "5=MusicList," +
        RectText(kMusicRect) +
        "\r\n"
        "[BrowseFileWnd]\r\nMain=page.png\r\nBKColor=60,70,90\r\n"
        "[PreViewWnd]\r\nMain=page.png\r\nBKColor=20,20,20\r\n"
        // The title dialog of every start, with its list and "Next" where the default skin has them.
        "[TitleNavDlg]\r\nBKColor=28,30,34\r\nInitSize=0,0,780,560\r\nWebDlg=24,60,732,420\r\n"
        "[TitleNavDlg/BUTTONS]\r\n1=BtnNext,620,500,136,38,Next\r\n"
        "[TitleNavDlg/LISTBOXS]\r\n1=TitleLinks,34,70,712,400,230,234,240\r\n";
    return pictures && skindialogtest::WriteSkinText(folder + L"skin.ini", text);
}

} // namespace shelltest
