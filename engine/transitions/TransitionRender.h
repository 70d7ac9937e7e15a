// Transition frames for the production: both pictures fitted on black canvases of the output size,
// the kind's renderer, one JPEG file per frame ("\img%03d.jpg") in the given folder.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionFrameSink.h"

// Makes a canvas of the frame size with a picture fitted on it; false when the picture cannot be read
// (the canvas then stays black). Empty: BuildPictureCanvas. The production hands in its canvas cache.
using PictureCanvasSource = std::function<bool(const std::wstring& path, int width, int height, CFrameCanvas& canvas)>;

// Renders the transition of `kind` from one picture to the other into `folder`, at the frame size
// of the output. A picture that cannot be loaded leaves its canvas black; a
// kind outside 1 to 20 writes nothing. Returns 1 in every case. GDI+ must be started by the caller.
// `stop` is asked before every frame (true ends the rendering); `savedFrames` gets how many
// frame files were written. The frames are drawn and saved on `lanes` threads (FrameLaneCount).
int RenderTransitionFrames(SIZE frameSize, const std::wstring& fromPicture, const std::wstring& toPicture,
                           const std::wstring& folder, int kind, const std::function<bool()>& stop = {},
                           int* savedFrames = nullptr, int lanes = 1, const PictureCanvasSource& pictures = {});

// The same at a given size, into any sink; `seed` drives the random blocks (see TransitionSeedFromClock).
// False when nothing was rendered (unknown kind, empty size).
bool RenderTransition(int width, int height, const std::wstring& fromPicture, const std::wstring& toPicture, int kind,
                      unsigned seed, ITransitionFrameSink& sink, const PictureCanvasSource& pictures = {});

// The same frames drawn on `lanes` threads, each frame drawn anew from the from picture: every
// lane has its own copies of the pictures, its own renderer and its own sink, `laneSink(lane)`,
// which gets that lane's frames in no particular order. The pictures are decoded once.
bool RenderTransitionInLanes(int width, int height, const std::wstring& fromPicture, const std::wstring& toPicture,
                             int kind, unsigned seed, int lanes,
                             const std::function<ITransitionFrameSink&(int lane)>& laneSink,
                             const PictureCanvasSource& pictures = {});

// The seed the production uses: the current time in seconds.
unsigned TransitionSeedFromClock();
