// The upload library against a server on 127.0.0.1 that the test runs: an accepted upload, a
// refused token, a server that hangs up half-way and a cancel in the middle; texts cut to the
// callers' buffer sizes; and the failures that need no server at all.
#include <gtest/gtest.h>

#include "common/Thread.h"
#include "tests/modules/socialpost/LoopbackServer.h"
#include "tests/modules/socialpost/UploadTestSupport.h"

using namespace uploadtest;

namespace {

void ExpectTokenNowhere(SUploadBench& bench)
{
    for (const std::wstring& line : bench.output.lines)
        EXPECT_EQ(std::wstring::npos, line.find(L"EAAtest")) << "the token was written to the debug output";
    EXPECT_EQ(std::wstring::npos, bench.LastFailure().find(L"EAAtest"));
}

TEST(UploadTest, AnAcceptedUploadSendsTheFormAndReturnsTheVideoId)
{
    CLoopbackServer server(EServerBehaviour::Accept);
    ASSERT_TRUE(server.IsListening());
    SUploadBench bench(L"upload-ok");
    bench.Configure(server.Url(L"/v1/me/videos?fields=id"));
    const std::wstring video = bench.MakeVideo(300 * 1024 + 17);

    std::string result;
    EXPECT_EQ(0, bench.Upload("Summer 2024", "Line one\r\nLine two", video, result));
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_EQ("10150123456789", std::string(result.c_str()));
    EXPECT_EQ(14, bench.resultSize);
    EXPECT_EQ(L"", bench.LastFailure());

    const SReceivedRequest& request = server.Received();
    EXPECT_EQ(0u, request.head.find("POST /v1/me/videos?fields=id HTTP/1.1\r\n"));
    EXPECT_NE(std::string::npos, request.head.find("Authorization: Bearer EAAtestTOKEN0123456789\r\n"));
    EXPECT_NE(std::string::npos, request.head.find("Content-Type: multipart/form-data; boundary="));
    EXPECT_EQ(request.contentLength, request.body.size());
    EXPECT_EQ("Summer 2024", FormField(request.body, "title"));
    EXPECT_EQ("Line one\r\nLine two", FormField(request.body, "description"));
    EXPECT_NE(std::string::npos, request.body.find("name=\"source\"; filename=\"clip.mp4\""));
    EXPECT_EQ(bench.videoBytes, FormField(request.body, "source"));

    ASSERT_FALSE(bench.progress.calls.empty());
    double last = 0;
    for (const SProgressCall& call : bench.progress.calls) {
        EXPECT_EQ(static_cast<double>(request.body.size()), call.total);
        EXPECT_GE(call.done, last);
        last = call.done;
    }
    EXPECT_EQ(last, bench.progress.calls.back().total);
    EXPECT_EQ(0, bench.progress.lateCalls);
    ExpectTokenNowhere(bench);
}

TEST(UploadTest, ARefusedTokenFailsWithTheServicesReasonAndAnEmptyResult)
{
    CLoopbackServer server(EServerBehaviour::RefuseToken);
    SUploadBench bench(L"upload-refused");
    bench.Configure(server.Url(L"/me/videos"));
    std::string result;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), bench.Upload("t", "d", bench.MakeVideo(40000), result));
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_TRUE(IsEmptyResult(result));
    EXPECT_EQ(0, bench.resultSize);
    const std::wstring failure = bench.LastFailure();
    EXPECT_NE(std::wstring::npos, failure.find(L"HTTP 401")) << failure;
    EXPECT_NE(std::wstring::npos, failure.find(L"Invalid OAuth access token.")) << failure;
    EXPECT_NE(std::wstring::npos, failure.find(L"token is not accepted")) << failure;
    EXPECT_EQ(0, bench.progress.lateCalls);
    ExpectTokenNowhere(bench);
}

TEST(UploadTest, AServerThatHangsUpHalfWayGivesAFailure)
{
    CLoopbackServer server(EServerBehaviour::HangUpHalfway);
    SUploadBench bench(L"upload-hangup");
    bench.Configure(server.Url(L"/me/videos"));
    std::string result;
    EXPECT_GT(0, bench.Upload("t", "d", bench.MakeVideo(4 * 1024 * 1024), result));
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_TRUE(IsEmptyResult(result));
    EXPECT_LT(server.Received().body.size(), server.Received().contentLength);
    EXPECT_NE(std::wstring::npos, bench.LastFailure().find(L"The upload failed")) << bench.LastFailure();
    EXPECT_EQ(0, bench.progress.lateCalls);
}

struct SCancelledUpload {
    SUploadBench* bench;
    std::wstring file;
    std::string result;
    int code = 1;
};

DWORD WINAPI UploadOnThread(void* argument)
{
    auto* upload = static_cast<SCancelledUpload*>(argument);
    upload->code = upload->bench->Upload("t", "d", upload->file, upload->result);
    return 0;
}

