// Photo-like test pictures for the benchmark: smooth light, texture and edges, so that the JPEG
// encoder has the work a real photo gives it.
#pragma once

#include <string>

// Writes a width x height JPEG; `variant` changes the scene. False when it could not be written.
bool WriteBenchPicture(const std::wstring& path, int width, int height, int variant);
