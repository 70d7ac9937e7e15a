// A storyboard for project tests, the storyboard the golden files hold, and a command executive
// that records what it is told.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "interfaces/CommandExecutive.h"
#include "interfaces/UIOperation.h"
#include "shell/storyboard/ProjectCommands.h"
#include "shell/storyboard/Storyboard.h"

namespace project_test {

// Supplies the project tests with storyboards of known content and with test doubles that record
// what opening a project tells them. The fill functions must stay in step with the golden files: a
// save of the plain storyboard is compared with its file byte for byte. Tests hand
// CRecordingExecutive and CRecordingUI to OpenProject and afterwards read the last state of a
// command from the one and the update requests, in order, from the other.
struct CTestStoryboard {
    std::vector<SC_Slide_Item> Items()
    {
        // A fresh list for each call, so items from an earlier call cannot mix in.
        std::vector<SC_Slide_Item> items;
        storyboard.FillProjectItems(items);
        return items;
    }

    nsStoryboard::CStoryboard storyboard;
};

// The storyboard of golden/Storyboard.KVZ.
inline void FillGoldenStoryboard(CTestStoryboard& board)
{
    SC_Title_Profile title;
    title.width = 1280;
    title.height = 720;
    title.totalTimeMs = 6000;
    title.thumbPath = L"C:\\Shows\\Sommer & Meer\\Titel \u2013 \u00c9t\u00e9.jpg";
    SC_Title_Image image;
    image.path = L"C:\\Shows\\Sommer & Meer\\B\u00fchne.png";
    image.style = 3;
    image.location = RECT{0, 0, 1280, 720};
    image.start = 0;
    image.stop = 1000;
    image.end = 6000;
    title.images.push_back(image);
    SC_Title_Text text;
    // Angle brackets, both kinds of quotes and the ampersand have a meaning in markup, so this
    // text comes back whole only if it is escaped on saving and unescaped on reading.
    text.content = L"Ferien <2026> \"am Meer\" & 'mehr'";
    text.font = L"DejaVu Sans,36,1";
    // RGB keeps red in the lowest byte, so as a number this is 255 + 215 * 256 = 55295.
    text.color = RGB(255, 215, 0);
    text.style = 2;
    text.start = 500;
    text.stop = 1500;
    text.end = 5500;
    title.texts.push_back(text);
    board.storyboard.SetTitleProfile(title);
    using nsStoryboard::SlotPicture;
    using nsStoryboard::SlotVideo;
    board.storyboard.AddSlide({SlotPicture, L"C:\\Shows\\Sommer & Meer\\Strand am Morgen.jpg", 4});
    board.storyboard.AddSlide({SlotVideo, L"C:\\Shows\\Sommer & Meer\\Boot \u2013 Fahrt.mp4", 13});
    // Greek letters are missing from Western code pages, so the path survives only as Unicode.
    board.storyboard.AddSlide(
        {SlotPicture,
         L"C:\\Shows\\\u0395\u03bb\u03bb\u03ac\u03b4\u03b1\\\u0391\u03ba\u03c1\u03cc\u03c0\u03bf\u03bb\u03b7 1.jpg",
         20});
    board.storyboard.AddMusic({L"C:\\Shows\\Musik & Lieder\\\u00c9t\u00e9 \u00e0 Paris.mp3"});
    board.storyboard.AddMusic({L"C:\\Shows\\Musik & Lieder\\Zweites Lied.mp3"});
}

// The storyboard of golden/EmptyTitleNoMusic.KVZ.
inline void FillPlainStoryboard(CTestStoryboard& board)
{
    // The title has no picture, text or thumb, yet it is still a title and must be saved as one.
    SC_Title_Profile title;
    title.width = 640;
    title.height = 480;
    title.totalTimeMs = 4000;
    board.storyboard.SetTitleProfile(title);
    board.storyboard.AddSlide({nsStoryboard::SlotVideo, L"D:\\Filme\\clip.avi", 0});
}

// Golden files are copied beside the test program.
std::wstring GoldenFile(const wchar_t* name);

// Records enabled states and answers the other calls with fixed values. AddRef and Release count
// nothing, so the test owns the object and must keep it alive while it is in use.
class CRecordingExecutive final : public ICommandExecutive {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    int IsEnabled(const wchar_t* name) override;
    INT_PTR GetValue(const wchar_t*, int) override { return -1; }
    HRESULT Execute(const wchar_t*, int, SCommandParam*) override { return E_NOTIMPL; }
    HRESULT Reserved(const wchar_t*, int, void*) override { return E_NOTIMPL; }
    std::wstring& GetText(std::wstring& out, const wchar_t*) override { return out; }
    // A later call for the same name replaces the earlier state. A name that was not set reads as
    // 0 in IsEnabled.
    void SetEnabled(const wchar_t* name, int enabled, BOOL) override { enabledByName[name] = enabled; }
    BOOL SetValue(const wchar_t*, int, BOOL) override { return FALSE; }
    BOOL SetText(const wchar_t*, const wchar_t*, BOOL) override { return FALSE; }
    int FindIndex(const wchar_t*) override { return -1; }

    std::map<std::wstring, int> enabledByName;
};

class CRecordingUI final : public IUIOperation {
public:
    HRESULT UpdateUI(const wchar_t* names) override
    {
        // A string cannot be built from a null pointer, so null is kept as empty text. Each call
        // adds one entry, and the size tells how many requests came.
        updates.push_back(names ? names : L"");
        return S_OK;
    }
    HRESULT Refresh() override { return S_OK; }
    LRESULT HandleEvent(const INT_PTR*) override { return 0; }

    std::vector<std::wstring> updates;
};

} // namespace project_test
