// Transition frames for the production: both pictures fitted on black canvases of the output size,
// the kind's renderer, one JPEG file per frame ("\img%03d.jpg") in the given folder.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "engine/transitions/TransitionFrameSink.h"

// Renders the transition of `kind` from one picture to the other into `folder`, at the frame size
// of the output. A picture that cannot be loaded leaves its canvas black; a
// kind outside 1 to 20 writes nothing. Returns 1 in every case. GDI+ must be started by the caller.
// `stop` is asked before every frame (true ends the rendering); `savedFrames` gets how many
// frame files were written.
int RenderTransitionFrames(SIZE frameSize, const std::wstring& fromPicture, const std::wstring& toPicture,
                           const std::wstring& folder, int kind, const std::function<bool()>& stop = {},
                           int* savedFrames = nullptr);

// The same at a given size, into any sink; `seed` drives the random blocks (see TransitionSeedFromClock).
// False when nothing was rendered (unknown kind, empty size).
bool RenderTransition(int width, int height, const std::wstring& fromPicture, const std::wstring& toPicture,
                      int kind, unsigned seed, ITransitionFrameSink& sink);

// The seed the production uses: the current time in seconds.
unsigned TransitionSeedFromClock();
