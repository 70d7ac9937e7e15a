// The export's output folder: where a new export starts, remembering the last one, and making sure
// it exists before the video is written there.
#pragma once

#include <string>

struct IAppSettings;

namespace nsExport {

// The setting "lastOutpuFolder" when it holds a text, otherwise the user's My Videos folder
// (made when it is missing); empty when neither can be had.
std::wstring StartingOutputFolder(IAppSettings* settings);

// Makes the folder and every missing folder above it. False when the folder is not there
// afterwards (a file of that name, no drive, no right to write), so that the dialog can say so
// before a production run fails on it.
bool EnsureOutputFolder(const std::wstring& folder);

// Keeps the folder in "lastOutpuFolder", where the next export starts.
void RememberOutputFolder(IAppSettings* settings, const std::wstring& folder);

} // namespace nsExport
