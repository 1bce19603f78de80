// Test control of the layer's Direct3D 9: device loss and failures on demand.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace layer::d3d9control {

// Every device is lost: Present and TestCooperativeLevel report
// D3DERR_DEVICELOST until EndDeviceLoss, then D3DERR_DEVICENOTRESET until Reset.
void LoseDevices();
void EndDeviceLoss();

// The next `count` CreateDevice calls whose behaviour flags hold every bit
// of `flags` fail with `result` (0 flags: any call).
void FailCreateDevice(DWORD flags, int count, HRESULT result = D3DERR_NOTAVAILABLE);
// The next `count` Reset calls fail with `result`.
void FailReset(int count, HRESULT result = D3DERR_DEVICELOST);
// Direct3DCreate9 answers null while set.
void FailDirect3DCreate(bool fail);
// Whether the adapter's caps offer a pure device (on by default).
void SetPureDeviceSupported(bool supported);
// The texture memory every device reports as available (256 MB by default).
void SetAvailableTextureMem(UINT bytes);
// Forgets every failure and setting above and ends any loss.
void Clear();

// Calls that set a render, sampler or texture-stage state, a texture or the
// vertex format, and calls that read one back, on every device since Clear.
struct StateCalls {
  int sets = 0;
  int gets = 0;
};
StateCalls CountedStateCalls();

// Whether triangles use the rasteriser's span fast paths (on by default);
// off, every pixel takes the reference path, for comparing the two.
void UseFastSpans(bool use);
// Whether the fast paths take their AVX2 steps where the processor has AVX2
// (on by default); off, their SSE2 steps.
void UseAvx2(bool use);

// How many threads draw a queued scene (0: ZORV_RASTER_THREADS or the
// processor's cores), and whether scenes too small to be worth splitting
// are split too, for comparing the pixels of the two ways.
void UseRasterThreads(int threads, bool splitEveryScene = false);
// The threads that draw a queued scene now.
int RasterThreadCount();

// Where the queued scenes' drawing went since the program began, for
// splitting a frame's time: the calling thread's wall time of the runs, of
// it the work before any pixel (opaque rectangles marked, each draw's rows
// found) and the wait for bands other threads still draw; and the drawing
// itself, a split scene's bands summed over every thread.
struct RasterTimes {
  int64_t runs = 0;
  int64_t splitRuns = 0;
  double runMs = 0;
  double prepareMs = 0;
  double waitMs = 0;
  double drawMs = 0;
};
RasterTimes CountedRasterTimes();

// The values of a depth surface (one a pixel, row by row, from 0 up to the
// format's largest), for comparing Z buffers; empty for a colour surface.
std::vector<uint32_t> DepthValues(IDirect3DSurface9* surface);

// Devices alive now (their count is above 0).
int LiveDevices();

// The host lost the window's picture (it was uncovered): the devices that
// present into it present their next frame even when it draws what was shown.
void ForgetShownFrames(HWND window);

}  // namespace layer::d3d9control
