/*
 * Answers litehtml's questions while a page is laid out and carries out its drawing calls while it
 * is painted. A font handle here is nothing but a pixel size, so measuring and drawing text need
 * no font table. The hdc is a pointer to a Canvas, cast back wherever something is drawn. Pictures
 * are looked up in the image store by their source, both for their size and for painting.
 */
#include "PageContainer.h"

#include "Canvas.h"
#include "FrameElement.h"

#include <algorithm>

namespace layer::browser {

namespace {
// The view reported to litehtml is constant: it does not follow the width a page is laid out at.
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;
}  // namespace

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style,
                                              unsigned int, litehtml::font_metrics* fm) {
  const FontMetrics metrics = m_metrics.Metrics(size);
  if (fm != nullptr) {
    fm->height = metrics.height;
    fm->ascent = metrics.ascent;
    fm->descent = metrics.descent;
    fm->x_height = metrics.xHeight;
    // With this false litehtml skips the draw call for runs of white space; their width still
    // counts.
    fm->draw_spaces = false;
  }
  // The font is its pixel size; 0 would read as no font.
  return static_cast<litehtml::uint_ptr>(std::max(size, 1));
}

// A handle is a plain number, so there is nothing to free.
void PageContainer::delete_font(litehtml::uint_ptr) {}

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
  return m_metrics.Width(text != nullptr ? text : "", static_cast<int>(font));
}

namespace {

void Fill(litehtml::uint_ptr hdc, const litehtml::position& box, const litehtml::web_color& color) {
  reinterpret_cast<Canvas*>(hdc)->Fill(box.x, box.y, box.width, box.height, color.red, color.green,
                                       color.blue, color.alpha);
}

}  // namespace

void PageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos) {
  if (text == nullptr) return;
  m_metrics.Draw(*reinterpret_cast<Canvas*>(hdc), pos.x, pos.y, text, static_cast<int>(font), color.red,
                 color.green, color.blue);
}

namespace {

// The first place of a tile along one axis: the image's place, moved back
// by whole tiles to the start of the area when it repeats that way.
int FirstTile(int place, int areaStart, int tile, bool repeats) {
  // Without repeating, the place stands even when it lies outside the area; clipping cuts what
  // sticks out. The tile size divides below, so it must be above zero.
  if (!repeats) return place;
  // Steps forward without passing the start: place -5, area start 100, tile 30 gives -5 + 90 = 85,
  // the tile that covers 100.
  if (place <= areaStart) return place + (areaStart - place) / tile * tile;
  // Rounds the step back up so that no gap is left: place 95, area start 10, tile 30 goes back
  // three tiles to 5.
  return place - (place - areaStart + tile - 1) / tile * tile;
}

}  // namespace

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  // The colour goes down first, since the picture is painted over it.
  Fill(hdc, bg.clip_box, bg.color);
  const d3dx9::Picture* picture = m_images.Find(bg.image);
  if (picture == nullptr) return;
  // A size litehtml worked out wins; otherwise the picture's own pixels count, for each axis by
  // itself.
  const int tileWidth = bg.image_size.width > 0 ? bg.image_size.width : static_cast<int>(picture->width);
  const int tileHeight = bg.image_size.height > 0 ? bg.image_size.height : static_cast<int>(picture->height);
  // Only the tiles over the visible part of the box are drawn.
  const Canvas& target = *reinterpret_cast<Canvas*>(hdc);
  // Cutting to the canvas as well bounds the loops below by the pixels there are, even for a tiny
  // tile in a very tall box.
  const Rect area = Rect{bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height}
                        .Intersect(target.clip)
                        .Intersect({0, 0, target.width, target.height});
  const bool acrossX = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_x;
  const bool acrossY = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_y;
  Canvas canvas = target.Clipped(area);
  // With an area from 0 to 100, a tile of 30 and a position of -10, tiles start at -10, 20, 50 and
  // 80.
  for (int y = FirstTile(bg.position_y, area.y, tileHeight, acrossY); y < area.Bottom(); y += tileHeight) {
    for (int x = FirstTile(bg.position_x, area.x, tileWidth, acrossX); x < area.Right(); x += tileWidth) {
      canvas.Draw(picture->argb.data(), static_cast<int>(picture->width), static_cast<int>(picture->height),
                  {x, y, tileWidth, tileHeight});
      if (!acrossX) break;
    }
    if (!acrossY) break;
  }
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& box, bool) {
  // A border in a visible style, dashed and dotted ones included, is filled as a solid strip.
  const auto edge = [hdc](const litehtml::border& border, int x, int y, int w, int h) {
    if (border.width > 0 && border.style != litehtml::border_style_none &&
        border.style != litehtml::border_style_hidden)
      Fill(hdc, litehtml::position(x, y, w, h), border.color);
  };
  // The side strips run the full height and come last, so they cover the corners they share with
  // top and bottom.
  edge(borders.top, box.x, box.y, box.width, borders.top.width);
  edge(borders.bottom, box.x, box.bottom() - borders.bottom.width, box.width, borders.bottom.width);
  edge(borders.left, box.x, box.y, borders.left.width, box.height);
  edge(borders.right, box.right() - borders.right.width, box.y, borders.right.width, box.height);
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  // The marker's box is filled whole, whatever its shape.
  Fill(hdc, marker.pos, marker.color);
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) {
  if (src != nullptr) m_images.Find(src);
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) {
  // A picture that is not found measures 0 by 0.
  const d3dx9::Picture* picture = src != nullptr ? m_images.Find(src) : nullptr;
  sz.width = picture != nullptr ? static_cast<int>(picture->width) : 0;
  sz.height = picture != nullptr ? static_cast<int>(picture->height) : 0;
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  // Works byte by byte on ASCII letters alone. The bytes of longer UTF-8 characters lie outside
  // these ranges, so Japanese text stays whole.
  if (tt == litehtml::text_transform_uppercase)
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
  if (tt == litehtml::text_transform_lowercase)
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
}

std::shared_ptr<litehtml::element> PageContainer::create_element(
    const litehtml::tchar_t* tag, const litehtml::string_map&, const std::shared_ptr<litehtml::document>& document) {
  // The comparison ignores case and gives 0 on a match; null makes litehtml build its own element.
  if (tag == nullptr || litehtml::t_strcasecmp(tag, "iframe") != 0) return nullptr;
  return std::make_shared<FrameElement>(document);
}

void PageContainer::get_client_rect(litehtml::position& client) const {
  client = litehtml::position(0, 0, kViewWidth, kViewHeight);
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  // View and device sizes are the same, so media queries on either get one answer.
  media.width = media.device_width = kViewWidth;
  media.height = media.device_height = kViewHeight;
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  // Agrees with pt_to_px, which also counts 96 pixels to the inch: 12 points are 16 pixels.
  media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  // litehtml matches :lang() selectors against these.
  language = "ja";
  culture = "JP";
}

}  // namespace layer::browser
