// The sample town's banker and pedlar on a real display (XvfbPlay.h), each
// checked as a townsman is (Tab, then a left click on its body). 銀行員 one
// point east and three north of the crossing opens the bank with the
// inventory (e2e-bank); its deposit button and the keypad (e2e-bank-keypad)
// put 100 in (97 on the wire, the bank's money up: e2e-bank-deposit); the
// bank's ore dragged onto the bag comes out through the keypad and the
// membership card dragged into the bank goes in (84 each: e2e-bank-withdraw,
// -item-in); its close button leaves (225). 行商人 three points east and north brings its
// menu (e2e-trade-menu), whose trade command (200 of kind 4) opens the trade
// with the pedlar's ore offered (e2e-trade); the own confirmation (256) is
// matched by the pedlar's (e2e-trade-confirmed), and the acceptance (256
// again) ends the trade, its window gone (e2e-trade-done), with no failed
// send in the log.
#include "XvfbPlay.h"

#include "../PlayWindowPoints.h"
#include "ClientProcess.h"
#include "loopback/ShopAnswers.h"
#include "loopback/TradeAnswers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

namespace {

using namespace e2e;

// The bank's place on the 800 x 600 play screen (the UI manager's), its
// deposit and close buttons, the bank money's box; the keypad it opens at
// (100, 100).
constexpr Box kBank = XvfbPlay::Place(play::kBankX, play::kBankY, play::kBankW, play::kBankH);
constexpr Box kBankMoney{78, 301, 198, 321};
constexpr play::Offset kDeposit{play::kBankX + play::kBankDeposit.x, play::kBankY + play::kBankDeposit.y},
    kCloseBank{play::kBankX + play::kBankClose.x, play::kBankY + play::kBankClose.y};
constexpr Box kKeypad = XvfbPlay::Place(100, 100, 124, 168);
// The bank's first cell (the ore it keeps), a point in its empty rows, and
// a cell of the bag's second row.
constexpr play::Offset kBankFirst{play::kBankX + play::BankCell(0, 0).x, play::kBankY + play::BankCell(0, 0).y},
    kBankEmpty{play::kBankX + play::BankCell(2, 4).x, play::kBankY + play::BankCell(2, 4).y},
    kBagSecondRow{play::kInventoryX + play::BagCell(2, 1).x, play::kInventoryY + play::BagCell(2, 1).y};
// The pedlar's menu, beside it (from the point south-west of it); the trade window.
constexpr Box kMenu{448, 220, 560, 270};
constexpr Box kInventory{400, 160, 790, 520};
constexpr Box kTrade = XvfbPlay::Place(108, 123, 256, 300);
// The first cell of the pedlar's half, and the ore icon's dark outline
// (an empty cell is plain grey).
constexpr Box kPedlarFirstCell{265, 177, 303, 215};
constexpr Box kNames{132, 154, 348, 172};
bool OreOutline(uint32_t c) {
  return ((c >> 16) & 255) < 0x50 && ((c >> 8) & 255) < 0x50 && (c & 255) < 0x50;
}

}  // namespace

namespace e2e {

void XvfbPlay::PlayTrade() {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  // The banker stands beside the pedlar; both are checked from the point
  // south of them.
  ASSERT_NO_FATAL_FAILURE(WalkTo(2, -2));
  ASSERT_NO_FATAL_FAILURE(CheckTargeted("銀行員", loopback::ShopAnswers::kBankerId, 1, -3, FramedIn(kBank)));
  KeepFrame("bank");
  // The keypad takes 100, which goes into the bank.
  ASSERT_NO_FATAL_FAILURE(
      PressAt("the deposit button", kDeposit.x, kDeposit.y, ChangedFrom(m_Last, kKeypad, 5000)));
  // The entry's caret blinks: each key is held a second, long enough for a loaded client.
  for (const auto& [what, key] : {std::pair{"1", play::kKeypadOne}, {"0", play::kKeypadZero}, {"0", play::kKeypadZero}}) {
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(PressAt(what, key.x, key.y, [&](const Frame&) {
      return std::chrono::steady_clock::now() - pressed > std::chrono::milliseconds(1500);
    }));
  }
  KeepFrame("bank-keypad");
  const Evidence moneyIn = ChangedFrom(m_Last, kBankMoney, 20);
  ASSERT_NO_FATAL_FAILURE(PressAt("the keypad's OK", play::kKeypadOk.x, play::kKeypadOk.y, ServersGot("game 97 ")));
  ASSERT_TRUE(Await("the bank's money up", moneyIn, 20));
  KeepFrame("bank-deposit");
  // The ore the bank keeps, dragged onto the bag: the keypad offers all ten,
  // its OK takes them out (84).
  ASSERT_NO_FATAL_FAILURE(DragTo("the bank's ore onto the bag", kBankFirst.x, kBankFirst.y, kBagSecondRow.x,
                                 kBagSecondRow.y, ChangedFrom(m_Last, kKeypad, 5000)));
  ASSERT_NO_FATAL_FAILURE(
      PressAt("the keypad's OK for the ore", play::kKeypadOk.x, play::kKeypadOk.y, ServersGotAgain("game 84 ")));
  KeepFrame("bank-withdraw");
  // The membership card, dragged from the bag into the bank, goes in (84 again).
  ASSERT_NO_FATAL_FAILURE(DragFromBag("the membership card into the bank", icons::kCard, 0, kBankEmpty.x,
                                      kBankEmpty.y, ServersGotAgain("game 84 ")));
  KeepFrame("bank-item-in");
  ASSERT_NO_FATAL_FAILURE(
      PressAt("the bank's close button", kCloseBank.x, kCloseBank.y, ServersGot("game 225 ")));
  // The inventory the bank brought stands over the pedlar.
  ASSERT_NO_FATAL_FAILURE(
      PressAt("the inventory's close box", 787, 138, ChangedFrom(m_Last, kInventory, 20000)));
  // The pedlar's menu opens beside it; its first command is the trade.
  ASSERT_NO_FATAL_FAILURE(
      CheckTargeted("行商人", loopback::TradeAnswers::kPedlarId, 3, -3, ChangedFrom(m_Last, kMenu, 300)));
  KeepFrame("trade-menu");
  const Evidence trade = FramedIn(kTrade);
  const Evidence offered = [&](const Frame& f) {
    return trade(f) && Count(f, kPedlarFirstCell, OreOutline) > 40;
  };
  ASSERT_NO_FATAL_FAILURE(PressAt("the trade command", kMenu.left + 30, kMenu.top + 10, offered));
  ASSERT_TRUE(Await("the trade asked for", ServersGot("kind=4 extra="), 10));
  KeepFrame("trade");
  // Confirmed, both names turn red.
  const Evidence redNames = [](const Frame& f) {
    return Count(f, kNames, [](uint32_t c) { return Near(c, 0xFF0000, 60); }) > 40;
  };
  ASSERT_NO_FATAL_FAILURE(PressAt("the own confirmation", 174, 368, [&](const Frame& f) {
    return ServersCount("game 256 ") == 1 && redNames(f);
  }));
  KeepFrame("trade-confirmed");
  ASSERT_NO_FATAL_FAILURE(
      PressAt("accept", 180, 402, [&](const Frame&) { return ServersCount("game 256 ") == 2; }));
  ASSERT_TRUE(Await("the trade window gone", Gone(kTrade), 20));
  KeepFrame("trade-done");
  EXPECT_EQ(ClientLog().find(u"SendMessge"), std::u16string::npos);
}

}  // namespace e2e
