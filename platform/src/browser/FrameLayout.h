// Where the frames of a page lie in its view: the frames of a frame set
// share the view by the sizes of its "rows" and "cols" (pixels, percentages
// and '*' shares, nested sets inside their cell); an inline frame lies
// where the page's layout put its box, moved by the scroll.
#pragma once

#include "Canvas.h"
#include "Page.h"

#include <set>
#include <string>
#include <vector>

namespace layer::browser {

struct FramePlace {
  size_t element;  // the FRAME or IFRAME element
  Rect place;      // in the view
};

class FrameLayout {
 public:
  // The page's frames in document order, placed in a view of the size.
  static std::vector<FramePlace> Places(const Page& page, int width, int height, int scrollY);
  // The sizes a "rows" or "cols" list gives over a length (an empty list: one part).
  static std::vector<int> Split(const std::string& sizes, int length);

 private:
  FrameLayout(const Page& page, std::vector<FramePlace>& out) : m_page(page), m_out(out) {}
  void PlaceSet(size_t frameSet, const Rect& area);

  const Page& m_page;
  std::vector<FramePlace>& m_out;
  std::set<size_t> m_inner;  // frame sets inside another
};

}  // namespace layer::browser
