#include "CoverMap.h"

#include "RasterStores.h"

#include <algorithm>

namespace layer::d3d9 {
namespace {

// Lanes 0..n - 1 of sixteen 16-bit lanes.
LAYER_AVX2 inline __m256i FirstLanes(int n) {
  return _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(n)),
                            _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

LAYER_AVX2 void ClaimRunsAvx2(uint16_t* row, int width, int n, int rows, uint16_t number) {
  const __m256i value = _mm256_set1_epi16(static_cast<short>(number));
  const __m256i inside = FirstLanes(n);
  for (int y = 0; y < rows; ++y, row += width) {
    auto* at = reinterpret_cast<__m256i*>(row);
    const __m256i v = _mm256_loadu_si256(at);
    const __m256i take = _mm256_and_si256(inside, _mm256_cmpeq_epi16(v, _mm256_setzero_si256()));
    _mm256_storeu_si256(at, _mm256_blendv_epi8(v, value, take));
  }
}

// Whether some of the first n lanes of `rows` rows lie above index, and
// whether some do not.
LAYER_AVX2 void RunsCoverAvx2(const uint16_t* row, int width, int n, int rows, uint16_t index, bool* covered,
                              bool* visible) {
  const __m256i inside = FirstLanes(n);
  __m256i low = _mm256_set1_epi16(-1), high = _mm256_setzero_si256();
  for (int y = 0; y < rows; ++y, row += width) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    low = _mm256_min_epu16(low, _mm256_or_si256(v, _mm256_andnot_si256(inside, _mm256_set1_epi16(-1))));
    high = _mm256_max_epu16(high, _mm256_and_si256(v, inside));
  }
  // covered: high >= index + 1 somewhere; visible: low < index + 1 somewhere.
  const __m256i above = _mm256_set1_epi16(static_cast<short>(index + 1));
  *covered = *covered || _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_max_epu16(high, above), high)) != 0;
  *visible = *visible || _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_max_epu16(low, above), low)) != -1;
}

// Lanes of the sixteen owners from `owners` on that lie above index (all
// ones) or not (zero).
LAYER_AVX2 inline __m256i AboveLanes(const uint16_t* owners, __m256i above) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(owners));
  return _mm256_cmpeq_epi16(_mm256_max_epu16(v, above), v);
}

// The first column from x on, before end, whose owner lies above index
// (covered) or not (!covered): long runs are passed over thirty-two at a
// time, then sixteen at a time (the last sixteen masked: the map holds
// sixteen values more after its last row); end if none.
LAYER_AVX2 int NextCoverAvx2(const uint16_t* row, int x, int end, uint16_t index, bool covered) {
  const __m256i above = _mm256_set1_epi16(static_cast<short>(index + 1));
  const __m256i ones = _mm256_set1_epi32(-1);
  for (; end - x >= 32; x += 32) {
    const __m256i first = AboveLanes(row + x, above), second = AboveLanes(row + x + 16, above);
    if (covered ? !_mm256_testz_si256(_mm256_or_si256(first, second), ones)
                : !_mm256_testc_si256(_mm256_and_si256(first, second), ones))
      break;
  }
  const uint32_t flip = covered ? 0 : ~0u;
  for (; x < end; x += 16) {
    // Two bits a column: set where the owner is above index.
    uint32_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(AboveLanes(row + x, above))) ^ flip;
    if (end - x < 16) bits &= (1u << (2 * (end - x))) - 1;
    if (bits != 0) return x + __builtin_ctz(bits) / 2;
  }
  return end;
}

}  // namespace

void CoverMap::Reset(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  tilesX_ = (width + kTileWidth - 1) / kTileWidth;
  tilesY_ = (height + kTileHeight - 1) / kTileHeight;
  owner_.assign(static_cast<size_t>(width) * height + kTileWidth, 0);
  low_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
  high_.assign(low_.size(), 0);
  top_ = height;
  bottom_ = 0;
}

