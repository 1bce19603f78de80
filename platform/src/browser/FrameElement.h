// An inline frame's element: its "width" and "height" attributes size its
// box, as an image's do (a style sheet or its own style still wins).
#pragma once

#include <litehtml.h>

namespace layer::browser {

class FrameElement final : public litehtml::html_tag {
 public:
  explicit FrameElement(const std::shared_ptr<litehtml::document>& document) : html_tag(document) {}
  void parse_attributes() override;
};

}  // namespace layer::browser
