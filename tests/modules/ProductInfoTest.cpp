// Product texts from the product file: the shipped file, missing keys and a missing file.
#include <gtest/gtest.h>

#include <objbase.h>

#include <memory>
#include <string>

#include "modules/Buildmark/BuildmarkModule.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

namespace {

// Reads product texts through CProductInfo and, in the last test, through CBuildmarkModule.
// GetInfoString gives each text as COM task memory that the caller must free, so Read puts it into
// a Text, whose deleter does that. The tests tell apart a filled value, an empty value, a missing
// key, a value longer than usual buffers and a missing file.
struct FreeText {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};
using Text = std::unique_ptr<wchar_t, FreeText>;

HRESULT Read(IProductInfo& product, const wchar_t* key, Text& text)
{
    // Starts as a pointer that is not null, so a failing call must itself set it to null. If it
    // did not, the null check in the test would catch it.
    wchar_t* raw = reinterpret_cast<wchar_t*>(1);
    const HRESULT hr = product.GetInfoString(key, &raw, 0);
    // Frees the text of the call before, so one Text can serve several reads.
    text.reset(raw);
    return hr;
}

TEST(ProductInfoTest, TheShippedFileNamesTheProductAndTheOnlineTemplatePage)
{
    moduletest::CRecordingOutput output;
    CProductInfo product(testsupport::ProgramFolder() + CProductInfo::kFileName, output);
    EXPECT_TRUE(product.CheckFile());
    Text text;
    ASSERT_EQ(S_OK, Read(product, L"ProductName", text));
    EXPECT_STREQ(L"Vostrel", text.get());
    ASSERT_EQ(S_OK, Read(product, L"OnlineTemplateUrl", text));
    EXPECT_EQ(0, wcsncmp(text.get(), L"https://", 8)) << "an address, not empty";
    ASSERT_EQ(S_OK, Read(product, L"UpdateUrl", text));
    // A key with nothing after the equals sign succeeds with an empty text, unlike a key that is
    // not there.
    EXPECT_STREQ(L"", text.get()) << "no update source is shipped";
    ASSERT_EQ(S_OK, Read(product, L"HelpFile", text));
    EXPECT_TRUE(testsupport::FileExists(testsupport::ProgramFolder() + text.get())) << "the help file ships too";
    EXPECT_TRUE(output.lines.empty());
}

TEST(ProductInfoTest, AKeyTheFileDoesNotHaveGivesNoText)
{
    moduletest::CRecordingOutput output;
    CProductInfo product(testsupport::ProgramFolder() + CProductInfo::kFileName, output);
    Text text;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), Read(product, L"NoSuchKey", text));
    EXPECT_EQ(nullptr, text.get());
    EXPECT_EQ(E_INVALIDARG, Read(product, nullptr, text));
    // Called directly, because Read always passes a place for the answer.
    EXPECT_EQ(E_POINTER, product.GetInfoString(L"ProductName", nullptr, 0));
}

// The address is 24 + 3000 characters long, far beyond a buffer of MAX_PATH size, so a shortened
// read would show.
TEST(ProductInfoTest, LongValuesAreReadWhole)
{
    testsupport::ScratchFolder folder(L"product");
    const std::string address = "https://example.invalid/" + std::string(3000, 'a');
    ASSERT_TRUE(
        testsupport::WriteBytes(folder.File(L"Product.ini"), "[Product]\r\nOnlineTemplateUrl=" + address + "\r\n"));
    moduletest::CRecordingOutput output;
    CProductInfo product(folder.File(L"Product.ini"), output);
    Text text;
    ASSERT_EQ(S_OK, Read(product, L"OnlineTemplateUrl", text));
    // Widening character by character is enough because the address is plain ASCII.
    EXPECT_EQ(std::wstring(address.begin(), address.end()), text.get());
}

// A missing file costs one line in the output and no failed start; later reads find no key.
TEST(ProductInfoTest, AMissingProductFileIsReportedAtInitAndTheProgramGoesOn)
{
    testsupport::ScratchFolder folder(L"noproduct");
    moduletest::CRecordingOutput output;
    auto* module = new CBuildmarkModule(folder.File(L"Product.ini"), output);
    EXPECT_EQ(S_OK, module->Init());
    ASSERT_EQ(1u, output.lines.size());
    EXPECT_EQ(L"Buildmark: the product file \"" + folder.File(L"Product.ini") +
                  L"\" is missing; no product text is known.\n",
              output.lines[0]);
    void* answer = nullptr;
    ASSERT_EQ(S_OK, module->QueryInterface(IID_IProductInfo, &answer));
    Text text;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), Read(*static_cast<IProductInfo*>(answer), L"ProductName", text));
    // Gives up the module created above; the interface pointer must not be used after this.
    module->Release();
}

} // namespace
