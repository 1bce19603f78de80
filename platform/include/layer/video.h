// The video windows of the filter graphs, as the presenting code and tests
// see them: where each lies in its owner's client area and the latest frame
// its graph has shown (the frame due at the graph's clock). The presenting
// code composites every visible one over the owner's presented frame.
#pragma once

#include <win32.h>

#include <cstdint>
#include <vector>

namespace layer {

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // rows top to bottom, 0xAARRGGBB
  int64_t time = -1;           // the frame's time in 100-ns units; -1: none shown yet
};

struct VideoWindowState {
  HWND owner = nullptr;
  RECT rect{};  // in the owner's client area; the whole owner in full-screen mode
  bool visible = false;
  bool fullScreen = false;
  bool hideCursor = false;
  VideoFrame frame;
};

// Every video window that has an owner, oldest first.
std::vector<VideoWindowState> VideoWindows();

// Draws the latest frame of every visible video window whose owner is the
// window or lies inside it over a frame presented in that window (rows of
// X8R8G8B8 pixels covering its client area), each scaled into its place;
// answers whether any was drawn.
bool CompositeVideoWindows(HWND window, uint32_t* pixels, int width, int height);

}  // namespace layer
