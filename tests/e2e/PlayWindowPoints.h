// Where the play windows that the sessions click into stand on the 800 x 600
// screen (as the UI manager creates them) and their controls' points, from
// each window's top left corner: shared by the Xvfb session and its headless
// twin, which finds the windows' places in the client's window tree.
#pragma once

namespace e2e::play {

struct Offset {
  int x, y;
};

// A framed window: 8-pixel borders and a 23-pixel caption over its client area.
constexpr int kBorder = 8, kCaptionBottom = 31;

// The inventory: the bag's cells (38 pixels, seven to a row, two rows shown)
// under the equipment (248 high) and the item pages' tabs (24 high), from
// 80 + 8 of the client area; its scroll bar's arrows at the right.
constexpr int kInventoryX = 392, kInventoryY = 126, kInventoryW = 408, kInventoryH = 400;
constexpr int kBagColumns = 7, kBagRowsShown = 2, kBagCell = 38;
constexpr Offset BagCell(int column, int row) {
  return {kBorder + 80 + 8 + 19 + kBagCell * column, kCaptionBottom + 248 + 24 + 8 + 19 + kBagCell * row};
}
constexpr Offset kBagUp{384, 320}, kBagDown{384, 381};

// The shop: the page's list rows (41 high, each with its icon at the left),
// the basket's execute button, the sell tab and the close box.
constexpr int kShopX = 64, kShopY = 64, kShopW = 432, kShopH = 342;
constexpr int kShopRowTop = 81, kShopRowHeight = 41;
constexpr Offset ShopRowIcon(int row) { return {36, kShopRowTop + kShopRowHeight * row + 19}; }
constexpr Offset kShopExecute{258, 313}, kShopSellTab{81, 41}, kShopClose{419, 12};

// The bank: its deposit and close buttons; the keypad it opens (on the
// screen): 1, 0 and OK.
constexpr int kBankX = 16, kBankY = 16, kBankW = 236, kBankH = 380;
constexpr Offset kBankDeposit{47, 353}, kBankClose{189, 353};
// The bank's items: 38-pixel cells from 7, 13 of the client area.
constexpr Offset BankCell(int column, int row) {
  return {kBorder + 7 + 19 + kBagCell * column, kCaptionBottom + 13 + 19 + kBagCell * row};
}
constexpr Offset kKeypadOne{118, 188}, kKeypadZero{118, 212}, kKeypadOk{134, 238};

}  // namespace e2e::play
