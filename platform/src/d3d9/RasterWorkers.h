// Threads that draw the bands of a queued scene beside the thread that runs
// the queue. They are made once, when a scene is first split, and sleep
// between scenes until the last device is released; a run hands out bands
// until none is left.
#pragma once

#include <cstdint>

namespace layer::d3d9 {

// How many threads draw a split scene, the calling one included: the count
// chosen with SetRasterThreads, else ZORV_RASTER_THREADS when it holds a
// whole number from 1 on, else the processor's cores; at most kMostRasterThreads.
constexpr int kMostRasterThreads = 16;
int RasterThreads();
// 0: the default again. Takes effect at the next run.
void SetRasterThreads(int count);

// Calls band(context, i) once for every i in 0..bands - 1, on the raster
// threads and the calling one, and returns once every call has returned;
// answers the nanoseconds the calling thread waited, out of bands, for
// bands other threads drew. Not reentrant: one run at a time.
int64_t RunBands(int bands, void (*band)(void* context, int index), void* context);

// Ends the raster threads (the next split makes them again), so that a
// program whose last device is gone keeps no thread of the device's.
void StopRasterThreads();

}  // namespace layer::d3d9
