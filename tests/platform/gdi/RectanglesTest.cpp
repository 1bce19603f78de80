// Filled and framed rectangles on a DIB section: which pixels each call
// touches and with which colour, from the brush and edge rules.
#include <win32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kSide = 8;
constexpr uint32_t kBlank = 0x123456;

// A memory context on an 8x8 32-bit top-down DIB section filled with kBlank.
class Pixels {
 public:
  Pixels() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_old = SelectObject(m_dc, m_bitmap);
    for (int i = 0; i < kSide * kSide; ++i) m_bits[i] = kBlank;
  }
  ~Pixels() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  // The pixel as 0xRRGGBB.
  uint32_t At(int x, int y) const { return m_bits[y * kSide + x] & 0xFFFFFF; }
  // Rows of one letter a pixel, from a legend of colours.
  std::vector<std::string> Picture(const std::vector<std::pair<char, uint32_t>>& legend) const {
    std::vector<std::string> rows;
    for (int y = 0; y < kSide; ++y) {
      std::string row;
      for (int x = 0; x < kSide; ++x) {
        char letter = '?';
        for (const auto& [name, colour] : legend) {
          if (colour == At(x, y)) letter = name;
        }
        row += letter;
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  uint32_t* m_bits = nullptr;
};

// A COLORREF (0x00BBGGRR) as the DIB's 0xRRGGBB.
uint32_t Rgb(COLORREF colour) {
  return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}

TEST(Rectangles, FillRectPaintsTheBrushColourInsideTheRectangleAndTheBitmap) {
  struct Case {
    const char* name;
    HBRUSH brush;
    uint32_t colour;
  };
  const Case cases[] = {
      {"stock black", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0x000000},
      {"stock light grey", static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), 0xC0C0C0},
      {"system brush", GetSysColorBrush(COLOR_HIGHLIGHT), Rgb(GetSysColor(COLOR_HIGHLIGHT))},
      {"colour index plus one", reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), 0xFFFFFF},
  };
  for (const Case& c : cases) {
    Pixels pixels;
    const RECT rect{5, 6, 20, 20};  // reaches past the bitmap's right and bottom
    EXPECT_TRUE(FillRect(pixels.dc(), &rect, c.brush)) << c.name;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const bool inside = x >= 5 && y >= 6;
        EXPECT_EQ(pixels.At(x, y), inside ? c.colour : kBlank) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(Rectangles, BrushesThatPaintNothingAndContextsWithoutPixelsFail) {
  Pixels pixels;
  const RECT all{0, 0, kSide, kSide};
  EXPECT_FALSE(FillRect(pixels.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  EXPECT_FALSE(FillRect(pixels.dc(), &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(0x7777))));
  EXPECT_FALSE(FillRect(pixels.dc(), nullptr, GetSysColorBrush(COLOR_WINDOW)));
  EXPECT_EQ(pixels.At(3, 3), kBlank);
  HDC screen = GetDC(nullptr);
  EXPECT_FALSE(FillRect(screen, &all, GetSysColorBrush(COLOR_WINDOW)));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  EXPECT_EQ(GetSysColor(-1), 0u);
}

TEST(Rectangles, FrameRectDrawsOnePixelInsideTheRectangle) {
  Pixels pixels;
  const RECT rect{1, 1, 6, 5};
  EXPECT_TRUE(FrameRect(pixels.dc(), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  const std::vector<std::string> expected = {
      "........",  //
      ".#####..",  //
      ".#...#..",  //
      ".#...#..",  //
      ".#####..",  //
      "........",  //
      "........",  //
      "........",
  };
  EXPECT_EQ(pixels.Picture({{'.', kBlank}, {'#', 0xFFFFFF}}), expected);
}

// A raised edge: the outer line light above and left, darkest below and
// right; the inner line white above and left, shadow below and right. The
// bottom and right lines are drawn last, so they own the corners they share.
TEST(Rectangles, EdgesDrawTheirTwoLinesAndAdjustTheRectangle) {
  Pixels pixels;
  RECT rect{0, 0, 6, 6};
  EXPECT_TRUE(DrawEdge(pixels.dc(), &rect, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(rect.top, 2);
  EXPECT_EQ(rect.right, 4);
  EXPECT_EQ(rect.bottom, 4);
  const std::vector<std::string> expected = {
      "LLLLLD..",  //
      "LWWWSD..",  //
      "LW..SD..",  //
      "LW..SD..",  //
      "LSSSSD..",  //
      "DDDDDD..",  //
      "........",  //
      "........",
  };
  EXPECT_EQ(pixels.Picture({{'.', kBlank},
                            {'L', Rgb(GetSysColor(COLOR_3DLIGHT))},
                            {'D', Rgb(GetSysColor(COLOR_3DDKSHADOW))},
                            {'W', Rgb(GetSysColor(COLOR_BTNHIGHLIGHT))},
                            {'S', Rgb(GetSysColor(COLOR_BTNSHADOW))}}),
            expected);
}

TEST(Rectangles, ASunkenEdgeOnTheTopSideAloneLeavesTheRectangleWithoutAdjust) {
  Pixels pixels;
  RECT rect{0, 0, 4, 4};
  EXPECT_TRUE(DrawEdge(pixels.dc(), &rect, EDGE_SUNKEN, BF_TOP));
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(pixels.At(2, 0), Rgb(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(pixels.At(2, 1), Rgb(GetSysColor(COLOR_3DDKSHADOW)));
  EXPECT_EQ(pixels.At(2, 2), kBlank);
  EXPECT_EQ(pixels.At(0, 3), kBlank);
}

// The frame's pixels whose x + y is even are inverted.
TEST(Rectangles, AFocusRectangleInvertsEveryOtherFramePixelAndTwiceIsGone) {
  Pixels pixels;
  const RECT rect{0, 0, 5, 4};
  EXPECT_TRUE(DrawFocusRect(pixels.dc(), &rect));
  const std::vector<std::string> expected = {
      "#.#.#...",  //
      "........",  //
      "#...#...",  //
      ".#.#....",  //
      "........",  //
      "........",  //
      "........",  //
      "........",
  };
  EXPECT_EQ(pixels.Picture({{'.', kBlank}, {'#', 0xFFFFFF ^ kBlank}}), expected);
  EXPECT_TRUE(DrawFocusRect(pixels.dc(), &rect));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) EXPECT_EQ(pixels.At(x, y), kBlank);
  }
}

}  // namespace
