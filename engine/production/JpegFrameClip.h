// A numbered frame sequence put into one clip file: the frames are JPEG pictures already, so the
// clip holds their bytes as they are (a Matroska file with one MJPEG track), one after the other.
// The final encode then opens one file for a title or a transition instead of one for each frame.
#pragma once

#include <string>
#include <vector>

// Writes the frame files, each `frameUs` long, into `clipPath` (timestamps in milliseconds, as the
// clips of the video slides have). False when a frame cannot be read or the clip not written.
bool WriteJpegFrameClip(const std::vector<std::wstring>& frameFiles, int width, int height, long long frameUs,
                        const std::wstring& clipPath);
