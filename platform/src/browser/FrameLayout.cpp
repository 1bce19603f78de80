/*
 * Finds the frames' rectangles in one pass over the page's elements. Places hands an outermost
 * frame set the whole view; PlaceSet divides that area with Split, gives the cells to its children
 * row by row and calls itself for nested sets. A parent comes before its children in document
 * order, so m_inner already holds a nested set when the pass reaches it, and the set is not placed
 * twice.
 */
#include "FrameLayout.h"

#include <algorithm>
#include <cstdlib>

namespace layer::browser {

namespace {

// A frame set cuts its area into at most this many parts each way.
constexpr size_t kMostParts = 64;

struct Part {
  enum Kind { Pixels, Percent, Share } kind = Share;
  int value = 1;
};

// Reads "100,*,2*" as 100 pixels, one share and two shares. For a bare "*" atoi gives 0, which the
// clamp raises to 1.
std::vector<Part> Parts(const std::string& sizes) {
  std::vector<Part> parts;
  size_t start = 0;
  // Runs at least once, even for an empty list, so the result has at least one part.
  while (start <= sizes.size() && parts.size() < kMostParts) {
    const size_t comma = std::min(sizes.find(',', start), sizes.size());
    const std::string item = sizes.substr(start, comma - start);
    Part part;
    const int number = std::atoi(item.c_str());
    if (item.find('*') != std::string::npos) {
      part = {Part::Share, std::clamp(number, 1, 1000)};
    } else if (item.find('%') != std::string::npos) {
      part = {Part::Percent, std::clamp(number, 0, 100)};
    } else {
      part = {Part::Pixels, std::clamp(number, 0, 1 << 16)};
    }
    parts.push_back(part);
    start = comma + 1;
  }
  return parts;
}

}  // namespace

std::vector<int> FrameLayout::Split(const std::string& sizes, int length) {
  const std::vector<Part> parts = sizes.empty() ? std::vector<Part>{Part{}} : Parts(sizes);
  std::vector<int> out(parts.size(), 0);
  int fixed = 0, shares = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].kind == Part::Pixels) out[i] = parts[i].value;
    if (parts[i].kind == Part::Percent) out[i] = length * parts[i].value / 100;
    if (parts[i].kind == Part::Share) shares += parts[i].value;
    fixed += out[i];
  }
  // The '*' parts share what is left; without any, the last part takes it up or gives it back.
  const int left = length - fixed;
  int given = 0;
  for (size_t i = 0; i < parts.size() && shares > 0; ++i)
    if (parts[i].kind == Part::Share) given += out[i] = std::max(left, 0) * parts[i].value / shares;
  // Division rounds down: for "100,*,2*" over 401 the shares get 100 and 200 of the 301 left, and
  // the last one takes the odd pixel.
  if (shares > 0 && given < std::max(left, 0)) {
    for (size_t i = parts.size(); i-- > 0;)
      if (parts[i].kind == Part::Share) {
        out[i] += std::max(left, 0) - given;
        break;
      }
  }
  // "100,100" gives 100 and 200 over a length of 300, and 100 and 50 over 150.
  if (shares == 0) out.back() = std::max(out.back() + left, 0);
  return out;
}

std::vector<FramePlace> FrameLayout::Places(const Page& page, int width, int height, int scrollY) {
  std::vector<FramePlace> out;
  FrameLayout layout(page, out);
  for (size_t element = 0; element < page.Count(); ++element) {
    const std::string tag = page.Tag(element);
    if (tag == "FRAMESET" && !layout.m_inner.contains(element)) {
      layout.PlaceSet(element, {0, 0, width, height});
    } else if (tag == "IFRAME") {
      if (const std::optional<Rect> box = page.Box(element))
        out.push_back({element, {box->x, box->y - scrollY, box->width, box->height}});
    }
  }
  // An inline frame lying between a set's frames is added after them, so document order is
  // restored here.
  std::sort(out.begin(), out.end(), [](const FramePlace& a, const FramePlace& b) { return a.element < b.element; });
  return out;
}

void FrameLayout::PlaceSet(size_t frameSet, const Rect& area) {
  const std::vector<int> heights = Split(m_page.Attribute(frameSet, "rows").value_or(""), area.height);
  const std::vector<int> widths = Split(m_page.Attribute(frameSet, "cols").value_or(""), area.width);
  size_t cell = 0;
  for (size_t child : m_page.Children(frameSet)) {
    const std::string tag = m_page.Tag(child);
    if (tag == "FRAMESET") m_inner.insert(child);  // placed here or nowhere
    // Other tags use up no cell, and frames beyond the grid get no place.
    if ((tag != "FRAME" && tag != "FRAMESET") || cell >= heights.size() * widths.size()) continue;
    // With two columns, cell 3 is row 1, column 1.
    const size_t row = cell / widths.size(), column = cell % widths.size();
    int x = area.x, y = area.y;
    for (size_t i = 0; i < column; ++i) x += widths[i];
    for (size_t i = 0; i < row; ++i) y += heights[i];
    const Rect place{x, y, widths[column], heights[row]};
    if (tag == "FRAME") {
      m_out.push_back({child, place});
    } else {
      PlaceSet(child, place);
    }
    ++cell;
  }
}

}  // namespace layer::browser
