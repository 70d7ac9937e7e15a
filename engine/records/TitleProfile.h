// The title card and its timed text and picture elements.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A template item that has a thumbnail picture.
struct SC_Profile_ShortInfo {
    virtual ~SC_Profile_ShortInfo() = default;
    virtual std::wstring GetThumbPath() const = 0;
};

struct SC_Title_Text {
    std::wstring content;
    std::wstring font; // face, size and style separated by commas
    COLORREF color = 0;
    int style = 0;               // animation style 0..11
    RECT location{-1, -1, 0, 0}; // left = top = -1: no location of its own
    int start = 0;               // ms from the title's start
    int stop = 0;                // the moment the animation comes to rest
    int end = 0;
};

struct SC_Title_Image {
    std::wstring path;
    int style = 0;
    RECT location{-1, -1, 0, 0};
    int start = 0;
    int stop = 0;
    int end = 0;
};

// An element is visible from its start to its end, both included.
template <typename Element>
bool IsVisibleAt(const Element& element, int timeMs)
{
    return element.start <= timeMs && timeMs <= element.end;
}

struct SC_Title_Profile : SC_Profile_ShortInfo {
    int id = 0;
    int groupId = 0;
    int width = 0;
    int height = 0;
    std::wstring description;
    std::wstring thumbPath;
    int totalTimeMs = 0;
    std::vector<SC_Title_Text> texts;   // drawn after the images, in order
    std::vector<SC_Title_Image> images; // drawn first, in order

    std::wstring GetThumbPath() const override { return thumbPath; }
};
