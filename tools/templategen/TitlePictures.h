// The generated pictures of the default title templates and their thumbnails.
#pragma once

#include <string>

namespace templategen {

// Draws every background and picture element into the template folder (with its trailing
// backslash); returns the number of pictures that could not be written.
int DrawTitlePictures(const std::wstring& templateFolder);

// Renders each default title with the title renderer at 60 % of its length and saves it, shrunk,
// as the thumbnail its template names; returns the number of failures.
int RenderTitleThumbnails(const std::wstring& templateFolder);

} // namespace templategen
