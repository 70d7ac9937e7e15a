// The pieces of an upload: the endpoint rule (https, or http to this machine only), the answer
// reader and the multipart form.
#include <gtest/gtest.h>

#include "modules/socialpost/MultipartBody.h"
#include "modules/socialpost/ResponseText.h"
#include "modules/socialpost/UploadTarget.h"

namespace {

TEST(UploadEndpointTest, HttpsAnywhereAndPlainHttpOnlyToThisMachine)
{
    struct SCase {
        const wchar_t* address;
        bool accepted;
        bool secure;
        const wchar_t* host;
        unsigned short port;
        const wchar_t* path;
    } cases[] = {
        {L"https://upload.example/v1/me/videos", true, true, L"upload.example", 443, L"/v1/me/videos"},
        {L"https://upload.example:8443/videos?x=1", true, true, L"upload.example", 8443, L"/videos?x=1"},
        {L"https://upload.example", true, true, L"upload.example", 443, L"/"},
        {L"http://127.0.0.1:8080/me/videos", true, false, L"127.0.0.1", 8080, L"/me/videos"},
        {L"http://127.45.6.7/v", true, false, L"127.45.6.7", 80, L"/v"},
        {L"http://localhost:9/v", true, false, L"localhost", 9, L"/v"},
        {L"http://upload.example/me/videos", false},
        {L"http://128.0.0.1/v", false},
        {L"http://127.0.0.1.example/v", false},
        {L"http://10.0.0.5/v", false},
        {L"ftp://127.0.0.1/v", false},
        {L"upload.example/me/videos", false},
        {L"", false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.address);
        SUploadEndpoint endpoint;
        std::wstring failure;
        EXPECT_EQ(test.accepted, ParseUploadEndpoint(test.address, endpoint, failure));
        if (!test.accepted) {
            EXPECT_FALSE(failure.empty());
            continue;
        }
        EXPECT_EQ(test.secure, endpoint.secure);
        EXPECT_EQ(test.host, endpoint.host);
        EXPECT_EQ(test.port, endpoint.port);
        EXPECT_EQ(test.path, endpoint.pathAndQuery);
    }
}

TEST(UploadEndpointTest, LoopbackHosts)
{
    for (const wchar_t* host : {L"127.0.0.1", L"127.255.255.254", L"LOCALHOST", L"::1", L"[::1]"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    for (const wchar_t* host : {L"", L"127.0.0", L"127.0.0.256", L"127.0.0.1.1", L"1127.0.0.1", L"localhost.example",
                                L"0.0.0.0", L"192.168.1.1"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST(ResponseTextTest, FindsStringAndNumberFields)
{
    struct SCase {
        const char* json;
        const char* name;
        const char* value;
    } cases[] = {
        {"{\"id\":\"10150\"}", "id", "10150"},
        {"{ \"id\" : 42 , \"x\":1}", "id", "42"},
        {"{\"video_id\":\"1\",\"id\":\"2\"}", "id", "2"},
        {"{\"note\":\"id\",\"id\":\"3\"}", "id", "3"},
        {"{\"error\":{\"message\":\"Bad \\\"token\\\"\\n\",\"code\":190}}", "message", "Bad \"token\"\n"},
        {"{\"message\":\"caf\\u00e9 \\u0041\"}", "message", "caf? A"},
        {"{\"id\":}", "id", ""},
        {"not json", "id", ""},
        {"", "id", ""},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(test.value, FindJsonField(test.json, test.name)) << test.json;
}

TEST(MultipartBodyTest, FieldsThenTheFilePartWithACleanName)
{
    const SMultipartBody body = BuildMultipartBody("Title", "", "my \"best\"\r\nclip.mp4");
    ASSERT_GE(body.boundary.size(), 40u);
    EXPECT_NE(body.boundary, BuildMultipartBody("", "", "x").boundary);
    const std::string expectedHead =
        "--" + body.boundary + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nTitle\r\n" + "--" +
        body.boundary + "\r\nContent-Disposition: form-data; name=\"source\"; " +
        "filename=\"my _best___clip.mp4\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    EXPECT_EQ(expectedHead, body.head);
    EXPECT_EQ("\r\n--" + body.boundary + "--\r\n", body.tail);
    EXPECT_EQ(L"Content-Type: multipart/form-data; boundary=" +
                  std::wstring(body.boundary.begin(), body.boundary.end()),
              body.ContentTypeHeader());
}

} // namespace
