// The picture editor: its turns and crops, the new file it writes (and never the user's), and the
// real skinned window driven by SendInput from a second thread while the editor runs modally here.
#include <gtest/gtest.h>

#include <objidl.h>

#include <gdiplus.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/canvas/FrameCanvasPicture.h"
#include "modules/Clipforge/EditingObject.h"
#include "modules/Clipforge/PictureEditModel.h"
#include "modules/Clipforge/PictureEditWriter.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/modules/EditorWindowTestSupport.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/modules/SettingsTestSupport.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScriptedModal.h"

namespace {

using namespace editortest;
using testsupport::ESceneColour;

// Checks a picture edit at three levels. CPictureEditModel is first tested with numbers alone:
// quarter turns and a crop rectangle in the pixels of the turned picture. Then the model drives
// RenderEditedPicture, and SaveEditedPicture puts the result under a free name in the first folder
// that takes it. Last, CMediaEditor::EditPicture runs the real window on the test's thread while a
// script on a second thread clicks and drags, and the path buffer and the files on disk are
// compared afterwards. The fixtures share a scratch folder and a running GDI+, which must be
// started before a bitmap is loaded.
TEST(PictureEditModelTest, TurnsCarryTheCropAndTheFrameShapeKeepsTheFramesAspect)
{
    // One row: what is done to a fresh 400 x 300 model with a 1280 x 720 frame, then the expected
    // quarter turns to the right and the expected crop. Turns are counted from 0 to 3, so one left
    // turn reads as 3.
    struct SCase {
        const char* what;
        std::function<void(CPictureEditModel&)> change;
        int turns;
        RECT crop;
    };
    const SCase cases[] = {
        {"nothing done keeps the whole picture", [](CPictureEditModel&) {}, 0, {0, 0, 400, 300}},
        {"a turn right swaps the sides", [](CPictureEditModel& m) { m.TurnRight(); }, 1, {0, 0, 300, 400}},
        {"left then right is no turn",
         [](CPictureEditModel& m) {
             // The right turn has to bring the count back from 3 to 0, not on to 4.
             m.TurnLeft();
             m.TurnRight();
         },
         0,
         {0, 0, 400, 300}},
        {"four lefts are no turn",
         [](CPictureEditModel& m) {
             // The count wraps: 3, 2, 1, 0.
             for (int i = 0; i < 4; ++i)
                 m.TurnLeft();
         },
         0,
         {0, 0, 400, 300}},
        {"a free drag keeps what lies between its ends",
         [](CPictureEditModel& m) {
             // The drag runs from lower right to upper left, so the ends must be sorted into left,
             // top, right and bottom before they make a rectangle.
             m.DragCrop({300, 200}, {100, 50});
         },
         0,
         {100, 50, 300, 200}},
        {"a drag past the picture stops at its edge",
         [](CPictureEditModel& m) {
             // The end point is held to the picture: x 900 becomes 400 and y -40 becomes 0.
             m.DragCrop({350, 250}, {900, -40});
         },
         0,
         {350, 0, 400, 250}},
        {"a click is no crop",
         [](CPictureEditModel& m) {
             // One pixel wide and 290 high: being too narrow in one direction is enough for the
             // drag to be dropped and the whole picture kept.
             m.DragCrop({10, 10}, {11, 300});
         },
         0,
         {0, 0, 400, 300}},
        {"the crop turns right with the picture",
         [](CPictureEditModel& m) {
             // Turning right maps x to 300 - y and y to the old x. The crop's rows 0 to 50 become
             // columns 250 to 300, and its columns 0 to 100 become rows 0 to 100.
             m.DragCrop({0, 0}, {100, 50});
             m.TurnRight();
         },
         1,
         {250, 0, 300, 100}},
        {"the crop turns left with the picture",
         [](CPictureEditModel& m) {
             // Turning left maps y to 400 - x and x to the old y, so columns 0 to 100 become rows
             // 300 to 400.
             m.DragCrop({0, 0}, {100, 50});
             m.TurnLeft();
         },
         3,
         {0, 300, 50, 400}},
        {"the frame shape is the largest centred 16:9 part",
         [](CPictureEditModel& m) { m.SetFrameShape(true); },
         0,
         {0, 37, 400, 262}},
        {"the frame shape of the turned picture",
         [](CPictureEditModel& m) {
             // The crop is worked out anew for the 300 x 400 picture instead of being turned
             // along, which would leave it upright. 300 * 9 / 16 is 168.75, cut to 168, and (400 -
             // 168) / 2 gives the top edge 116.
             m.SetFrameShape(true);
             m.TurnRight();
         },
         1,
         {0, 116, 300, 284}},
        {"a frame-shaped drag grows from its anchor as far as the drag allows",
         [](CPictureEditModel& m) {
             // The drag spans 160 x 180. At 16:9 a width of 160 allows a height of 90, while a
             // height of 180 would need a width of 320, so the width decides. The anchor (200,
             // 200) stays a corner and the crop reaches up to 110.
             m.SetFrameShape(true);
             m.DragCrop({200, 200}, {40, 20});
         },
         0,
         {40, 110, 200, 200}},
        {"whole goes back to the whole picture",
         [](CPictureEditModel& m) {
             // A crop is made first, so that the reset has something to undo.
             m.DragCrop({0, 0}, {100, 50});
             m.ResetCrop();
         },
         0,
         {0, 0, 400, 300}},
    };
    for (const SCase& c : cases) {
        // Each row gets its own model, so no turn or crop carries over from the row before.
        CPictureEditModel model(SIZE{400, 300}, SIZE{1280, 720});
        c.change(model);
        EXPECT_EQ(c.turns, model.Turns()) << c.what;
        const RECT& crop = model.Crop();
        EXPECT_EQ(c.crop.left, crop.left) << c.what;
        EXPECT_EQ(c.crop.top, crop.top) << c.what;
        EXPECT_EQ(c.crop.right, crop.right) << c.what;
        EXPECT_EQ(c.crop.bottom, crop.bottom) << c.what;
    }
    // A model counts as changed only after an edit; the window tests rely on this when OK without
    // an edit writes nothing.
    CPictureEditModel untouched(SIZE{400, 300}, SIZE{1280, 720});
    EXPECT_FALSE(untouched.IsChanged());
    untouched.TurnRight();
    EXPECT_TRUE(untouched.IsChanged());
}

// Runs GDI+ around each test. Bitmaps must be gone before GdiplusShutdown; the tests hold them in
// local pointers, which are freed when the test body ends and so before TearDown.
class PictureEditorFiles : public testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        // The token filled in here is what TearDown hands back to end GDI+.
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_gdiplus); }

    testsupport::ScratchFolder folder{L"pictureedit"};

