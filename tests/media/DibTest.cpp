#include "media/DIB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

using nsDIBFilter::CDIB;

static_assert(!std::is_copy_constructible_v<CDIB> && !std::is_copy_assignable_v<CDIB>);

TEST(PackedBitmap, CreateMakesOneBlockWithHeaderPixelsAndSpareBytes)
{
    CDIB dib;
    ASSERT_TRUE(dib.Create(136, 91));
    ASSERT_NE(dib.Block(), nullptr);
    EXPECT_EQ(dib.Pixels(), reinterpret_cast<BYTE*>(dib.Header()) + 40);
    EXPECT_EQ(dib.Header()->biSize, 40u);
    EXPECT_EQ(dib.Header()->biWidth, 136);
    EXPECT_EQ(dib.Header()->biHeight, 91);
    EXPECT_EQ(dib.Header()->biBitCount, 32);
    EXPECT_GE(GlobalSize(dib.Block()), 136u * 91 * 4 + 44);
    EXPECT_EQ(GlobalFlags(dib.Block()) & GMEM_LOCKCOUNT, 1u); // locked while it is held
}

TEST(PackedBitmap, ZeroSizeGivesNoBitmapAndFreesTheOldOne)
{
    CDIB dib;
    ASSERT_TRUE(dib.Create(4, 4));
    EXPECT_FALSE(dib.Create(0, 4));
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.Block(), nullptr);
    EXPECT_FALSE(dib.Create(4, 0));
    EXPECT_FALSE(dib.Create(-3, 4));
}

TEST(PackedBitmap, CopyFromNeedsMoreThanAHeader)
{
    CDIB source;
    ASSERT_TRUE(source.Create(136, 91));
    source.Pixels()[0] = 0x11;
    source.Pixels()[136 * 91 * 4 - 1] = 0x22;
    CDIB copy;
    EXPECT_FALSE(copy.CopyFrom(source.Header(), 40));
    EXPECT_FALSE(copy.CopyFrom(nullptr, 1000));
    ASSERT_TRUE(copy.CopyFrom(source.Header(), 136 * 91 * 4 + 44));
    EXPECT_EQ(copy.Width(), 136);
    EXPECT_EQ(copy.Height(), 91);
    EXPECT_EQ(copy.Pixels()[0], 0x11);
    EXPECT_EQ(copy.Pixels()[136 * 91 * 4 - 1], 0x22);
    EXPECT_NE(copy.Block(), source.Block());
}

TEST(PackedBitmap, CopyFromNeverWritesPastTheBlock)
{
    // A record that claims more bytes than its header's size needs: only what fits is copied.
    CDIB small;
    ASSERT_TRUE(small.Create(2, 2));
    std::vector<BYTE> record(40 + 4096, 0x5A);
    std::memcpy(record.data(), small.Header(), 40);
    CDIB copy;
    ASSERT_TRUE(copy.CopyFrom(reinterpret_cast<const BITMAPINFOHEADER*>(record.data()), record.size()));
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.Pixels()[15], 0x5A);
}

TEST(PackedBitmap, AttachTakesOverAndDetachHandsBack)
{
    CDIB first;
    ASSERT_TRUE(first.Create(3, 2));
    first.Pixels()[5] = 0x77;
    HGLOBAL block = first.Detach();
    EXPECT_FALSE(first.IsValid());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    {
        CDIB second;
        EXPECT_FALSE(second.Attach(nullptr));
        ASSERT_TRUE(second.Attach(block));
        EXPECT_EQ(second.Width(), 3);
        EXPECT_EQ(second.Pixels()[5], 0x77);
    }
    // The owner freed it at its end.
    EXPECT_EQ(GlobalSize(block), 0u);
}
