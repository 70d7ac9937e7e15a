// Output settings of one export. Its byte layout is fixed: the conversion module reads it by address.
#pragma once

#include <cstdint>

#include "interfaces/RefText.h"

enum CodecQuality : int {
    QualityCommon = 0,
    QualityStandardDefinition = 1,
    QualityHighDefinition = 2,
};

// The operations table holds Clone and Release only, in that order, so the destructor is not virtual.
struct SCodecInfo final {
    SCodecInfo() = default;
    SCodecInfo(const SCodecInfo&) = default;
    SCodecInfo& operator=(const SCodecInfo&) = default; // every field but the operations table
    ~SCodecInfo() = default;

    // A new record with every field copied.
    virtual SCodecInfo* Clone() const;
    // Frees the record through Free.
    virtual void Release();
    // Releases the text objects and frees the record; a null record is ignored.
    static void Free(SCodecInfo* info);

    wchar_t videoCodec[16] = {}; // the profile's "ovc"
    int32_t videoBitrate = 0;    // kbit/s
    float frameRate = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    int32_t reserved1 = 0;
    wchar_t audioCodec[16] = {}; // the profile's "oac"
    float audioBitrate = 0.0f;   // kbit/s
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t reserved2 = 0;
    wchar_t extension[8] = {}; // without the dot, the profile's "fmt"
    wchar_t outputPath[260] = {};
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;
    int32_t quality = QualityCommon;
    int32_t uploadFlag = 0;
    CRefText uploadTitle;
    CRefText uploadDescription;
};

#if defined(__i386__) || defined(_M_IX86)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(wchar_t) == 2);
static_assert(sizeof(CRefText) == 4);
static_assert(sizeof(SCodecInfo) == 664);
static_assert(offsetof(SCodecInfo, videoCodec) == 4);
static_assert(offsetof(SCodecInfo, videoBitrate) == 36);
static_assert(offsetof(SCodecInfo, frameRate) == 40);
static_assert(offsetof(SCodecInfo, width) == 44);
static_assert(offsetof(SCodecInfo, height) == 48);
static_assert(offsetof(SCodecInfo, audioCodec) == 56);
static_assert(offsetof(SCodecInfo, audioBitrate) == 88);
static_assert(offsetof(SCodecInfo, sampleRate) == 92);
static_assert(offsetof(SCodecInfo, channels) == 96);
static_assert(offsetof(SCodecInfo, extension) == 104);
static_assert(offsetof(SCodecInfo, outputPath) == 120);
static_assert(offsetof(SCodecInfo, quality) == 648);
static_assert(offsetof(SCodecInfo, uploadFlag) == 652);
static_assert(offsetof(SCodecInfo, uploadTitle) == 656);
static_assert(offsetof(SCodecInfo, uploadDescription) == 660);
#pragma GCC diagnostic pop
#endif
