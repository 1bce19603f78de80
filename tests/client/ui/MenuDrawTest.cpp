// The popup menu's picture: the frame of pieces around the list reaching 4
// pixels above and below it, separators as two lines, item texts black or
// grey, the check mark and submenu arrow images, the highlight fill.
#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "UiSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The popup's images are pointed at painted test pieces 144 and on, in this order.
constexpr uint32_t kPopupImages[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 20001, 20002};

uint32_t PieceOf(uint32_t id) {
  const auto* it = std::find(std::begin(kPopupImages), std::end(kPopupImages), id);
  return 144 + uint32_t(it - std::begin(kPopupImages));
}
uint32_t Colour(uint32_t id) {
  return zorvtest::UiImageColour(PieceOf(id));
}

// One full-width glyph per text: the list is 16 + 38 wide.
// Items at (100, 100): あ {100..118}  separator {118..127}  い disabled {127..145}
//                      う checked, grey unless highlighted {145..163}  え submenu {163..181}
constexpr RECT kList{100, 100, 154, 181};
constexpr LONG kTops[] = {100, 118, 127, 145, 163};

class MenuDraw : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    CGWMenu menu, sub;
    ASSERT_TRUE(menu.Create(&Ui()) && sub.Create(&Ui()));
    sub.AppendItem(0, 9, u"か", 0, 0, nullptr);
    menu.AppendItem(0, 1, u"あ", 0, 0, nullptr);
    menu.AppendItem(GWMF_SEPARATOR, 0, nullptr, 0, 0, nullptr);
    menu.AppendItem(GWMF_DISABLED, 2, u"い", 0, 0, nullptr);
    menu.AppendItem(GWMF_CHECKED | GWMF_GREYED, 3, u"う", 0, 0, nullptr);
    menu.AppendItem(GWMF_SUBMENU, 4, u"え", 0, 0, sub.GetItemList());
    m_popup = Ui().CreateContextPopup();
    ASSERT_NE(m_popup, nullptr);
    for (uint32_t id : kPopupImages) {
      const uint32_t piece = PieceOf(id);
      const LONG x = LONG(piece % 16) * 24 + 4, y = LONG(piece / 16) * 24 + 4;
      const RECT src{x, y, x + 16, y + 16};
      m_popup->GetImageSrc()->AddImage(id, "UI\\image\\test_pieces.tga", &src, 1.0f, 0xFFFFFFFF, 0, false);
    }
    m_popup->GetImageSrc()->LoadAll();
    FinishLoads();
    ASSERT_TRUE(Ui().TrackPopupMenu(m_popup, &menu, 0, 100, 100, 0, nullptr));
    ASSERT_EQ(m_popup->GetItemList()->m_rc.right, kList.right);
    ASSERT_EQ(m_popup->GetItemList()->m_rc.bottom, kList.bottom);
  }
  CGWMenuItem* Item(uint32_t pos) { return m_popup->GetItemList()->ItemAt(pos); }
  static RECT TextBox(LONG top, int shift) {
    return {kList.left + 18 + shift, top + 2 + shift, kList.left + 18 + shift + kGlyph,
            top + 2 + shift + kGlyph};
  }
  // The frame, the separator and the images; the texts left out.
  static FramePicture Picture() {
    FramePicture p(kBackground);
    const LONG l = kList.left, r = kList.right, t = kList.top - 4, b = kList.bottom + 4;
    const struct {
      RECT rc;
      uint32_t id;
    } pieces[] = {
        {{l, t, l + 8, t + 8}, 7},          {{l + 8, t, r - 8, t + 8}, 8},
        {{r - 8, t, r, t + 8}, 9},          {{l, t + 8, l + 8, b - 8}, 10},
        {{r - 8, t + 8, r, b - 8}, 11},     {{l, b - 8, l + 8, b}, 12},
        {{l + 8, b - 8, r - 8, b}, 13},     {{r - 8, b - 8, r, b}, 14},
        {{l + 8, t + 8, r - 8, b - 8}, 16}, {{l + 6, 149, l + 14, 157}, 20002},
        {{r - 15, 167, r - 7, 175}, 20001},
    };
    for (const auto& piece : pieces) p.Paint(piece.rc, Colour(piece.id));
    p.Paint({l + 8, 122, r - 8, 123}, 0xFF808080);
    p.Paint({l + 8, 123, r - 8, 124}, 0xFFFFFFFF);
    for (LONG top : kTops) p.Ignore({l + 18, top + 2, l + 18 + kGlyph + 2, top + 2 + kGlyph + 2});
    return p;
  }
  static void ExpectBlend(const std::vector<uint32_t>& frame, LONG x, LONG y, uint32_t below) {
    const uint32_t got = frame[size_t(y) * 800 + size_t(x)];
    for (int shift : {0, 8, 16}) {
      const int src = (0x785050FF >> shift) & 0xFF, dst = (below >> shift) & 0xFF;
      const int want = (src * 0x78 + dst * (255 - 0x78)) / 255;
      EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - want), 2)
          << x << "," << y << std::hex << " got " << got;
    }
  }

  CGWPopupMenu* m_popup = nullptr;
};

TEST_F(MenuDraw, FrameSeparatorImagesAndTextColours) {
  const std::vector<uint32_t> frame = DrawUi();
  const FramePicture picture = Picture();
  picture.Expect(frame);
  ExpectText(frame, picture, TextBox(kTops[0], 0), 0xFF000000, 1);
  ExpectText(frame, picture, TextBox(kTops[2], 1), 0xFF808080, 1);  // disabled: one pixel down and right
  ExpectText(frame, picture, TextBox(kTops[3], 0), 0xFF808080, 1);
  ExpectText(frame, picture, TextBox(kTops[4], 0), 0xFF000000, 1);
}

TEST_F(MenuDraw, HighlightedItemsGetTheFillAndTheirOwnTextColours) {
  Item(2)->m_dwFlags |= GWMF_HIGHLIGHT;
  Item(3)->m_dwFlags |= GWMF_HIGHLIGHT;
  const std::vector<uint32_t> frame = DrawUi();
  FramePicture picture = Picture();
  for (LONG top : {kTops[2], kTops[3]}) {
    const LONG y = top + 1;
    EXPECT_EQ(frame[size_t(y) * 800 + 101] & 0xFFFFFF, Colour(10) & 0xFFFFFF);
    ExpectBlend(frame, 102, y, Colour(10));
    ExpectBlend(frame, 110, y, Colour(16));
    ExpectBlend(frame, 151, y, Colour(11));
    EXPECT_EQ(frame[size_t(y) * 800 + 152] & 0xFFFFFF, Colour(11) & 0xFFFFFF);
    picture.Ignore({kList.left + 2, top, kList.right - 2, top + 18});
  }
  picture.Expect(frame);
  // Highlighted, the grey-unless-highlighted text is black.
  EXPECT_GT(FramePicture::Count(frame, TextBox(kTops[3], 0), 0xFF000000), 12);
  EXPECT_EQ(FramePicture::Count(frame, TextBox(kTops[3], 0), 0xFF808080), 0);
  // The disabled text in grey over its white copy one pixel further down and right.
  EXPECT_GT(FramePicture::Count(frame, TextBox(kTops[2], 1), 0xFF808080), 12);
  EXPECT_GT(FramePicture::Count(frame, TextBox(kTops[2], 2), 0xFFFFFFFF), 4);
}

TEST_F(MenuDraw, NothingWithoutAMenu) {
  Ui().ClosePopupMenu();
  m_popup->ShowWindow(GW_SW_NORMAL);
  FramePicture(kBackground).Expect(DrawUi());
}

}  // namespace
