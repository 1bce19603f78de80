// The static text on the software device: lines broken at line feeds and at
// the client width (inside words), aligned by ex-style, one line cut with
// "...", centred vertically; where each line lands comes from the 16-pixel
// full-width cells of the test font, and nothing else is drawn.
#include "UiSceneFixture.h"

#include "UiTextureSet.h"

#include <CGWStaticText.h>

namespace {

constexpr uint32_t kText = 0xFF00FF00;
constexpr RECT kClient{100, 100, 300, 200};  // 200 wide: twelve full-width characters fit

// A line expected at (x, y) with n full-width characters.
struct Line {
  LONG x, y;
  int n;
};

class StaticText : public uitest::UiSceneFixture {
 protected:
  CGWStaticText* Label(const char16_t* text, uint32_t exStyle) {
    m_Labels.push_back(std::make_unique<CGWStaticText>());
    CGWStaticText* label = m_Labels.back().get();
    EXPECT_TRUE(label->Create(&Ui(), text, kClient.left, kClient.top, kClient.right - kClient.left,
                              kClient.bottom - kClient.top, GWS_VISIBLE, exStyle, nullptr, nullptr, 0, 0, 0));
    label->SetTextColor(kText);
    return label;
  }
  std::vector<std::unique_ptr<CGWStaticText>> m_Labels;
};

TEST_F(StaticText, LinesBreakAtLineFeedsAndAtTheWidthAndAlignByExStyle) {
  struct Case {
    const char* name;
    const char16_t* text;
    uint32_t exStyle;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"an empty line between two", u"あ\n\nい", 0, {{192, 100, 1}, {192, 132, 1}}},
      {"a word broken at the width", u"あいうえおかきくけこさしすせそ", GWS_EX_ST_LEFT, {{100, 100, 12}, {100, 116, 3}}},
      {"right-aligned across CR LF", u"あい\r\nう", GWS_EX_ST_RIGHT, {{268, 100, 2}, {284, 116, 1}}},
      {"right wins over left", u"あ", GWS_EX_ST_RIGHT | GWS_EX_ST_LEFT, {{284, 100, 1}}},
      {"first line centred vertically", u"あい", GWS_EX_ST_LEFT | GWS_EX_ST_VCENTER, {{100, 142, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGWStaticText* label = Label(c.text, c.exStyle);
    FramePicture expected(kBackground);
    for (const Line& l : c.lines) expected.Ignore({l.x, l.y, l.x + l.n * kGlyph, l.y + kGlyph});
    const std::vector<uint32_t> frame = DrawUi();
    expected.Expect(frame);
    for (const Line& l : c.lines) ExpectText(frame, expected, {l.x, l.y, l.x + l.n * kGlyph, l.y + kGlyph}, kText, l.n);
    label->DestroyWindow();
  }
}

TEST_F(StaticText, OneLineIsCutWithDotsAndLaterLinesAreNotDrawn) {
  Label(u"あいうえおかきくけこさしすせそ\nたち", GWS_EX_ST_LEFT | GWS_EX_ST_ONELINE);
  // 200 less the three half-width dots (24) leaves eleven characters, then the dots.
  const RECT kept{100, 100, 100 + 11 * kGlyph, 100 + kGlyph};
  const RECT dots{kept.right, 100, kept.right + 3 * kGlyph / 2, 100 + kGlyph};
  FramePicture expected(kBackground);
  expected.Ignore(kept);
  expected.Ignore(dots);
  const std::vector<uint32_t> frame = DrawUi();
  expected.Expect(frame);
  ExpectText(frame, expected, kept, kText, 11);
  EXPECT_GE(FramePicture::Count(frame, dots, kText), 3);
  EXPECT_EQ(FramePicture::Count(frame, dots, kText) + FramePicture::Count(frame, dots, kBackground),
            (dots.right - dots.left) * (dots.bottom - dots.top));
}

TEST_F(StaticText, BackgroundOnlyWithAlphaPlateForcesWhiteAndTheMouseGoesThrough) {
  CGWStaticText* label = Label(u"", 0);
  EXPECT_TRUE(label->GetStyle() & GWS_MOUSETRANSPARENT);
  EXPECT_EQ(label->GetControlType(), 15);
  FramePicture(kBackground).Expect(DrawUi());  // default colour 0x007F7F7F: no fill
  label->m_dwBackColor = 0xFF336699;
  FramePicture filled(kBackground);
  filled.Paint(kClient, 0xFF336699);
  filled.Expect(DrawUi());
  label->DestroyWindow();

  CGWStaticText* plate = Label(u"", GWS_EX_ST_PLATE);
  EXPECT_EQ(plate->GetTextColor(), 0xFFFFFFFFu);
  plate->SetTextAndColor(u"あ", 0xFF123456);
  EXPECT_EQ(plate->GetTextColor(), 0xFFFFFFFFu);
  plate->m_dwBackColor = 0xFF336699;  // a plate draws no colour
  const std::vector<uint32_t> frame = DrawUi();
  // The caps 8 wide at the ends, the middle between (seams are left out: the pieces touch in the texture).
  EXPECT_EQ(frame[150 * 800 + 103] & 0xFFFFFF, zorvtest::UiImageColour(91) & 0xFFFFFF);
  EXPECT_EQ(frame[150 * 800 + 150] & 0xFFFFFF, zorvtest::UiImageColour(92) & 0xFFFFFF);
  EXPECT_EQ(frame[150 * 800 + 296] & 0xFFFFFF, zorvtest::UiImageColour(93) & 0xFFFFFF);
  EXPECT_GT(FramePicture::Count(frame, {192, 100, 208, 116}, 0xFFFFFFFF), 12);
}

}  // namespace
