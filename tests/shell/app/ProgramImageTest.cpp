// The program file's own header: the 32-bit program decodes pictures of up to 100 megapixels in
// several lanes at once, which needs the 4 GB a 64-bit system gives a large-address-aware program.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "tests/support/TestFiles.h"

namespace {

TEST(ProgramImage, TheProgramMayUseTheWholeAddressSpace)
{
    const std::string image = testsupport::ReadBytes(testsupport::ProgramFolder() + L"Vostrel.exe");
    ASSERT_GE(image.size(), sizeof(IMAGE_DOS_HEADER));
    IMAGE_DOS_HEADER dos{};
    std::memcpy(&dos, image.data(), sizeof(dos));
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    ASSERT_GT(dos.e_lfanew, 0);
    ASSERT_GE(image.size(), static_cast<size_t>(dos.e_lfanew) + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER));
    DWORD signature = 0;
    std::memcpy(&signature, image.data() + dos.e_lfanew, sizeof(signature));
    ASSERT_EQ(signature, IMAGE_NT_SIGNATURE);
    IMAGE_FILE_HEADER header{};
    std::memcpy(&header, image.data() + dos.e_lfanew + sizeof(DWORD), sizeof(header));
    EXPECT_EQ(header.Machine, sizeof(void*) == 4 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64);
    EXPECT_NE(header.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE, 0)
        << "characteristics " << header.Characteristics;
}

} // namespace
