// The scenes the build draws for sample pictures: the transition icons go from the evening to
// the day, and the program folder's "Sample Pictures" holds all of them for a first slideshow.
#pragma once

#include <string>

#include "tools/templategen/PictureCanvas.h"

namespace templategen {

void DrawEvening(CCanvas& canvas);
void DrawDay(CCanvas& canvas);
void DrawNight(CCanvas& canvas);
void DrawSeaside(CCanvas& canvas);

// Saves every scene as a 960 x 540 JPEG into the folder (made when missing); returns the number
// of pictures that could not be saved.
int SaveSamplePictures(const std::wstring& folder);

} // namespace templategen
