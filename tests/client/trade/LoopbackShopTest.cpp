// The loopback game server's shop, bank and trade partner: requests laid
// out by hand, the answers' records pinned byte by byte.
#include <gtest/gtest.h>

#include "loopback/CraftAnswers.h"
#include "loopback/GrowthCreatorVisit.h"
#include "loopback/ItemAnswers.h"
#include "loopback/ShopAnswers.h"
#include "loopback/SkitTeller.h"
#include "loopback/TradeAnswers.h"

#include <Net_LeBytes.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using loopback::ShopAnswers;
using loopback::TradeAnswers;
using Bytes = std::vector<uint8_t>;

// The low word is 2 and the high word 1, so in a message the bytes run 2, 0, 0, 0, 1, 0, 0, 0.
constexpr uint64_t kOwn = 0x0000000100000002ull;
constexpr uint32_t kFloor = 7;
// An item's key is four 32-bit words. In the records pinned below it appears as 16 bytes that
// begin 0x03, 0x10.
constexpr uint32_t kHerbsKey[4] = {0x1003, 1, 1, 1};

// Every request starts here: type at 1, whole size at 3, number at 12, zeros elsewhere. The size
// must be at least 16 for the number to fit, and it is stored in 16 bits. The builders below then
// fill in their own fields.
Bytes Request(uint16_t type, size_t size, uint32_t number) {
  Bytes m(size, 0);
  qvk::NPutLE16(&m[1], type);
  qvk::NPutLE16(&m[3], static_cast<uint16_t>(size));
  qvk::NPutLE32(&m[12], number);
  return m;
}

// A check has no request number: the own id fills bytes 12 to 19, over the 0 written there.
Bytes Check(uint64_t checked) {
  Bytes m = Request(198, 48, 0);
  qvk::NPutLE64(&m[12], kOwn);
  qvk::NPutLE64(&m[24], checked);
  return m;
}

// Sixteen bytes from the offset must lie inside the message; nothing here checks that.
void PutKey(Bytes& m, size_t at, const uint32_t (&key)[4]) {
  for (int i = 0; i < 4; ++i) qvk::NPutLE32(&m[at + 4 * i], key[i]);
}