private:
    ULONG_PTR m_gdiplus = 0;
};

// The scene colour at a pixel of a bitmap.
ESceneColour ColourAt(Gdiplus::Bitmap& bitmap, int x, int y)
{
    Gdiplus::Color colour;
    bitmap.GetPixel(x, y, &colour);
    return testsupport::ClassifyColour(colour.GetValue());
}

// A new name is the source's name with "-edited" and, when that is taken, a number starting at 2.
TEST_F(PictureEditorFiles, NewNamesNeverMeetAFileAndKeepTheKindOfPicture)
{
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"beach.jpg"), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"beach-edited.jpg"), "x"));
    // A folder takes a name just as a file does. With "-edited" a file and "-edited-2" a folder,
    // beach.jpg must get "-edited-3".
    CreateDirectoryW(folder.File(L"beach-edited-2.jpg").c_str(), nullptr);
    struct SCase {
        const wchar_t* source;
        const wchar_t* expected;
    };
    // JPEG and PNG keep their extension, even its letter case. A bitmap becomes a PNG, and HEIC or
    // a name without an extension becomes a JPEG.
    const SCase cases[] = {
        {L"beach.jpg", L"beach-edited-3.jpg"}, {L"Dog.JPEG", L"Dog-edited.JPEG"},
        {L"scan.bmp", L"scan-edited.png"},     {L"logo.png", L"logo-edited.png"},
        {L"phone.heic", L"phone-edited.jpg"},  {L"no extension", L"no extension-edited.jpg"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(folder.File(c.expected), NewEditedPictureName(folder.Path(), folder.File(c.source))) << c.source;
    // The 240 letters, the backslash and "photo-edited.jpg" already make 257 characters; with the
    // scratch folder's path in front the name passes the 260 of MAX_PATH.
    EXPECT_EQ(L"", NewEditedPictureName(folder.Path() + std::wstring(240, L'a') + L"\\", L"photo.jpg"))
        << "a name past MAX_PATH is none";
}

// Follows one picture from loading to saving without a window, checking size and colours after
// each step.
TEST_F(PictureEditorFiles, TheTurnedAndCutPictureIsWrittenBesideTheUsersOrInTheDataFolder)
{
    // Upright 64 x 48: green over the top quarter, red lower left, blue lower right; stored turned.
    const std::wstring source = folder.File(L"phone.jpg");
    ASSERT_TRUE(testsupport::WriteOrientedJpeg(source, 64, 48, 6));
    // Kept to prove at the end that loading, rendering and saving left the source as it was.
    const std::string before = testsupport::ReadBytes(source);
    std::unique_ptr<Gdiplus::Bitmap> upright = LoadPictureFile(source);
    ASSERT_TRUE(upright);
    // The file stores the picture turned, so a width of 64 shows that LoadPictureFile has applied
    // the orientation.
    ASSERT_EQ(64u, upright->GetWidth());

    CPictureEditModel model(SIZE{64, 48}, SIZE{1280, 720});
    model.TurnRight();                 // 48 x 64: green on the right, red above blue on the left
    model.DragCrop({0, 16}, {32, 48}); // the left part, red over blue
    std::unique_ptr<Gdiplus::Bitmap> edited = RenderEditedPicture(*upright, model);
    ASSERT_TRUE(edited);
    ASSERT_EQ(32u, edited->GetWidth());
    ASSERT_EQ(32u, edited->GetHeight());
    // After the turn, red fills columns 0 to 36 of rows 0 to 32 and blue lies below it. The crop
    // starts at row 16, so the colours meet at row 16 of the result; both points keep well away
    // from that edge, where JPEG blurs the colours.
    EXPECT_EQ(ESceneColour::Red, ColourAt(*edited, 8, 4));
    EXPECT_EQ(ESceneColour::Blue, ColourAt(*edited, 8, 28));

    // A "folder" that is a file takes no new file: the data folder, made on the way, does.
    const std::wstring blocked = folder.File(L"not a folder");
    ASSERT_TRUE(testsupport::WriteBytes(blocked, "x"));
    const std::wstring data = folder.File(L"data\\Edited");
    // Folders are tried in the order given, and the first one that takes the file decides the path
    // returned.
    EXPECT_EQ(data + L"\\phone-edited.jpg", SaveEditedPicture(*edited, source, {blocked, data}));
    // The earlier save went to the data folder, so the plain "-edited" name is still free beside
    // the source.
    EXPECT_EQ(folder.File(L"phone-edited.jpg"), SaveEditedPicture(*edited, source, {folder.Path(), data}));
    // With no folder left to try, the answer is an empty path.
    EXPECT_EQ(L"", SaveEditedPicture(*edited, source, {blocked}));
    EXPECT_EQ(before, testsupport::ReadBytes(source)) << "the user's file is never written";

    // The new file is upright by its pixels: no orientation tag turns it again.
    std::unique_ptr<Gdiplus::Bitmap> written(Gdiplus::Bitmap::FromFile(folder.File(L"phone-edited.jpg").c_str()));
    ASSERT_TRUE(written);
    EXPECT_EQ(32u, written->GetWidth());
    EXPECT_EQ(0u, written->GetPropertyItemSize(0x0112)) << "no orientation tag";
    EXPECT_EQ(ESceneColour::Red, ColourAt(*written, 8, 4));
}

// Drags with the left button between two points measured from the window's top left corner. The
// pauses give the editor's thread time to handle each step before the next one arrives.
void Drag(HWND window, POINT from, POINT to)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    testwin::SendMouseAt(POINT{rect.left + from.x, rect.top + from.y}, {0, MOUSEEVENTF_LEFTDOWN});
    Sleep(100);
    // Multiplying before dividing makes the fourth step land exactly on the end point: a way of 10
    // pixels goes 2, 5, 7, 10.
    for (int step = 1; step <= 4; ++step) {
        testwin::SendMouseAt(
            POINT{rect.left + from.x + (to.x - from.x) * step / 4, rect.top + from.y + (to.y - from.y) * step / 4},
            {0});
        Sleep(60);
    }
    testwin::SendMouseAt(POINT{rect.left + to.x, rect.top + to.y}, {MOUSEEVENTF_LEFTUP});
    Sleep(300);
}

