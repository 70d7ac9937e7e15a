// The title card's frame files for its clip: one every 40 ms ("\img%04d.jpg", numbered from 1),
// the title drawn at its own size and fitted into the output frame.
#pragma once

#include <functional>
#include <string>

#include "engine/records/TitleProfile.h"

// Writes every frame of the title into `folder` on `lanes` threads; `stop` is asked before every
// frame. Returns the path of the last frame in time that was written, empty when none was. GDI+
// must be running.
std::wstring WriteTitleFrameFiles(const SC_Title_Profile& title, int width, int height, const std::wstring& folder,
                                  int lanes, const std::function<bool()>& stop = {});
