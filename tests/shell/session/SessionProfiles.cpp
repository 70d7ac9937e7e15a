// The shipped profiles for the session, and the names ffprobe gives their containers and codecs.
#include "tests/shell/session/SessionProfiles.h"

#include <cwchar>

#include "common/StringConv.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"
#include "tests/shell/session/SessionSupport.h"

namespace sessiontest {

namespace {

// Turns a shipped profile into the values ffprobe should report, and finds profiles in the store
// by what a window shows or by what makes a short run. Two small tables translate the differing
// names, and the frame size is parsed from the profile's default resolution. That same parsed size
// ranks the candidates for a short run. Lookups return null when the store is unavailable, and the
// reason can be asked for separately.
struct SProbeName {
    const wchar_t* store;
    const char* probe;
};

// Where the store's names and ffprobe's differ; every other name is the same in both.
constexpr SProbeName kVideoCodecs[] = {{L"xvid", "mpeg4"}, {L"divx", "mpeg4"}, {L"x264", "h264"}, {L"flv", "flv1"}};
constexpr SProbeName kContainers[] = {{L"wmv", "asf"}, {L"mkv", "matroska"}, {L"mpg", "mpeg"}, {L"ts", "mpegts"}};

// The match is exact, case included; a name not in the table comes back unchanged as UTF-8.
std::string ProbeName(const std::wstring& name, const SProbeName* table, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (name == table[i].store)
            return table[i].probe;
    return nsWin::WideToUtf8(name);
}

SIZE DefaultFrame(const CConvertProfile& profile)
{
    int width = 0, height = 0;
    // A text like "640x" would fill the width alone, so both are reset unless two numbers were
    // read.
    if (swscanf(profile.GetDefault(L"resolution").c_str(), L"%dx%d", &width, &height) != 2)
        width = height = 0;
    return SIZE{width, height};
}

} // namespace

SProbedProfile ProbedProfileOf(const CConvertProfile& profile)
{
    SProbedProfile probed;
    probed.extension = profile.GetFormat();
    // The extension keeps the store's spelling for the file name: mkv stays the extension while
    // the container becomes matroska.
    probed.container = ProbeName(probed.extension, kContainers, std::size(kContainers));
    probed.videoCodec = ProbeName(profile.GetVideoCodec(), kVideoCodecs, std::size(kVideoCodecs));
    probed.audioCodec = nsWin::WideToUtf8(profile.GetAudioCodec());
    const SIZE frame = DefaultFrame(profile);
    probed.width = frame.cx;
    probed.height = frame.cy;
    return probed;
}

const CConvertProfile* ShownProfile(HWND window)
{
    CConvertProfileStore* store = profile_runs::ShippedProfileStore();
    if (!store)
        return nullptr;
    // The text must equal the profile's name entirely; the first window text that matches any
    // profile decides.
    for (const SWindowText& each : VisibleTexts(window))
        for (const auto& [id, profile] : store->Profiles())
            if (profile.GetValue(L"name") == each.text)
                return &profile;
    return nullptr;
}

// The group and item are zero-based, and the export popup's arrow key presses are counted from
// them. They are written only when a profile is chosen, so they keep the caller's values on null.
const CConvertProfile* ProfileForAShortRun(const wchar_t* category, const CConvertProfile& other, int* group, int* item)
{
    CConvertProfileStore* store = profile_runs::ShippedProfileStore();
    if (!store)
        return nullptr;
    const std::vector<SProfileGroup> groups = store->GetGroups(category);
    const CConvertProfile* chosen = nullptr;
    long smallest = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t i = 0; i < groups[g].items.size(); ++i) {
            const CConvertProfile* profile = store->FindProfile(groups[g].items[i].profileId);
            if (!profile || profile->GetFormat() == other.GetFormat())
                continue;
            const SIZE frame = DefaultFrame(*profile);
            const long area = frame.cx * frame.cy;
            // Zero means nothing is chosen yet, which is why unreadable sizes are shut out by area
            // > 0. After 640x480 (307200), 320x240 (76800) replaces it; an equal area keeps the
            // earlier one.
            if (area > 0 && (smallest == 0 || area < smallest)) {
                smallest = area;
                chosen = profile;
                *group = static_cast<int>(g);
                *item = static_cast<int>(i);
            }
        }
    }
    return chosen;
}

std::string ProfileStoreProblem()
{
    std::string problem;
    profile_runs::ShippedProfileStore(&problem);
    return problem;
}

} // namespace sessiontest