// Used by Edit when a test names no window class.
HWND WaitForPictureEditor()
{
    return WaitForWindow(nullptr, 900);
}

// Fixed places in the editor window that the scripts click. When the window's layout moves a
// button, its point here must move too, or the click misses it.
constexpr POINT kTurnRight{826, 104};
constexpr POINT kCropFree{772, 184};
constexpr POINT kCropFrame{772, 224};
constexpr POINT kOkButton{816, 539};
constexpr POINT kCancelButton{680, 539};
// The preview box and the upright 64 x 48 sample turned right (48 x 64) fitted into it.
constexpr RECT kPreview{24, 64, 644, 488};

// Turns a picture pixel into a window point, assuming the preview shows the picture centred and as
// large as fits. For 48 x 64 the scale is min(620 / 48, 424 / 64) = 6.625 and the picture starts
// at (175, 64), so pixel (24, 32) is shown at (334, 276).
POINT ShownPoint(SIZE picture, POINT at)
{
    const double scale = std::min(double(kPreview.right - kPreview.left) / picture.cx,
                                  double(kPreview.bottom - kPreview.top) / picture.cy);
    const double left = kPreview.left + ((kPreview.right - kPreview.left) - picture.cx * scale) / 2;
    const double top = kPreview.top + ((kPreview.bottom - kPreview.top) - picture.cy * scale) / 2;
    return POINT{static_cast<LONG>(left + at.x * scale), static_cast<LONG>(top + at.y * scale)};
}