TEST(UploadTest, CancelStopsTheTransferDetachesTheProgressAndEndsTheCallOnce)
{
    CLoopbackServer server(EServerBehaviour::PauseForCancel);
    SUploadBench bench(L"upload-cancel");
    bench.Configure(server.Url(L"/me/videos"));
    SCancelledUpload upload{&bench, bench.MakeVideo(16 * 1024 * 1024)};
    nsWin::CHandle thread;
    ASSERT_TRUE(nsWin::StartThread(&UploadOnThread, &upload, thread));

    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(server.PausedEvent(), CLoopbackServer::kWaitMs));
    EXPECT_EQ(1, bench.post->Cancel());
    const size_t callsAtCancel = bench.progress.Count();
    server.Resume();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.Get(), CLoopbackServer::kWaitMs));
    ASSERT_TRUE(server.WaitEnded());

    EXPECT_EQ(E_ABORT, upload.code);
    EXPECT_TRUE(IsEmptyResult(upload.result));
    EXPECT_EQ(L"The upload was cancelled.", bench.LastFailure());
    EXPECT_EQ(callsAtCancel, bench.progress.Count()); // nothing after Cancel returned
    EXPECT_LT(server.Received().body.size(), server.Received().contentLength / 2);
    EXPECT_EQ(0, bench.post->Cancel()); // nothing left to cancel
}

TEST(UploadTest, TitleAndDescriptionArriveCutToTheCallersBufferSizes)
{
    CLoopbackServer server(EServerBehaviour::Accept);
    SUploadBench bench(L"upload-long");
    bench.Configure(server.Url(L"/me/videos"));
    std::string result;
    EXPECT_EQ(0, bench.Upload(std::string(600, 'T'), std::string(5000, 'D'), bench.MakeVideo(1000), result));
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_EQ(std::string(511, 'T'), FormField(server.Received().body, "title"));
    EXPECT_EQ(std::string(4095, 'D'), FormField(server.Received().body, "description"));
}

TEST(UploadTest, AProtectedTokenIsUsedAndNotStoredInTheClear)
{
    CLoopbackServer server(EServerBehaviour::Accept);
    SUploadBench bench(L"upload-protected");
    bench.settings.Set(kUploadEndpointSetting, server.Url(L"/me/videos"));
    ASSERT_EQ(S_OK, StoreUploadAccessToken(bench.settings, kToken));
    EXPECT_EQ(std::string::npos, testsupport::ReadBytes(bench.folder.File(L"Settings.ini")).find(kToken));
    std::string result;
    EXPECT_EQ(0, bench.Upload("t", "", bench.MakeVideo(1000), result));
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_NE(std::string::npos, server.Received().head.find(std::string("Authorization: Bearer ") + kToken + "\r\n"));
    EXPECT_EQ("<missing>", FormField(server.Received().body, "description")); // empty fields are left out
}

TEST(UploadTest, FailuresThatNeedNoServerSayWhy)
{
    struct SCase {
        const wchar_t* endpoint;
        const char* token;
        bool withFile;
        const wchar_t* reason;
    } cases[] = {
        {L"", kToken, true, L"UploadEndpoint"},
        {L"https://upload.invalid/me/videos", "", true, L"UploadAccessToken"},
        {L"https://upload.invalid/me/videos", "two words", true, L"not valid"},
        {L"http://upload.invalid/me/videos", kToken, true, L"https://"},
        {L"http://192.0.2.1/me/videos", kToken, true, L"https://"},
        {L"ftp://127.0.0.1/me/videos", kToken, true, L"https://"},
        {L"not an address", kToken, true, L"not a valid web address"},
        {L"https://upload.invalid/me/videos", kToken, false, L"cannot be read"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.endpoint << " / " << test.token);
        SUploadBench bench(L"upload-fail");
        bench.Configure(test.endpoint, test.token);
        const std::wstring file = test.withFile ? bench.MakeVideo(100) : bench.folder.File(L"missing.mp4");
        std::string result;
        EXPECT_GT(0, bench.Upload("t", "d", file, result));
        EXPECT_TRUE(IsEmptyResult(result));
        EXPECT_NE(std::wstring::npos, bench.LastFailure().find(test.reason)) << bench.LastFailure();
        EXPECT_TRUE(bench.progress.calls.empty());
        ASSERT_FALSE(bench.output.lines.empty());
        EXPECT_NE(std::wstring::npos, bench.output.lines.back().find(L"did not happen"));
        ExpectTokenNowhere(bench);
    }
}

TEST(UploadTest, TheLibraryExportsItsObjectByName)
{
    nsWin::CLibrary library;
    ASSERT_TRUE(library.Load((testsupport::ProgramFolder() + L"socialpost.dll").c_str()));
    auto create = library.Proc<DllCreateObjectFunction>("DllCreateObject");
    ASSERT_NE(nullptr, create);
    ISocialPost* post = create();
    ASSERT_NE(nullptr, post);
    EXPECT_EQ(post, create());
    char result[260];
    std::fill(result, result + sizeof(result), 'x');
    int size = sizeof(result);
    EXPECT_GT(0, post->UploadVideo("t", "d", "", result, &size, nullptr, nullptr));
    EXPECT_EQ('\0', result[0]);
    EXPECT_EQ(0, post->Cancel());
    wchar_t failure[128] = {};
    EXPECT_GT(post->GetLastFailure(failure, 128), 0);
    library.Detach(); // the library stays loaded, as the program keeps it
}

} // namespace
