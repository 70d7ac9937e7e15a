// The inputs of a production run, checked before its first frame: a file that cannot be used
// stops the run at once with a text that names it, instead of failing it many steps later.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/records/SlideItem.h"

// The reasons given for a file whose content cannot be read, in the words the language files key.
inline constexpr wchar_t kUnreadableVideo[] =
    L"the video cannot be read: it is damaged or in a format the encoder does not know";
inline constexpr wchar_t kUnreadableMusic[] =
    L"the music cannot be read: it is damaged or in a format the encoder does not know";
inline constexpr wchar_t kDamagedPicture[] = L"the picture is damaged or cut short";

// Music shorter than this is too short to be laid under a video.
inline constexpr int kShortestMusicMs = 100;

// Why a picture cannot be used, from its header (or its absence); empty when it is a JPEG, PNG,
// BMP, GIF or TIFF file whose header gives its size and claims no more than the file holds.
std::wstring PictureProblem(const std::wstring& path);

// Why a video (music: false) or music file cannot be used, or why a file is not there to be used;
// empty when it can be used or MediaInfo, which judges the content, is not there.
std::wstring MediaFileProblem(const std::wstring& path, bool music);

struct SUnusableInput {
    std::wstring path;
    std::wstring reason; // untranslated, as the language files key it
};

// Why one input cannot be used (empty when it can): the slide's type (SlideTypePicture or
// SlideTypeVideo), or music when `music` is true.
using InputJudge = std::function<std::wstring(const std::wstring& path, int slideType, bool music)>;
// Pictures by their header, videos and music through MediaInfo (readable, a length above zero, a
// picture in a video, sound in music) and the encoder (a clip's first frame decodes). Without
// MediaInfo and the encoder only the pictures and that the files exist are checked.
std::wstring JudgeInput(const std::wstring& path, int slideType, bool music);

// Every slide and music file that cannot be used, in storyboard order, each file once however
// often it is on the storyboard (paths compared without case).
std::vector<SUnusableInput> FindUnusableInputs(const std::vector<SC_Slide_Item>& slides,
                                               const std::vector<std::wstring>& music,
                                               const InputJudge& judge = JudgeInput);
// The error text that names them: each file's line, the advice, then each file's reason.
std::wstring UnusableInputText(const std::vector<SUnusableInput>& unusable);
// The error text for the slides and music files that cannot be used; empty when all can.
std::wstring FindUnusableInput(const std::vector<SC_Slide_Item>& slides, const std::vector<std::wstring>& music,
                               const InputJudge& judge = JudgeInput);