// Adds the editor's services and a "photos" folder holding one sample, so that a listing of that
// folder shows each new file.
class PictureEditorWindowTest : public PictureEditorFiles {
protected:
    void SetUp() override
    {
        // The base must start GDI+ here, since overriding SetUp replaces its own.
        PictureEditorFiles::SetUp();
        services.language = &bench.language;
        services.settings = &bench.settings;
        services.programFolder = testsupport::ProgramFolder();
        services.dataFolder = folder.File(L"data");
        source = folder.File(L"photos\\phone.jpg");
        CreateDirectoryW(folder.File(L"photos").c_str(), nullptr);
        // A fatal failure in SetUp keeps the test body from running on a sample that does not
        // exist.
        ASSERT_TRUE(testsupport::WriteOrientedJpeg(source, 64, 48, 6));
        original = testsupport::ReadBytes(source);
    }

    // EditPicture through the editing object while the script drives the window from another thread.
    HRESULT Edit(wchar_t* path, const std::function<void(HWND)>& script, const wchar_t* className = nullptr)
    {
        moduletest::CRecordingOutput output;
        // The services are handed over through a callback that reads the fixture's field when it
        // is called.
        CMediaEditor editor(output, [this] { return services; });
        // Set on the script's thread and read on the test's thread, hence atomic.
        std::atomic<bool> found{false};
        bool leftOpen = false;
        const HRESULT result = testsupport::RunScriptedModal<HRESULT>(
            [&] { return editor.EditPicture(path); },
            [&] {
                // A class name is given when a message box is expected instead of the editor.
                const HWND window = className ? WaitForWindow(className, 0) : WaitForPictureEditor();
                // Without a window the script is skipped and found stays false, which fails the
                // test below.
                if (!window)
                    return;
                found = true;
                script(window);
            },
            leftOpen);
        EXPECT_TRUE(found.load()) << "the window appeared";
        EXPECT_FALSE(leftOpen) << "the editor was still open after its script had ended";
        return result;
    }

