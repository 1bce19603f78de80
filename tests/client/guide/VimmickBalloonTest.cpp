// The guide balloon's layout worked out from the layout tables with the cell
// font (16 high): sizes of the layouts, the item groups, the page indicator,
// the reveal of its texts and the select menu's hover and click.
#include "CGWButtonCtrl.h"
#include "CGWVMBFPageWnd.h"
#include "CGWVMBFSelectMenu.h"
#include "GuideFixture.h"

#include <Bas_GNStr.h>

namespace {

using guidetest::GuideFixture;

class VimmickBalloon : public GuideFixture {
 protected:
  SIZE Size() {
    RECT rc;
    Balloon().GetWindowRect(&rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
  }
  RECT In(const CGWBase* wnd) {
    RECT rc = wnd->WindowRect();
    const RECT& b = Balloon().ClientRectScreen();
    return {rc.left - b.left, rc.top - b.top, rc.right - b.left, rc.bottom - b.top};
  }
};

TEST_F(VimmickBalloon, TheMenuLayoutStacksTextBlankAndChoices) {
  m_pFrame->ShowPage(1, 1000, 0);  // the built-in menu: LAYOUT_4, a text and three choices
  const SIZE size = Size();
  EXPECT_EQ(size.cx, 160);
  // The text's 14 full-width characters wrap at 128 (two lines, 32); of the choices "ユーザーサポート"
  // (8 x 16 = 128) wraps too: 24 + 48 + 24. 16 + 32 + BLANK16 + 96 + 16.
  EXPECT_EQ(size.cy, 16 + 32 + 16 + 96 + 16);
  const RECT menu = In(Balloon().GetMenu());
  EXPECT_EQ(menu.left, 16);
  EXPECT_EQ(menu.top, 64);
  EXPECT_EQ(menu.right - menu.left, 128);
  EXPECT_EQ(menu.bottom - menu.top, 96);
}

TEST_F(VimmickBalloon, ItemGroupsAndBlanks) {
  Page(40, {{u"PAGE", u"", u"3", u"9"},
            {u"LAYOUT", u"FREE", u"PAGE", u"TEXT", u"TEXT3", u"BLANK8", u"BLANK8", u"BTN_OK", u"BTN_NEXT", u"PAGE"},
            {u"TEXT", u"0", u"x"}});
  m_pFrame->ShowPage(1, 40, 0);
  EXPECT_EQ(Balloon().GetLayoutItems(), (std::vector<int32_t>{0, 3, 23, 23, 18}));
  const SIZE size = Size();
  EXPECT_EQ(size.cx, 320);  // no window width: 320
  EXPECT_EQ(size.cy, 16 + 16 + 8 + 8 + 24 + 16);
  EXPECT_EQ(Balloon().GetPageWnd()->GetPageText(), u"3/9");
  EXPECT_EQ(In(Balloon().GetPageWnd()).left, 320 / 2 - 30);
  const RECT button = In(Balloon().GetButton(0));
  EXPECT_EQ(button.left, 320 - 110);
  EXPECT_EQ(button.top, 16 + 16 + 16);
  EXPECT_EQ(button.right - button.left, 78);
}

TEST_F(VimmickBalloon, PresetLayoutsAndWindowWidths) {
  struct Case {
    const char16_t* kind;
    const char16_t* width;
    std::vector<int32_t> items;
    LONG w, h;
  } cases[] = {
      {u"LAYOUT_1", u"300", {0, 1, 22, 2, 23, 9, 23, 21}, 300, 16 + 16 + 4 + 144 + 8 + 96 + 8 + 24 + 16},
      {u"LAYOUT_2", u"0", {0, 1, 22, 2, 23, 9, 23, 20}, 320, 16 + 16 + 4 + 144 + 8 + 96 + 8 + 24 + 16},
      // The menu without choices is 0 high (each page begins with a reset).
      {u"DEBUG", u"0", {5, 14, 23, 19}, 320, 16 + 32 + 0 + 8 + 24 + 16},
      {u"CHECKONLY", u"300", {}, 0, 0},
  };
  for (const Case& c : cases) {
    Page(41, {{u"PAGE", u"", u"1", u"1"}, {u"LAYOUT", c.kind}, {u"WINDOW_W", c.width}});
    m_pFrame->ShowPage(1, 41, 0);
    EXPECT_EQ(Balloon().GetLayoutItems(), c.items) << qvk::NToString(c.kind);
    if (c.w == 0) continue;
    EXPECT_EQ(Size().cx, c.w) << qvk::NToString(c.kind);
    EXPECT_EQ(Size().cy, c.h) << qvk::NToString(c.kind);
  }
}

TEST_F(VimmickBalloon, TextsRevealAPieceEveryOtherFrame) {
  Page(42, {{u"PAGE", u"", u"1", u"1"}, {u"LAYOUT", u"FREE", u"TEXT2"}, {u"TEXT", u"0", u"abcd"}});
  m_pFrame->ShowPage(1, 42, 0);
  CVimmickTextManager* text = Balloon().GetTextManager(0);
  EXPECT_EQ(text->GetRevealed(), 0);
  Frames(1);  // the balloon turns the reveal on, then the text steps
  EXPECT_EQ(text->GetRevealed(), 1);
  Frames(4);
  EXPECT_EQ(text->GetRevealed(), 3);
  Frames(10);
  EXPECT_EQ(text->GetRevealed(), 4);
}

TEST_F(VimmickBalloon, TheSelectMenuFollowsTheCursorAndTellsItsChoice) {
  m_pFrame->ShowPage(1, 1000, 0);
  CGWVMBFSelectMenu* menu = Balloon().GetMenu();
  const RECT& c = menu->ClientRectScreen();
  menu->OnMouseMove(0, c.left + 5, c.top + 30);
  EXPECT_EQ(menu->GetHovered(), 1);
  menu->OnMouseMove(0, c.left + 5, c.top + 99);
  EXPECT_EQ(menu->GetHovered(), -1) << c.top << " " << c.bottom;
  menu->OnMouseMove(0, c.left + 5, c.top + 80);
  EXPECT_EQ(menu->GetHovered(), 2);
  menu->OnButtonDown(1, 0, c.left + 5, c.top + 80);  // the third choice: "とくにない" closes the page
  EXPECT_EQ(m_pFrame->GetPageState(), 0);
}

TEST(VimmickSelectCover, PulsesOnceASecond) {
  EXPECT_EQ(CGWVMBFSelectMenu::CoverColor(0), 0x008000FFu);
  EXPECT_EQ(CGWVMBFSelectMenu::CoverColor(500), 0x808000FFu);  // sin 90 degrees
  EXPECT_EQ(CGWVMBFSelectMenu::CoverColor(250), 0x5A8000FFu);  // int(sin 45 degrees x 128) = 90
}

}  // namespace