// The records of a message's run from the offset, in order.
std::vector<Bytes> Records(const Bytes& m, size_t at) {
  // A record starts with a 16-bit id and a 16-bit length in 4-byte words, header included: {77, 0,
  // 11, 0} opens one of 44 bytes. The walk ends at an id of 0, at a length of 0 (which would never
  // advance), or at a record that runs past the message. What follows is dropped without an error,
  // so the tests check the number of records as well.
  std::vector<Bytes> out;
  while (at + 4 <= m.size()) {
    const uint16_t id = qvk::NGetLE16(&m[at]);
    const size_t size = 4u * qvk::NGetLE16(&m[at + 2]);
    if (id == 0 || size == 0 || at + size > m.size()) break;
    out.emplace_back(m.begin() + static_cast<std::ptrdiff_t>(at), m.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  return out;
}

// Copies keep their order in the message, which the tests rely on when they index the result.
std::vector<Bytes> WithId(const std::vector<Bytes>& records, uint16_t id) {
  std::vector<Bytes> out;
  for (const Bytes& r : records)
    if (qvk::NGetLE16(r.data()) == id) out.push_back(r);
  return out;
}

// The buy request: n rows of {merchandise index, count}.
Bytes Buy(uint32_t number, std::vector<std::pair<uint32_t, uint32_t>> rows) {
  // The rows start at 40 and take 8 bytes each, so two rows make a message of 56 bytes.
  Bytes m = Request(222, 40 + 8 * rows.size(), number);
  qvk::NPutLE64(&m[16], kOwn);
  qvk::NPutLE32(&m[36], static_cast<uint32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    qvk::NPutLE32(&m[40 + 8 * i], rows[i].first);
    qvk::NPutLE32(&m[44 + 8 * i], rows[i].second);
  }
  return m;
}

// One row of 24 bytes from 40: the key, the place the item lies in, and the count. Places are
// numbers throughout these messages: 2 is what the player carries, 8 the bank and 16 the trade.
Bytes SellHerbs(uint32_t number, uint32_t count) {
  Bytes m = Request(223, 64, number);
  qvk::NPutLE32(&m[36], 1);
  PutKey(m, 40, kHerbsKey);
  qvk::NPutLE32(&m[56], 2);
  qvk::NPutLE32(&m[60], count);
  return m;
}

TEST(LoopbackShop, ACheckOfTheShopkeeperEndsTheCheckAndOpensTheShop) {
  ShopAnswers shop;
  // The switch must be on for any answer. The end of this test turns it off and gets an empty list
  // for the same check.
  shop.m_bAnswer = true;
  const auto answers = shop.OpenFor(Check(ShopAnswers::kShopkeeperId), kFloor);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(qvk::NGetLE16(&answers[0][1]), 199);
  EXPECT_EQ(qvk::NGetLE32(&answers[0][12]), 0u) << "a kind that only ends the check";
  const Bytes& m = answers[1];
  ASSERT_GT(m.size(), 44u);
  EXPECT_EQ(qvk::NGetLE16(&m[1]), 214);
  EXPECT_EQ(qvk::NGetLE16(&m[3]), m.size());
  EXPECT_EQ(qvk::NGetLE64(&m[12]), kOwn);
  EXPECT_EQ(qvk::NGetLE64(&m[24]), ShopAnswers::kShopkeeperId);
  const uint8_t rates[8] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F};  // 1.0f, 1.0f
  EXPECT_EQ(std::memcmp(&m[36], rates, 8), 0);
  const auto records = Records(m, 44);
  // Each ware takes exactly four records, so ware n begins at record 4 x n.
  ASSERT_EQ(records.size(), 4 * shop.m_Merchandise.size());
  // The first ware, the sword: begin, name, values (84 bytes), end.
  EXPECT_EQ(records[0], (Bytes{154, 0, 1, 0}));
  // Six words are 24 bytes: the header, four zero bytes, six UTF-16 characters from byte 8, the
  // two-byte terminator, and two more zeros that fill the last word.
  const Bytes name = {155, 0, 6, 0, 0, 0, 0, 0, 0x66, 0x30, 0x64, 0x30, 0x6E, 0x30, 0x64, 0x30, 0x8B, 0x30, 0x4E, 0x30, 0, 0, 0, 0};
  EXPECT_EQ(records[1], name);  // てつのつるぎ
  const Bytes& values = records[2];
  ASSERT_EQ(values.size(), 84u);
  EXPECT_EQ(qvk::NGetLE16(&values[0]), 157);
  // 21 words of 4 bytes are the 84 bytes checked above.
  EXPECT_EQ(qvk::NGetLE16(&values[2]), 21);
  EXPECT_EQ(qvk::NGetLE32(&values[20]), 60001u);
  EXPECT_EQ(qvk::NGetLE32(&values[56]), 300u) << "buy price";
  EXPECT_EQ(qvk::NGetLE32(&values[60]), 150u) << "sell price";
  EXPECT_EQ(records[3], (Bytes{159, 0, 1, 0}));
  EXPECT_TRUE(shop.OpenFor(Check(TradeAnswers::kPedlarId), kFloor).empty()) << "another character";
  shop.m_bAnswer = false;
  EXPECT_TRUE(shop.OpenFor(Check(ShopAnswers::kShopkeeperId), kFloor).empty()) << "off";
}

TEST(LoopbackShop, BuyingPutsTheItemsInAndTakesTheMoney) {
  ShopAnswers shop;
  shop.m_bAnswer = true;
  loopback::ItemAnswers items;
  uint32_t money = 5000;
  // Taken before the purchase, because the herbs must join a stack while the sword adds an item.
  const size_t carried = items.m_Items.size();
  // Three herbs (index 2, 20 each) onto the carried stack of five, and a sword.
  const auto answers = shop.Answer(Buy(77, {{2, 3}, {0, 1}}), 9, items, money);
  ASSERT_EQ(answers.size(), 1u);
  const Bytes& a = answers[0];
  EXPECT_EQ(qvk::NGetLE16(&a[1]), 103);
  EXPECT_EQ(qvk::NGetLE32(&a[12]), 77u) << "the request's number";
  EXPECT_EQ(qvk::NGetLE16(&a[20]), 0) << "not refused";
  // Three herbs at 20 and one sword at 300 cost 360, which leaves 4640. The caller's variable is
  // changed in place.
  EXPECT_EQ(money, 5000u - 60 - 300);
  const auto records = Records(a, 36);
  // This 77 is the id of a record that puts an item somewhere. It has nothing to do with the
  // request number 77 checked above.
  const auto puts = WithId(records, 77);
  ASSERT_EQ(puts.size(), 2u);
  // Place at 4, index in that place at 8, key at 28. The index is that of the existing stack, so
  // the herbs are not listed as a new item.
  const Bytes herbs = {77, 0, 11, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0x03, 0x10, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(puts[0], herbs) << "the stack at its index 2";
  // The index is 0xFFFFFFFF, or -1, where the herbs have 2.
  const Bytes sword = {77, 0, 11, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0x01, 0x20, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(puts[1], sword) << "a new item at the end";
  const Bytes moneyRecord = {80, 0, 3, 0, 2, 0, 0, 0, 0x20, 0x12, 0, 0};  // 4640
  ASSERT_EQ(WithId(records, 80).size(), 1u);
  EXPECT_EQ(WithId(records, 80)[0], moneyRecord);
  // Find reads the 16 key bytes straight out of the expected record. Five carried and three bought
  // make 8.
  EXPECT_EQ(items.Find(&herbs[28])->m_shCount, 8);
  EXPECT_EQ(items.m_Items.size(), carried + 1) << "only the sword is new";
}

TEST(LoopbackShop, RefusedBuysChangeNothing) {
  ShopAnswers shop;
  shop.m_bAnswer = true;
  loopback::ItemAnswers items;
  // Each case breaks one rule only. Three herbs cost 60, so 59 is one short; the five rows cost
  // just 100 of 5000, so it is their number that is refused.
  struct {
    const char* what;
    Bytes request;
    uint32_t money;
  } cases[] = {
      {"too little money", Buy(5, {{2, 3}}), 59},
      {"no such ware", Buy(5, {{9, 1}}), 5000},
      {"a count of 0", Buy(5, {{2, 0}}), 5000},
      {"five rows", Buy(5, {{2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}}), 5000},
  };
  for (auto& c : cases) {
    // Money is a fresh copy for each case, but the items are shared, so a herb wrongly added by
    // one case would show in the next ones too.
    uint32_t money = c.money;
    const auto answers = shop.Answer(c.request, 1, items, money);
    ASSERT_EQ(answers.size(), 1u) << c.what;
    // A refusal is still an answer: one message 103 with 1 at byte 20, where a request carried out
    // has 0.
    EXPECT_EQ(qvk::NGetLE16(&answers[0][20]), 1) << c.what;
    EXPECT_EQ(money, c.money) << c.what;
    EXPECT_EQ(items.m_Items[2].m_shCount, 5) << c.what;
  }
}

TEST(LoopbackShop, SellingTakesThePiecesAndPaysHalfThePrice) {
  ShopAnswers shop;
  shop.m_bAnswer = true;
  loopback::ItemAnswers items;
  uint32_t money = 100;
  // A herb bought at 20 sells for 10, so two of them raise 100 to 120. Three of the five stay, and
  // the stack is sent again in a record 77.
  auto answers = shop.Answer(SellHerbs(3, 2), 1, items, money);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(money, 120u);
  auto records = Records(answers[0], 36);
  ASSERT_EQ(WithId(records, 77).size(), 1u);
  EXPECT_EQ(items.m_Items[2].m_shCount, 3);
  // The last three go, so the stack is removed by a record 76 instead of being put again. 120 + 30
  // is 150.
  answers = shop.Answer(SellHerbs(4, 3), 1, items, money);
  records = Records(answers[0], 36);
  // Seven words, 28 bytes: the place at 4 and the key at 12. Find below takes the key from here.
  const Bytes removed = {76, 0, 7, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x10, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_EQ(WithId(records, 76).size(), 1u);
  EXPECT_EQ(WithId(records, 76)[0], removed);
  EXPECT_EQ(money, 150u);
  EXPECT_EQ(items.Find(&removed[12]), nullptr);
  answers = shop.Answer(SellHerbs(5, 1), 1, items, money);
  EXPECT_EQ(qvk::NGetLE16(&answers[0][20]), 1) << "no herbs left";
}

TEST(LoopbackShop, LeavingAnswersAndClosesTheWindow) {
  ShopAnswers shop;
  shop.m_bAnswer = true;
  loopback::ItemAnswers items;
  uint32_t money = 0;
  // Each row pairs a leave request with the window message that must follow it and the character
  // named there: 224 brings 216 for the shop, 225 brings 220 for the bank. Neither was opened
  // first, and both are answered all the same.
  for (const auto& [leave, close, keeper] : {std::tuple{224, 216, ShopAnswers::kShopkeeperId},
                                            std::tuple{225, 220, ShopAnswers::kBankerId}}) {
    Bytes request = Request(static_cast<uint16_t>(leave), 36, 12);
    qvk::NPutLE64(&request[16], kOwn);
    const auto answers = shop.Answer(request, 1, items, money);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(qvk::NGetLE16(&answers[0][1]), 103);
    EXPECT_EQ(qvk::NGetLE32(&answers[0][12]), 12u);
    EXPECT_EQ(qvk::NGetLE16(&answers[1][1]), close);
    EXPECT_EQ(qvk::NGetLE64(&answers[1][12]), kOwn);
    EXPECT_EQ(qvk::NGetLE64(&answers[1][24]), keeper);
  }
}

// Amount at 28, source at 32, target at 36. The trade's number at 44 tells a trade's move from the
// bank's and stays 0 for the bank.
Bytes MoneyMove(uint32_t amount, uint32_t from, uint32_t to, uint32_t trade = 0) {
  Bytes m = Request(97, 48, 21);
  qvk::NPutLE32(&m[28], amount);
  qvk::NPutLE32(&m[32], from);
  qvk::NPutLE32(&m[36], to);
  qvk::NPutLE32(&m[40], 0xFFFFFFFF);
  qvk::NPutLE32(&m[44], trade);
  return m;
}

// The same scheme as a money move with an item key in front: key at 28, source at 44, count at 52,
// target at 56, trade number at 80. A count of -1, stored as 0xFFFFFFFF, moves the whole stack.
Bytes ItemMove(const uint32_t (&key)[4], uint32_t from, int32_t count, uint32_t to, uint32_t trade = 0) {
  Bytes m = Request(84, 84, 22);
  PutKey(m, 28, key);
  qvk::NPutLE32(&m[44], from);
  qvk::NPutLE32(&m[48], 0);
  qvk::NPutLE32(&m[52], static_cast<uint32_t>(count));
  qvk::NPutLE32(&m[56], to);
  qvk::NPutLE32(&m[60], 0xFFFFFFFF);
  qvk::NPutLE32(&m[80], trade);
  return m;
}

TEST(LoopbackBank, OpensWithItsMoneyAndItemsAndMovesMoneyWithinTheLimit) {
  ShopAnswers shop;
  shop.m_bAnswer = true;
  const auto open = shop.OpenFor(Check(ShopAnswers::kBankerId), kFloor);
  ASSERT_EQ(open.size(), 2u);
  const Bytes& m = open[1];
  EXPECT_EQ(qvk::NGetLE16(&m[1]), 218);
  EXPECT_EQ(qvk::NGetLE32(&m[36]), 20u) << "slots";
  EXPECT_EQ(qvk::NGetLE32(&m[40]), 1000u) << "bank money";
  const auto records = Records(m, 44);
  ASSERT_EQ(records.size(), 5u) << "head, one item (55 to 57), end";
  EXPECT_EQ(qvk::NGetLE32(&records[1][4]), 8u) << "into the bank";

  loopback::ItemAnswers items;
  uint32_t money = 500;
  // 300 go from the carried money to the bank: 500 becomes 200 and 1000 becomes 1300. One answer
  // holds both new amounts, the source's record first.
  auto answers = shop.Answer(MoneyMove(300, 2, 8), 1, items, money);
  ASSERT_EQ(answers.size(), 1u);
  const auto moneys = WithId(Records(answers[0], 36), 80);
  ASSERT_EQ(moneys.size(), 2u);
  EXPECT_EQ(moneys[0], (Bytes{80, 0, 3, 0, 2, 0, 0, 0, 200, 0, 0, 0}));
  EXPECT_EQ(moneys[1], (Bytes{80, 0, 3, 0, 8, 0, 0, 0, 0x14, 0x05, 0, 0}));  // 1300
  // The bank holds 1300, so 1301 is the smallest amount that must fail.
  answers = shop.Answer(MoneyMove(1301, 8, 2), 1, items, money);
  EXPECT_EQ(qvk::NGetLE16(&answers[0][20]), 1) << "more than the bank holds";
  // The bank is set right at the limit, so even a single coin is refused. The 200 checked below
  // shows that neither refusal took money.
  shop.m_dwBankMoney = ShopAnswers::kMoneyLimit;
  answers = shop.Answer(MoneyMove(1, 2, 8), 1, items, money);
  EXPECT_EQ(qvk::NGetLE16(&answers[0][20]), 1) << "the bank is full";
  EXPECT_EQ(money, 200u);
  // An empty result differs from a refusal: there is no message at all, not a message with 1 at
  // byte 20.
  EXPECT_TRUE(shop.Answer(MoneyMove(1, 2, 16, 3), 1, items, money).empty()) << "a trade's, not the bank's";
}

TEST(LoopbackBank, ItemsMoveWholeOrInPart) {
  ShopAnswers shop;
  shop.m_bAnswer = true;
  loopback::ItemAnswers items;
  const uint32_t oreInBank[4] = {0x1F01, 1, 1, 1};
  // The ore leaves the bank whole, and one record 78 tells of it. A split stack is told by two
  // records 77 instead, as the herbs further down show.
  auto answers = shop.Answer(ItemMove(oreInBank, 8, -1, 2), 1, items, shop.m_dwBankMoney);
  ASSERT_EQ(answers.size(), 1u);
  const auto moves = WithId(Records(answers[0], 36), 78);
  ASSERT_EQ(moves.size(), 1u);
  // Source place at 4, target place at 12, target index -1 at 16, key at 20. Find below takes the
  // key from here.
  const Bytes move = {78, 0, 9, 0, 8, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                      0x01, 0x1F, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(moves[0], move);
  EXPECT_TRUE(shop.m_Banked.empty());
  EXPECT_NE(items.Find(&move[20]), nullptr);
  // Two of the five herbs into the bank: the stack keeps three, the bank gets a new item.
  answers = shop.Answer(ItemMove(kHerbsKey, 2, 2, 8), 1, items, shop.m_dwBankMoney);
  const auto puts = WithId(Records(answers[0], 36), 77);
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(qvk::NGetLE32(&puts[0][4]), 2u);
  EXPECT_EQ(qvk::NGetLE32(&puts[1][4]), 8u);
  EXPECT_EQ(items.m_Items[2].m_shCount, 3);
  // The ore was taken out above, so the two herbs are all the bank holds.
  ASSERT_EQ(shop.m_Banked.size(), 1u);
  EXPECT_EQ(shop.m_Banked[0].m_shCount, 2);
  EXPECT_TRUE(shop.Answer(ItemMove(kHerbsKey, 2, -1, 4), 1, items, shop.m_dwBankMoney).empty())
      << "equipping is the item answers'";
}

// The crafting sample's items are carried as well: the bank takes them.
TEST(LoopbackBank, ACraftedItemGoesIntoTheBankLikeTheOthers) {
  ShopAnswers shop;
  shop.m_bAnswer = true;
  loopback::ItemAnswers items;
  loopback::CraftAnswers craft;
  loopback::CraftAnswers::t_Item flour{};
  flour.m_dwKey = 0x4242;
  flour.m_dwSrcId = 70001;
  flour.m_shCount = 1;
  flour.m_Name = u"小麦粉";
  craft.m_Items = {flour};
  // Only the first word is set on the item; the other three words of its key are 0.
  const uint32_t flourKey[4] = {0x4242, 0, 0, 0};
  EXPECT_EQ(qvk::NGetLE16(&shop.Answer(ItemMove(flourKey, 2, 1, 8), 1, items, shop.m_dwBankMoney)[0][20]), 1)
      << "unknown without the crafted items";
  // The shop works on this object through the pointer and not on a copy: the move below takes the
  // flour out of craft.m_Items itself.
  shop.m_pCrafted = &craft;
  const auto answers = shop.Answer(ItemMove(flourKey, 2, 1, 8), 1, items, shop.m_dwBankMoney);
  ASSERT_EQ(answers.size(), 1u);
  // One piece out of a stack of one is the whole item, so a single record 78 comes back although
  // the count is not -1.
  EXPECT_EQ(WithId(Records(answers[0], 36), 78).size(), 1u);
  // The bank starts with its own item, and the flour goes behind it at index 1.
  ASSERT_EQ(shop.m_Banked.size(), 2u);
  EXPECT_EQ(shop.m_Banked[1].m_Name, u"小麦粉");
  EXPECT_TRUE(craft.m_Items.empty()) << "no longer carried";
}

// The value says what the player does: 0 cancels, 1 accepts, 2 confirms. It also goes into the
// request number, so 30, 31 and 32 tell the three apart.
Bytes Offer(uint32_t trade, uint32_t value) {
  Bytes m = Request(256, 36, 30 + value);
  qvk::NPutLE64(&m[16], kOwn);
  qvk::NPutLE32(&m[24], kFloor);
  qvk::NPutLE32(&m[28], trade);
  qvk::NPutLE32(&m[32], value);
  return m;
}

TEST(LoopbackTrade, ThePedlarTradesOreAndMoneyForTheOffer) {
  TradeAnswers trade;
  trade.m_bAnswer = true;
  loopback::ItemAnswers items;
  uint32_t money = 1000;
  const Bytes menu = trade.MenuFor(Check(TradeAnswers::kPedlarId), kFloor);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(qvk::NGetLE32(&menu[48]), 0x20u) << "the trade command";
  Bytes action = Request(200, 44, 0);
  qvk::NPutLE64(&action[16], kOwn);
  qvk::NPutLE32(&action[24], kFloor);
  qvk::NPutLE64(&action[28], TradeAnswers::kPedlarId);
  qvk::NPutLE32(&action[36], 4);
  // Choosing the command brings three messages in a fixed order: 201 ends the action, 253 carries
  // the new trade's number at 24, and 257 follows. The requests after this must carry that number.
  auto answers = trade.Answer(action, 3, items, money);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(qvk::NGetLE16(&answers[0][1]), 201);
  EXPECT_EQ(qvk::NGetLE32(&answers[0][16]), 0u) << "done";
  const Bytes& ask = answers[1];
  EXPECT_EQ(qvk::NGetLE16(&ask[1]), 253);
  EXPECT_EQ(qvk::NGetLE64(&ask[12]), kOwn);
  EXPECT_EQ(qvk::NGetLE32(&ask[20]), kFloor);
  const uint32_t id = qvk::NGetLE32(&ask[24]);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(qvk::NGetLE64(&ask[28]), TradeAnswers::kPedlarId);
  EXPECT_EQ(qvk::NGetLE16(&ask[36]), u'行');
  EXPECT_EQ(qvk::NGetLE16(&answers[2][1]), 257);

  // Each accepted change to the offer returns two messages, the answer to the request and then the
  // whole contents of the trade.
  answers = trade.Answer(ItemMove(kHerbsKey, 2, 2, 16, id), 1, items, money);
  ASSERT_EQ(answers.size(), 2u);
  answers = trade.Answer(MoneyMove(150, 2, 16, id), 1, items, money);
  ASSERT_EQ(answers.size(), 2u);
  const Bytes& contents = answers[1];
  // The length is written a second time at 12, now in 32 bits.
  EXPECT_EQ(qvk::NGetLE32(&contents[12]), contents.size());
  EXPECT_EQ(qvk::NGetLE32(&contents[16]), id);
  EXPECT_EQ(qvk::NGetLE64(&contents[20]), kOwn);
  EXPECT_EQ(qvk::NGetLE64(&contents[28]), TradeAnswers::kPedlarId);
  // Money offered stands at 40 for the player and at 44 for the pedlar. Bytes 52 and 53 are their
  // confirm marks, and the item records begin at 56.
  EXPECT_EQ(qvk::NGetLE32(&contents[40]), 150u);
  EXPECT_EQ(qvk::NGetLE32(&contents[44]), 100u);
  EXPECT_EQ(contents[52], 0);
  const auto heads = WithId(Records(contents, 56), 54);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(qvk::NGetLE32(&heads[0][4]), 1u);
  EXPECT_EQ(qvk::NGetLE32(&heads[1][4]), 2u);
  const auto offered = WithId(Records(contents, 56), 56);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(qvk::NGetLE16(&offered[0][40]), 2) << "two herbs offered";

  // Confirming has to come first. This early accept is refused but does not end the trade, as the
  // next steps go on with the same number.
  EXPECT_EQ(qvk::NGetLE16(&trade.Answer(Offer(id, 1), 1, items, money)[0][20]), 1) << "accept before confirming";
  answers = trade.Answer(Offer(id, 2), 1, items, money);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1][52], 1);
  EXPECT_EQ(answers[1][53], 1) << "the pedlar confirms too";
  answers = trade.Answer(Offer(id, 1), 1, items, money);
  ASSERT_EQ(answers.size(), 2u);
  // 150 go out and the pedlar's 100 come in, which makes 950. Two of the five herbs are gone as
  // well.
  EXPECT_EQ(money, 1000u - 150 + 100);
  EXPECT_EQ(items.m_Items[2].m_shCount, 3);
  const auto records = Records(answers[0], 36);
  EXPECT_EQ(WithId(records, 77).size(), 2u) << "the herbs' stack and the ore";
  EXPECT_EQ(WithId(records, 80)[0], (Bytes{80, 0, 3, 0, 2, 0, 0, 0, 0xB6, 0x03, 0, 0}));  // 950
  const Bytes& outcome = answers[1];
  EXPECT_EQ(qvk::NGetLE16(&outcome[1]), 255);
  EXPECT_EQ(qvk::NGetLE32(&outcome[12]), outcome.size());
  // State 6 marks a completed trade; a cancelled one ends in state 3, as the next test shows.
  EXPECT_EQ(qvk::NGetLE32(&outcome[32]), 6u);
  const auto handed = Records(outcome, 44);
  ASSERT_EQ(handed.size(), 4u);
  EXPECT_EQ(WithId(handed, 167).size(), 2u);
  // Bytes 4 to 11 are the player's id, low word first, and the last four bytes the 150 paid.
  const Bytes paid = {166, 0, 6, 0, 0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x03, 0x01, 0, 0, 0x30, 0, 0, 0, 150, 0, 0, 0};
  EXPECT_EQ(WithId(handed, 166)[0], paid);
  // The number falls back to 0 when the trade ends, so the old one no longer matches and even a
  // cancel is refused.
  EXPECT_EQ(trade.m_dwTradeId, 0u);
  EXPECT_EQ(qvk::NGetLE16(&trade.Answer(Offer(id, 0), 1, items, money)[0][20]), 1) << "the trade is over";
}

TEST(LoopbackTrade, CancellingEndsTheTradeInStateThree) {
  TradeAnswers trade;
  trade.m_bAnswer = true;
  loopback::ItemAnswers items;
  uint32_t money = 10;
  Bytes action = Request(200, 44, 0);
  qvk::NPutLE64(&action[28], TradeAnswers::kPedlarId);
  qvk::NPutLE32(&action[36], 4);
  // The action leaves out the player's id and the floor, and the trade opens all the same. Its
  // number is read from message 253, the second answer.
  const uint32_t id = qvk::NGetLE32(&trade.Answer(action, 3, items, money)[1][24]);
  // With 10 in hand, 11 is one too many. The refusal leaves the trade open for the cancel below.
  EXPECT_EQ(qvk::NGetLE16(&trade.Answer(MoneyMove(11, 2, 16, id), 1, items, money)[0][20]), 1) << "above the money";
  const auto answers = trade.Answer(Offer(id, 0), 1, items, money);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(qvk::NGetLE32(&answers[1][32]), 3u);
  EXPECT_EQ(money, 10u);
}

// A townsman stands on a point of the route lattice, both coordinates even
// (a cell's middle) or both odd (a corner): any other pair is drawn at the
// point east of it. The cell is record 34's (0x18, 0x1A) in the run at 32.
TEST(LoopbackTown, EveryTownsmanStandsOnALatticePoint) {
  constexpr int16_t kCrossing[2] = {24, 16};
  // These come to bytes 56 and 58 of the message, each holding a signed 16-bit coordinate.
  constexpr size_t kCellX = 32 + 0x18, kCellY = 32 + 0x1A;
  ShopAnswers shop;
  TradeAnswers trade;
  loopback::GrowthCreatorVisit creator;
  loopback::SkitTeller teller;
  shop.m_bAnswer = trade.m_bAnswer = creator.m_bAnswer = teller.m_bAnswer = true;
  const std::vector<std::tuple<const char*, std::function<std::vector<Bytes>()>>> towns = {
      {"shop", [&] { return shop.Appear(kFloor, kCrossing); }},
      {"trade", [&] { return trade.Appear(kFloor, kCrossing); }},
      {"creator", [&] { return creator.Appear(kFloor, kCrossing); }},
      {"teller", [&] { return teller.Appear(kFloor, kCrossing); }}};
  for (const auto& [what, appear] : towns) {
    for (const Bytes& m : appear()) {
      // Both bytes of y must lie inside the message before either coordinate is read.
      ASSERT_GT(m.size(), kCellY + 1) << what;
      const auto x = static_cast<int16_t>(qvk::NGetLE16(&m[kCellX]));
      const auto y = static_cast<int16_t>(qvk::NGetLE16(&m[kCellY]));
      // Two even or two odd numbers have an even sum: 24,16 gives 40 and passes, while 25,16 gives
      // 41 and fails. The test for 0 also holds for negative sums.
      EXPECT_EQ((x + y) % 2, 0) << what << " at " << x << "," << y;
    }
  }
}

}  // namespace
