/*
 * Walks the window tree from the root and gives each window that can be shown a place and a clip,
 * cut to its parent's clip. The list keeps parents before their frames: Paint relies on this to
 * draw frames over the page around them, and At reads it backwards to meet the deepest window
 * first. Each call walks the tree and sizes the views again, so FrameTree itself keeps no state.
 */
#include "FrameTree.h"

#include "FrameLayout.h"

#include <algorithm>

namespace layer::browser {

namespace {
// Frames are shown this deep at most, and never larger than this each way.
constexpr int kDeepestFrame = 4;
// Also bounds the pixel buffer that Paint allocates for a frame; the root is not limited by it.
constexpr int kLargestSide = 4096;
}  // namespace

void FrameTree::Place(Window* window, const Rect& place, const Rect& clip, int depth,
                      std::vector<PlacedWindow>& out) {
  Document* document = window->GetDocument();
  if (document == nullptr || place.width <= 0 || place.height <= 0 || clip.width <= 0 || clip.height <= 0) return;
  Page& page = document->GetPage();
  // Sized before FrameLayout runs, because inline frames take their places from the page's layout.
  document->View().Resize(page, place.width, place.height);
  out.push_back({window, place, clip});
  if (depth >= kDeepestFrame) return;
  const std::vector<FramePlace> frames =
      FrameLayout::Places(page, place.width, place.height, document->View().ScrollY());
  for (Window* frame : window->Frames()) {
    const auto found = std::find_if(frames.begin(), frames.end(),
                                    [frame](const FramePlace& at) { return at.element == frame->Element(); });
    if (found == frames.end()) continue;
    const Rect inner{place.x + found->place.x, place.y + found->place.y, std::min(found->place.width, kLargestSide),
                     std::min(found->place.height, kLargestSide)};
    Place(frame, inner, clip.Intersect(inner), depth + 1, out);
  }
}

std::vector<PlacedWindow> FrameTree::Placed(Window* root, const Rect& view) {
  std::vector<PlacedWindow> out;
  Place(root, view, view, 0, out);
  return out;
}

PlacedWindow FrameTree::At(Window* root, const Rect& view, int x, int y) {
  const std::vector<PlacedWindow> placed = Placed(root, view);
  for (auto at = placed.rbegin(); at != placed.rend(); ++at)
    if (at->clip.Contains(x, y)) return *at;
  return {root, view, view};
}

void FrameTree::Paint(Window* root, Canvas& canvas, const Rect& view) {
  for (const PlacedWindow& shown : Placed(root, view)) {
    const Rect& place = shown.place;
    std::vector<uint32_t> pixels(static_cast<size_t>(place.width) * place.height);
    Canvas own{pixels.data(), place.width, place.height};
    Document* document = shown.window->GetDocument();
    document->View().Paint(document->GetPage(), own);
    // A clip lies within its place, so the source offsets below are not negative: with place.y at
    // 50, canvas row 60 is row 10 of the window's own pixels.
    const Rect area = shown.clip.Intersect({0, 0, canvas.width, canvas.height});
    for (int y = area.y; y < area.Bottom(); ++y)
      std::copy_n(&pixels[static_cast<size_t>(y - place.y) * place.width + (area.x - place.x)], area.width,
                  &canvas.pixels[static_cast<size_t>(y) * canvas.width + area.x]);
  }
}

Window* FrameTree::Find(Window* root, const std::u16string& name) {
  // Depth first: a frame's name is compared before those below it, and the root's own name is not
  // compared.
  for (Window* frame : root->Frames()) {
    if (frame->Name() == name) return frame;
    if (Window* inner = Find(frame, name)) return inner;
  }
  return nullptr;
}

}  // namespace layer::browser
