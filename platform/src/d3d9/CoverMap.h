// Which pixels of a target the opaque rectangles of a queued scene cover:
// each pixel holds the number of the last such draw over it (0: none), and
// each tile of 16 x 8 pixels bounds its pixels' numbers from below and from
// above, so that most questions about a draw's box are answered a tile at a
// time, and a tile that a rectangle covered whole is not claimed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layer::d3d9 {

class CoverMap {
 public:
  static constexpr int kTileWidth = 16, kTileHeight = 8;

  // Sized for a target of width x height, every pixel uncovered.
  void Reset(int width, int height);
  // Gives the pixels of rows top..bottom - 1, columns left..right - 1 that
  // hold 0 the number `number`: called for the opaque rectangles from the
  // last to the first (falling numbers), each pixel ends with the last one's
  // number over it.
  void Claim(const int rect[4], uint16_t number);
  // Every pixel uncovered again (only the rows claimed are touched).
  void Clear();

  // Over the columns left..right - 1 of rows top..bottom - 1: whether a
  // later draw than `index` covers some pixel, and whether some pixel is
  // left uncovered (the scan stops once both are known).
  void BoxCover(const int box[4], uint16_t index, bool* covered, bool* visible) const;
  // The first column from x on, before end, of row y that a later draw than
  // `index` covers (covered) or that none does (!covered); end if none.
  int NextCover(int y, int x, int end, uint16_t index, bool covered) const;
  bool Covered(int x, int y, uint16_t index) const {
    return owner_[static_cast<size_t>(y) * width_ + x] > index;
  }

 private:
  int TileOf(int x, int y) const { return (y / kTileHeight) * tilesX_ + x / kTileWidth; }
  void ClaimTilePart(int x0, int x1, int y0, int y1, uint16_t number);
  // Over the columns x0..x1 - 1 (inside one tile) of rows y0..y1 - 1: the
  // same answers as BoxCover, added to what is known.
  void TilePartCover(int x0, int x1, int y0, int y1, uint16_t index, bool* covered, bool* visible) const;

  int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
  // Sixteen values more after the last row: a tile's run is read sixteen at a time.
  std::vector<uint16_t> owner_;
  // Every pixel of a tile holds at least low_ (nonzero: the tile is claimed
  // whole) and at most high_.
  std::vector<uint16_t> low_, high_;
  int top_ = 0, bottom_ = 0;  // the rows claimed since the last Clear
};

}  // namespace layer::d3d9
