#include "media/GdiPlusFile.h"
#include "media/DIB.h"
#include "media/MediaFileTypeManager.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MediaFileTypeManager, OneInstanceWithOnePrototype)
{
    IMediaFileTypeManager* manager = GetMediaFileTypeManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, GetMediaFileTypeManager());
    auto* concrete = static_cast<CMediaFileTypeManager*>(manager);
    EXPECT_EQ(concrete->GetPrototypeCount(), 1);
    EXPECT_NE(dynamic_cast<CGdiPlusFile*>(concrete->GetPrototype(0)), nullptr);
    EXPECT_EQ(manager->ReservedCount(), 0);
}

TEST(MediaFileTypeManager, UnknownEmptyAndMissingPathsGiveNull)
{
    IMediaFileTypeManager* manager = GetMediaFileTypeManager();
    EXPECT_EQ(manager->CreateMediaFile(L"C:\\notes.txt"), nullptr);
    auto* prototype = static_cast<CGdiPlusFile*>(static_cast<CMediaFileTypeManager*>(manager)->GetPrototype(0));
    EXPECT_EQ(prototype->GetTypeCode(), 0);
    EXPECT_EQ(manager->CreateMediaFile(L"C:\\folder.v2\\noext"), nullptr);
    EXPECT_EQ(manager->CreateMediaFile(L""), nullptr);
    EXPECT_EQ(manager->CreateMediaFile(nullptr), nullptr);
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'x') + L".jpg";
    EXPECT_EQ(manager->CreateMediaFile(tooLong.c_str()), nullptr);
}

TEST(MediaFileTypeManager, FilesAreIndependentOfEachOther)
{
    IMediaFileTypeManager* manager = GetMediaFileTypeManager();
    std::unique_ptr<IMediaFile> picture(manager->CreateMediaFile(L"C:\\a.jpg"));
    std::unique_ptr<IMediaFile> music(manager->CreateMediaFile(L"C:\\b.mp3"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(picture->GetKind(), 0);
    EXPECT_EQ(music->GetKind(), 2);
    picture.reset();
    EXPECT_STREQ(music->GetFileName(), L"C:\\b.mp3");
    EXPECT_EQ(music->GetKind(), 2);
}

TEST(MediaFileTypeManager, SaveImageNeedsAnEncoderForTheExtension)
{
    testsupport::ScratchFolder folder(L"typemanager");
    nsDIBFilter::CDIB dib;
    ASSERT_TRUE(dib.Create(4, 4));
    IMediaFileTypeManager* manager = GetMediaFileTypeManager();
    EXPECT_FALSE(manager->SaveImage(&dib, folder.File(L"v.mp4").c_str(), nullptr));
    EXPECT_FALSE(testsupport::FileExists(folder.File(L"v.mp4")));
    EXPECT_FALSE(manager->SaveImage(&dib, folder.File(L"n.xyz").c_str(), nullptr));
    EXPECT_FALSE(testsupport::FileExists(folder.File(L"n.xyz")));
    EXPECT_FALSE(manager->SaveImage(&dib, nullptr, nullptr));
}

TEST(MediaFileTypeManager, RegisterStopsAtTen)
{
    CMediaFileTypeManager manager;
    EXPECT_EQ(manager.CreateMediaFile(L"C:\\a.jpg"), nullptr); // no prototypes
    for (int i = 0; i < CMediaFileTypeManager::kMaxPrototypes; ++i)
        EXPECT_TRUE(manager.Register(new CGdiPlusFile));
    EXPECT_FALSE(manager.Register(new CGdiPlusFile));
    EXPECT_EQ(manager.GetPrototypeCount(), 10);
}
