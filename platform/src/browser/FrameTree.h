// The windows of a page and its frames as they are shown: each laid out at
// the size of its place, frames over the page around them and clipped to
// it. Painting, mouse positions and frame names go through it.
#pragma once

#include "Dom.h"

#include <string>
#include <vector>

namespace layer::browser {

struct PlacedWindow {
  Window* window;
  Rect place;  // where its page's top left lies
  Rect clip;   // the part of it that shows
};

class FrameTree {
 public:
  // The window and every frame with a document below it, parents before their frames.
  static std::vector<PlacedWindow> Placed(Window* root, const Rect& view);
  // The frame the point lies in (the deepest one shown there), or the root.
  static PlacedWindow At(Window* root, const Rect& view, int x, int y);
  // Paints the window and its frames into the canvas at the view.
  static void Paint(Window* root, Canvas& canvas, const Rect& view);
  // The first frame below the window with the name, or null.
  static Window* Find(Window* root, const std::u16string& name);

 private:
  static void Place(Window* window, const Rect& place, const Rect& clip, int depth, std::vector<PlacedWindow>& out);
};

}  // namespace layer::browser