    // Names are listed in the order the file system gives them, without sorting. A missing folder
    // gives an empty list.
    std::vector<std::wstring> PhotoFolder() const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data{};
        const HANDLE find = FindFirstFileW(folder.File(L"photos\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            // FindFirstFileW has already delivered the first entry, so it is used before the next
            // one is fetched. Names starting with a dot are skipped, which drops "." and "..".
            do
                if (data.cFileName[0] != L'.')
                    names.push_back(data.cFileName);
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
        return names;
    }

    // Declared before services, which keeps pointers into it, so the bench is destroyed after
    // them.
    settingstest::SSettingsBench bench{L"pictureeditor"};
    SEditorServices services;
    std::wstring source;
    std::string original;
};

TEST_F(PictureEditorWindowTest, ATurnAndAFreeCropAreWrittenToANewPictureBesideTheUsers)
{
    wchar_t path[MAX_PATH] = {};
    // EditPicture takes the source's path in this buffer and replaces it with the new picture's
    // path on success.
    lstrcpynW(path, source.c_str(), MAX_PATH);
    const HRESULT result = Edit(path, [&](HWND window) {
        SaveShot(window, L"picture-editor-en.png");
        Click(window, kTurnRight.x, kTurnRight.y);
        Click(window, kCropFree.x, kCropFree.y);
        // From the turned picture's top left to (24, 32): all red.
        Drag(window, ShownPoint(SIZE{48, 64}, POINT{1, 1}), ShownPoint(SIZE{48, 64}, POINT{24, 32}));
        SaveShot(window, L"picture-editor-en-cropped.png");
        Click(window, kOkButton.x, kOkButton.y);
    });
    ASSERT_EQ(S_OK, result);
    EXPECT_EQ(folder.File(L"photos\\phone-edited.jpg"), std::wstring(path));
    EXPECT_EQ(original, testsupport::ReadBytes(source)) << "the user's file is untouched";
    std::unique_ptr<Gdiplus::Bitmap> written(Gdiplus::Bitmap::FromFile(path));
    ASSERT_TRUE(written && written->GetLastStatus() == Gdiplus::Ok);
    // The drag runs from (181, 70) to (334, 276) in the window: 153 / 6.625 is about 23 and 206 /
    // 6.625 about 31. The tolerance covers rounding between screen and picture pixels.
    EXPECT_NEAR(23, static_cast<int>(written->GetWidth()), 2);
    EXPECT_NEAR(31, static_cast<int>(written->GetHeight()), 2);
    EXPECT_EQ(ESceneColour::Red, ColourAt(*written, 4, 4));
    // The far corner is red too, so the crop has not run into the blue below row 32 or the green
    // right of column 36.
    EXPECT_EQ(ESceneColour::Red, ColourAt(*written, written->GetWidth() - 4, written->GetHeight() - 4));
}

TEST_F(PictureEditorWindowTest, TheFrameShapeKeepsTheVideosAspectOfTheTurnedPicture)
{
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, source.c_str(), MAX_PATH);
    const HRESULT result = Edit(path, [&](HWND window) {
        Click(window, kTurnRight.x, kTurnRight.y);
        Click(window, kCropFrame.x, kCropFrame.y);
        SaveShot(window, L"picture-editor-en-frame.png");
        Click(window, kOkButton.x, kOkButton.y);
    });
    ASSERT_EQ(S_OK, result);
    std::unique_ptr<Gdiplus::Bitmap> written(Gdiplus::Bitmap::FromFile(path));
    ASSERT_TRUE(written && written->GetLastStatus() == Gdiplus::Ok);
    // 48 x 64 turned, its largest centred 16:9 part: 48 x 27 from row 18.
    EXPECT_EQ(48u, written->GetWidth());
    EXPECT_EQ(27u, written->GetHeight());
    // The crop starts at row 18, so red gives way to blue at row 14 of the result, and green
    // begins at column 36.
    EXPECT_EQ(ESceneColour::Red, ColourAt(*written, 4, 4));
    EXPECT_EQ(ESceneColour::Blue, ColourAt(*written, 4, 24));
    EXPECT_EQ(ESceneColour::Green, ColourAt(*written, 45, 13));
}

