// The twenty transition kinds: a factory per family. The dispatch table makes every kind's renderer
// through these; RenderKindFrames hands its frames to a sink (CJpegFolderSink writes the
// production's frame files; the preview keeps bitmaps).
#pragma once

#include <memory>

#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionFrameSink.h"
#include "engine/transitions/TransitionKind.h"

// Declares the choices and factories through which renderers are made, so callers hold a
// CTransitionKind and never see the concrete classes. The step values come in ready-made, and what
// count means for the number of frames differs by family.
enum class EPushDirection { Left, Right, Up, Down };
enum class ESplitBand { CloseVertical, OpenVertical, CloseHorizontal, OpenHorizontal };

// Opening grows a circle of the to picture; otherwise the to picture closes in around a shrinking
// circle. Either way count - 2 frames are drawn.
std::unique_ptr<CTransitionKind> CreateIrisTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                      float step, bool opening);
std::unique_ptr<CTransitionKind> CreateRandomBlocksTransition(const CFrameCanvas& from, const CFrameCanvas& to,
                                                              float cellsPerFrame, unsigned seed);
std::unique_ptr<CTransitionKind> CreatePushTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                      float step, EPushDirection direction);
// Vertical means upright slats that widen from their left edges; otherwise bands deepen from their
// top edges.
std::unique_ptr<CTransitionKind> CreateBlindsTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                        float step, bool vertical);
// Draws count - 2 frames, or none when blendSteps is not positive.
std::unique_ptr<CTransitionKind> CreateCrossFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                           int blendSteps, float step);
// Takes no count: the number of frames follows from the angles that the step yields.
std::unique_ptr<CTransitionKind> CreateClockWipeTransition(const CFrameCanvas& from, const CFrameCanvas& to, float step,
                                                           bool clockwise);
std::unique_ptr<CTransitionKind> CreateSplitTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                       float step, ESplitBand band);
// Draws count frames, without leaving out the two ends as the iris, blinds and cross-fade do.
std::unique_ptr<CTransitionKind> CreateBoxTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                     bool growing);
std::unique_ptr<CTransitionKind> CreateZoomFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                          bool zoomIn);
