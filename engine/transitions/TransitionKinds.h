// The twenty transition kinds: a factory per family, and the renderer of each kind, which draws its
// frames one after another and hands each to a sink (CJpegFolderSink writes the production's
// frame files; the preview keeps bitmaps). Kinds 1 to 12 draw on `surface`, which starts as a copy
// of the from canvas; kinds 13 to 20 compose every frame anew.
#pragma once

#include <memory>

#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionFrameSink.h"
#include "engine/transitions/TransitionKind.h"

enum class EPushDirection { Left, Right, Up, Down };
enum class ESplitBand { CloseVertical, OpenVertical, CloseHorizontal, OpenHorizontal };

std::unique_ptr<CTransitionKind> CreateIrisTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                      float step, bool opening);
std::unique_ptr<CTransitionKind> CreateRandomBlocksTransition(const CFrameCanvas& from, const CFrameCanvas& to,
                                                              float cellsPerFrame, unsigned seed);
std::unique_ptr<CTransitionKind> CreatePushTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                      float step, EPushDirection direction);
std::unique_ptr<CTransitionKind> CreateBlindsTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                        float step, bool vertical);
std::unique_ptr<CTransitionKind> CreateCrossFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to,
                                                           int count, int blendSteps, float step);
std::unique_ptr<CTransitionKind> CreateClockWipeTransition(const CFrameCanvas& from, const CFrameCanvas& to,
                                                           float step, bool clockwise);
std::unique_ptr<CTransitionKind> CreateSplitTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                       float step, ESplitBand band);
std::unique_ptr<CTransitionKind> CreateBoxTransition(const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                                     bool growing);
std::unique_ptr<CTransitionKind> CreateZoomFadeTransition(const CFrameCanvas& from, const CFrameCanvas& to,
                                                          int count, bool zoomIn);

// Kinds 1 to 12.
void WriteIrisOpenFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                         float step, ITransitionFrameSink& sink);
void WriteIrisCloseFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                          float step, ITransitionFrameSink& sink);
void WriteRandomBlocksFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to,
                             float cellsPerFrame, unsigned seed, ITransitionFrameSink& sink);
void WritePushLeftFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                         float step, ITransitionFrameSink& sink);
void WritePushRightFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                          float step, ITransitionFrameSink& sink);
void WritePushUpFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                       float step, ITransitionFrameSink& sink);
void WritePushDownFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                         float step, ITransitionFrameSink& sink);
void WriteVerticalBlindsFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                               float step, ITransitionFrameSink& sink);
void WriteHorizontalBlindsFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                                 float step, ITransitionFrameSink& sink);
void WriteCrossFadeFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, int count,
                          int blendSteps, float step, ITransitionFrameSink& sink);
void WriteClockWipeFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, float step,
                          ITransitionFrameSink& sink);
void WriteCounterClockWipeFrames(CFrameCanvas& surface, const CFrameCanvas& from, const CFrameCanvas& to, float step,
                                 ITransitionFrameSink& sink);

// Kinds 13 to 20.
void WriteSplitCloseVerticalFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step,
                                   ITransitionFrameSink& sink);
void WriteSplitOpenVerticalFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step,
                                  ITransitionFrameSink& sink);
void WriteSplitCloseHorizontalFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step,
                                     ITransitionFrameSink& sink);
void WriteSplitOpenHorizontalFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, float step,
                                    ITransitionFrameSink& sink);
void WriteBoxOutFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, ITransitionFrameSink& sink);
void WriteBoxInFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, ITransitionFrameSink& sink);
void WriteZoomInFadeFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, ITransitionFrameSink& sink);
void WriteZoomOutFadeFrames(const CFrameCanvas& from, const CFrameCanvas& to, int count, ITransitionFrameSink& sink);
