// The kind dispatch table: for each transition kind its name and how its renderer is made from the
// step values of TransitionStepsFor.
#pragma once

#include <array>
#include <memory>

#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionKind.h"
#include "engine/transitions/TransitionSteps.h"

struct STransitionKindEntry {
    int kind;
    const wchar_t* name;
    std::unique_ptr<CTransitionKind> (*create)(const CFrameCanvas& from, const CFrameCanvas& to,
                                               const STransitionSteps& steps, unsigned seed);
};

// Kinds 1 to 20 in order.
const std::array<STransitionKindEntry, kLastTransitionKind>& TransitionKindTable();
// The row of a kind; null outside 1 to 20.
const STransitionKindEntry* FindTransitionKind(int kind);

// The renderer of a kind for two canvases of one size, with the steps computed for `count` frames;
// null for kinds outside 1 to 20 or canvases that do not match. `seed` drives the random blocks.
std::unique_ptr<CTransitionKind> CreateTransitionKind(int kind, const CFrameCanvas& from, const CFrameCanvas& to,
                                                      int count, unsigned seed);
