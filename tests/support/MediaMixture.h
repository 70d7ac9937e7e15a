// A folder as a camera and a music player leave it: good photos and a good clip beside a clip
// whose pictures cannot be decoded, a HEIC photo, a photo cut short, and songs in five formats. Each file
// says where the program puts it, or the reason it gives for leaving it out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

enum class EMixedKind { Picture, Clip, Music, Refused };

struct SMixedFile {
    const wchar_t* name;
    EMixedKind kind;
    const wchar_t* reason; // the refusal's words, as the language files key them
};

const std::vector<SMixedFile>& MixedMediaFiles();
// The names of the files of that kind, in the table's order.
std::vector<std::wstring> MixedNames(EMixedKind kind);
// Writes every file of the table into the folder (given with its trailing backslash).
testing::AssertionResult MakeMixedMediaFolder(const std::wstring& folder);

} // namespace testsupport
