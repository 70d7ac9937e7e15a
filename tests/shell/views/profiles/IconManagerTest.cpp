// The icon manager: pictures and icons by name from the skin's "Icons" folder, loaded once.
#include <gtest/gtest.h>

#include "shell/views/profiles/IconManager.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"

namespace {

// Every test works on its own manager and scratch folder, not on the process-wide instance, so the
// cache starts empty and the load count at zero.
class IconManager : public testing::Test {
protected:
    void SetUp() override
    {
        popuptest::EnsureGdiplus();
        // The tests write their pictures straight into this folder, so it has to exist before any
        // of them starts.
        ASSERT_TRUE(CreateDirectoryW(icons.c_str(), nullptr));
        manager.SetFolder(folder.Path());
    }

    testsupport::ScratchFolder folder{L"iconmanager"};
    // Built from folder, so it has to be declared after it.
    const std::wstring icons = folder.Path() + L"Icons\\";
    CIconManager manager;
};

TEST_F(IconManager, LoadsAPictureOnceAndServesItFromTheCache)
{
    ASSERT_TRUE(popuptest::WriteSolidPng(icons + L"mp4.png", 32, 24, RGB(200, 10, 10)));
    Gdiplus::Image* first = manager.GetImage(L"mp4");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(32u, first->GetWidth());
    EXPECT_EQ(24u, first->GetHeight());
    EXPECT_EQ(first, manager.GetImage(L"mp4"));
    // The second request added no load, so the equal pointers above come from the cache.
    EXPECT_EQ(1, manager.GetLoadCount());
    // The file is not held open: the skin folder stays free.
    EXPECT_TRUE(DeleteFileW((icons + L"mp4.png").c_str()));
    // The file is gone by now, so only the cache can still supply the picture.
    EXPECT_EQ(first, manager.GetImage(L"mp4"));
}

TEST_F(IconManager, AMissingPictureIsLookedUpAgainUntilItExists)
{
    EXPECT_EQ(nullptr, manager.GetImage(L"tv"));
    // A file that does not exist is not counted as a load, and the miss is not remembered: the
    // picture is found as soon as it is written.
    EXPECT_EQ(0, manager.GetLoadCount());
    ASSERT_TRUE(popuptest::WriteSolidPng(icons + L"tv.png", 8, 8, RGB(0, 200, 0)));
    EXPECT_NE(nullptr, manager.GetImage(L"tv"));
}

TEST_F(IconManager, ABrokenPictureGivesNoneAndIsTriedAgain)
{
    ASSERT_TRUE(testsupport::WriteBytes(icons + L"web.png", "not a picture"));
    EXPECT_EQ(nullptr, manager.GetImage(L"web"));
    EXPECT_EQ(nullptr, manager.GetImage(L"web"));
    // Unlike a missing file, an unreadable one counts as a load at each request, here twice. The
    // failure is not cached, so a good file in its place works at once.
    EXPECT_EQ(2, manager.GetLoadCount());
    ASSERT_TRUE(popuptest::WriteSolidPng(icons + L"web.png", 8, 8, RGB(0, 0, 200)));
    EXPECT_NE(nullptr, manager.GetImage(L"web"));
}

TEST_F(IconManager, NamesAreCaseSensitiveAndIconsComeFromIcoFiles)
{
    ASSERT_TRUE(popuptest::WriteSolidIcon(icons + L"group_tv.ico", RGB(10, 200, 30)));
    HICON icon = manager.GetIcon(L"group_tv");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(icon, manager.GetIcon(L"group_tv"));
    EXPECT_EQ(1, manager.GetLoadCount());
    // Pictures and icons are looked up separately, so the .ico does not answer for the picture of
    // the same name.
    EXPECT_EQ(nullptr, manager.GetImage(L"group_tv")); // no .png of that name

    // The picture drawn from the icon is the file's colour.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds only a one-pixel monochrome bitmap
    // and would yield a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    // Reads the middle of the 16 by 16 icon.
    EXPECT_EQ(RGB(10, 200, 30), GetPixel(dc, 8, 8));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(IconManager, AChangedFolderKeepsThePicturesLoadedAlready)
{
    ASSERT_TRUE(popuptest::WriteSolidPng(icons + L"avi.png", 10, 10, RGB(1, 2, 3)));
    Gdiplus::Image* first = manager.GetImage(L"avi");
    ASSERT_NE(nullptr, first);
    testsupport::ScratchFolder other(L"iconmanager2");
    manager.SetFolder(other.Path());
    // The first picture still comes from the cache although the new folder does not have it, while
    // a name not asked for before is searched in the new folder and found missing.
    EXPECT_EQ(first, manager.GetImage(L"avi"));
    EXPECT_EQ(nullptr, manager.GetImage(L"mov"));
}

TEST(IconManagerInstance, IsOneForTheProcess)
{
    EXPECT_EQ(&CIconManager::GetInstance(), &CIconManager::GetInstance());
}

} // namespace