void CoverMap::ClaimTilePart(int x0, int x1, int y0, int y1, uint16_t number) {
  uint16_t* row = owner_.data() + static_cast<size_t>(y0) * width_ + x0;
  if (Avx2Steps()) return ClaimRunsAvx2(row, width_, x1 - x0, y1 - y0, number);
  for (int y = y0; y < y1; ++y, row += width_)
    for (int k = 0; k < x1 - x0; ++k)
      if (row[k] == 0) row[k] = number;
}

void CoverMap::Claim(const int rect[4], uint16_t number) {
  if (rect[0] >= rect[2] || rect[1] >= rect[3]) return;
  top_ = std::min(top_, rect[1]);
  bottom_ = std::max(bottom_, rect[3]);
  for (int y0 = rect[1]; y0 < rect[3];) {
    const int tileTop = y0 / kTileHeight * kTileHeight;
    const int y1 = std::min(rect[3], tileTop + kTileHeight);
    const bool allRows = y0 == tileTop && y1 == std::min(height_, tileTop + kTileHeight);
    for (int x0 = rect[0]; x0 < rect[2];) {
      const int tileLeft = x0 / kTileWidth * kTileWidth;
      const int x1 = std::min(rect[2], tileLeft + kTileWidth);
      const int t = TileOf(x0, y0);
      // A tile claimed whole has no pixel left for a lower number.
      if (low_[t] == 0) {
        high_[t] = std::max(high_[t], number);
        ClaimTilePart(x0, x1, y0, y1, number);
        if (allRows && x0 == tileLeft && x1 == std::min(width_, tileLeft + kTileWidth)) low_[t] = number;
      }
      x0 = x1;
    }
    y0 = y1;
  }
}

void CoverMap::Clear() {
  if (top_ >= bottom_) return;
  std::fill(owner_.begin() + static_cast<ptrdiff_t>(top_) * width_,
            owner_.begin() + static_cast<ptrdiff_t>(bottom_) * width_, uint16_t{0});
  const ptrdiff_t first = static_cast<ptrdiff_t>(top_ / kTileHeight) * tilesX_;
  const ptrdiff_t last = static_cast<ptrdiff_t>((bottom_ - 1) / kTileHeight + 1) * tilesX_;
  std::fill(low_.begin() + first, low_.begin() + last, uint16_t{0});
  std::fill(high_.begin() + first, high_.begin() + last, uint16_t{0});
  top_ = height_;
  bottom_ = 0;
}

void CoverMap::TilePartCover(int x0, int x1, int y0, int y1, uint16_t index, bool* covered, bool* visible) const {
  const uint16_t* row = owner_.data() + static_cast<size_t>(y0) * width_ + x0;
  if (Avx2Steps()) return RunsCoverAvx2(row, width_, x1 - x0, y1 - y0, index, covered, visible);
  for (int y = y0; y < y1; ++y, row += width_) {
    for (int k = 0; k < x1 - x0; ++k) {
      *covered = *covered || row[k] > index;
      *visible = *visible || row[k] <= index;
    }
  }
}

void CoverMap::BoxCover(const int box[4], uint16_t index, bool* covered, bool* visible) const {
  *covered = *visible = false;
  if (box[0] >= box[2] || box[1] >= box[3]) return;
  for (int y0 = box[1]; y0 < box[3];) {
    const int y1 = std::min(box[3], y0 / kTileHeight * kTileHeight + kTileHeight);
    for (int x0 = box[0]; x0 < box[2];) {
      const int x1 = std::min(box[2], x0 / kTileWidth * kTileWidth + kTileWidth);
      const int t = TileOf(x0, y0);
      if (high_[t] <= index) {
        *visible = true;
      } else if (low_[t] > index) {
        *covered = true;
      } else {
        TilePartCover(x0, x1, y0, y1, index, covered, visible);
      }
      if (*covered && *visible) return;
      x0 = x1;
    }
    y0 = y1;
  }
}

// A row's runs change within tiles more often than not, so the row is
// scanned as it is.
int CoverMap::NextCover(int y, int x, int end, uint16_t index, bool covered) const {
  const uint16_t* row = owner_.data() + static_cast<size_t>(y) * width_;
  if (Avx2Steps()) return NextCoverAvx2(row, x, end, index, covered);
  for (; x < end; ++x)
    if ((row[x] > index) == covered) return x;
  return end;
}

}  // namespace layer::d3d9
