/*
 * Adds the element's size attributes to its style as CSS lengths before the base class parses its
 * own attributes: "300" becomes "300px", while "50%" passes unchanged.
 */
#include "FrameElement.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace layer::browser {

void FrameElement::parse_attributes() {
  for (const char* name : {"width", "height"}) {
    const char* value = get_attr(name);
    if (value == nullptr || *value == 0) continue;
    std::string length = value;
    // a bare number is pixels
    if (std::all_of(length.begin(), length.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
      length += "px";
    m_style.add_property(name, length.c_str(), nullptr, false, this);
  }
  html_tag::parse_attributes();
}

}  // namespace layer::browser