// Two rounds: Cancel after a turn, and OK without an edit. Both must leave the path and the photo
// folder as they were.
TEST_F(PictureEditorWindowTest, CancelAndAnUnchangedOkWriteNothing)
{
    for (const POINT button : {kCancelButton, kOkButton}) {
        wchar_t path[MAX_PATH] = {};
        lstrcpynW(path, source.c_str(), MAX_PATH);
        const HRESULT result = Edit(path, [&](HWND window) {
            // Only the Cancel round makes a change first, so that there is an edit to throw away.
            if (button.x == kCancelButton.x)
                Click(window, kTurnRight.x, kTurnRight.y);
            Click(window, button.x, button.y);
        });
        EXPECT_NE(S_OK, result);
        EXPECT_EQ(source, std::wstring(path));
        EXPECT_EQ(std::vector<std::wstring>{L"phone.jpg"}, PhotoFolder());
    }
}

TEST_F(PictureEditorWindowTest, AMissingOrBrokenPictureIsNamedInAMessageAndNothingChanges)
{
    // The bytes begin like a JPEG, so the failure comes from the content and not from the name or
    // a foreign signature.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"photos\\broken.jpg"), "\xFF\xD8\xFF not a picture"));
    // The first file is never created, the second exists but holds no picture.
    for (const std::wstring& bad : {folder.File(L"photos\\gone.jpg"), folder.File(L"photos\\broken.jpg")}) {
        wchar_t path[MAX_PATH] = {};
        lstrcpynW(path, bad.c_str(), MAX_PATH);
        std::wstring message;
        const HRESULT result = Edit(
            path,
            [&](HWND box) {
                message = MessageText(box);
                // Presses OK by posting, so the script does not wait for the box to close.
                // "#32770" below is the window class of standard dialogs and message boxes.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            },
            L"#32770");
        EXPECT_NE(S_OK, result);
        EXPECT_EQ(bad, std::wstring(path));
        EXPECT_NE(std::wstring::npos, message.find(L"\"" + bad + L"\" cannot be edited")) << message;
    }
    // The inner parentheses keep the comma of the list from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::wstring>{L"broken.jpg", L"phone.jpg"}), PhotoFolder());
}

TEST_F(PictureEditorWindowTest, GermanShowsTheTranslatedWindow)
{
    // 1031 is the Windows language identifier for German (Germany). It is set before the window
    // opens, so that the window is built with the German texts.
    ASSERT_EQ(S_OK, bench.language.SetLanguage(1031));
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, source.c_str(), MAX_PATH);
    std::wstring caption;
    Edit(path, [&](HWND window) {
        wchar_t text[64] = {};
        // The window belongs to another thread of this process, so the text is fetched by a
        // message which the editor's modal loop has to answer.
        GetWindowTextW(window, text, 64);
        caption = text;
        Click(window, kCropFrame.x, kCropFrame.y);
        SaveShot(window, L"picture-editor-de.png");
        Click(window, kCancelButton.x, kCancelButton.y);
    });
    EXPECT_EQ(L"Bild bearbeiten", caption);
}

} // namespace
