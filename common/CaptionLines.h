// Captions under pictures (thumbnails, profile cells) laid out in lines that break at spaces only: a word wider than
// the line is cut and ends in an ellipsis, and so does the last line when the text goes on.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nsWin {

// The width a text takes when drawn.
using TextMeasure = std::function<float(const std::wstring&)>;

std::vector<std::wstring> CaptionLines(const std::wstring& text, float width, size_t maxLines,
                                       const TextMeasure& measure);

} // namespace nsWin
