// The inputs of a production run, checked before its first frame: a file that cannot be used
// stops the run at once with a text that names it, instead of failing it many steps later.
#pragma once

#include <string>
#include <vector>

#include "engine/records/SlideItem.h"

// Music shorter than this is too short to be laid under a video.
inline constexpr int kShortestMusicMs = 100;

// Why a picture cannot be used, from its header (or its absence); empty when it is a JPEG, PNG,
// BMP, GIF or TIFF file whose header gives its size and claims no more than the file holds.
std::wstring PictureProblem(const std::wstring& path);

// Why a video (music: false) or music file cannot be used, or why a file is not there to be used;
// empty when it can be used or MediaInfo, which judges the content, is not there.
std::wstring MediaFileProblem(const std::wstring& path, bool music);

// The error text for the first slide or music file that cannot be used; empty when all can.
// Pictures are judged by their header, videos and music through MediaInfo (readable, a length
// above zero, a picture in a video, sound in music). Without MediaInfo only the pictures and
// that the files exist are checked.
std::wstring FindUnusableInput(const std::vector<SC_Slide_Item>& slides, const std::vector<std::wstring>& music);
