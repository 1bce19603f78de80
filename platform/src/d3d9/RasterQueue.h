// The draws of a scene, held back until something needs their pixels: the
// end of the scene, a lock, a copy, a clear or a resource going away. Then
// they run in order, and the parts of each that a later opaque rectangle of
// the same target paints over (stacked windows) are left out: those pixels
// end the same either way.
#pragma once

#include "Raster.h"

#include <layer/d3d9_control.h>

namespace layer::d3d9 {

// A copy of a draw's state that lives until the queue runs; the draws that
// follow are queued with it.
const PixelState& QueuedState(const PixelState& state);
// Each queued draw adds itself and its state to its target's drawPrint.
void QueueTriangle(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b,
                   const ScreenVertex& c);
void QueueTrianglePair(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second);
void QueueLine(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b);

// A clear of the whole target (and of the depth image, when given) that
// waits like a draw and runs before the draws queued after it.
void QueueWholeClear(Image* target, uint32_t argb, Image* depth, uint32_t depthValue);

// Draws everything queued; nothing when the queue is empty. A scene large
// enough is cut into bands of rows that the raster threads draw, each band
// every draw that reaches it, in the queue's order: the same pixels.
void RunQueuedDraws();
// Forgets the queued clear and draws when they are onto that target (a
// frame that would draw what is shown already); those onto another stay.
void DropQueuedDraws(const Image* target);
// Whether scenes too small to be worth it are cut into bands too (off by
// default), so that tests can compare the two ways on small targets.
void SplitEveryScene(bool split);
// The time the queue's runs took since the program began.
layer::d3d9control::RasterTimes QueueTimes();

}  // namespace layer::d3d9
