// A parsed HTML page as the document interfaces see it: its elements in
// document order with their tags, attributes and text, and the form values
// the game and the user change. Text is UTF-8. Pages run no scripts and
// load nothing: style sheets and images outside the page are not fetched.
#pragma once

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
  // Any text gives a page: the parser repairs what is malformed.
  static std::unique_ptr<Page> Parse(const std::string& html, const TextMetrics& metrics);
  ~Page();

  size_t Count() const;
  // Upper case, as the document reports it ("INPUT").
  std::string Tag(size_t element) const;
  // The attribute (name without case) as set or as written; a text area's
  // "value" is its text, an option's its text when it has none written.
  std::optional<std::string> Attribute(size_t element, const std::string& name) const;
  void SetAttribute(size_t element, const std::string& name, std::optional<std::string> value);
  // The text inside the element.
  std::string Text(size_t element) const;
  void SetText(size_t element, const std::string& text);
  // The options of a select, in order.
  std::vector<size_t> Options(size_t select) const;
  // The select an option belongs to, or Count().
  size_t SelectOf(size_t option) const;
  // Lays the page out at a width in pixels.
  void Layout(int width);
  // Paints the laid-out page, scrolled down by scrollY pixels, over a white
  // canvas of width x height pixels (X8R8G8B8 rows).
  void Paint(uint32_t* pixels, int width, int height, int scrollY) const;
  // The innermost link or form field at a point of the laid-out page.
  std::optional<size_t> ActiveAt(int x, int y) const;

 private:
  struct Impl;
  explicit Page(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace layer::browser
