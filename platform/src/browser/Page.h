// A parsed HTML page as the document interfaces see it: its elements in
// document order with their tags, attributes and text, and the form values
// the game and the user change. Text is UTF-8. Pages run no scripts and
// load nothing from outside the machine: style sheets outside the page are
// not read; images come from local files.
#pragma once

#include "Canvas.h"
#include "TextMetrics.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace layer::browser {

class Page {
 public:
  // Any text gives a page: the parser repairs what is malformed. Images are
  // found from the page's address.
  static std::unique_ptr<Page> Parse(const std::string& html, const TextMetrics& metrics,
                                     const std::u16string& location = {});
  ~Page();

  size_t Count() const;
  // Upper case, as the document reports it ("INPUT").
  std::string Tag(size_t element) const;
  // The attribute (name without case) as set or as written; a text area's
  // "value" is its text, an option's its text when it has none written.
  std::optional<std::string> Attribute(size_t element, const std::string& name) const;
  void SetAttribute(size_t element, const std::string& name, std::optional<std::string> value);
  // An input's "type" in lower case ("text" when it has none).
  std::string InputType(size_t element) const;
  // The text inside the element.
  std::string Text(size_t element) const;
  void SetText(size_t element, const std::string& text);
  // The options of a select, in order.
  std::vector<size_t> Options(size_t select) const;
  // The select an option belongs to, or Count().
  size_t SelectOf(size_t option) const;
  // The elements directly inside the element, in order.
  std::vector<size_t> Children(size_t element) const;
  // Makes the option the chosen one of its select (the others are no longer chosen).
  void Choose(size_t option);
  // Lays the page out at a width in pixels (again only when the width changes).
  void Layout(int width);
  // The laid-out page's height in pixels.
  int Height() const;
  // Where a shown element's content lies in the laid-out page.
  std::optional<Rect> Box(size_t element) const;
  // The element's font size in pixels.
  int FontSize(size_t element) const;
  const TextMetrics& Metrics() const;
  // Paints the laid-out page, scrolled down by scrollY pixels, over the canvas made white.
  void Paint(Canvas& canvas, int scrollY) const;
  // The innermost link or form field at a point of the laid-out page.
  std::optional<size_t> ActiveAt(int x, int y) const;

 private:
  struct Impl;
  explicit Page(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace layer::browser
