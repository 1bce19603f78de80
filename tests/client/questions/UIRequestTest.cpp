// The UI request sender: every request laid out field by field, the one
// request link that refuses a second request, the answers that free it,
// and the result lines of the UI command answer.
#include "CUIRequestCl.h"

#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CUICommandManagerCl.h"
#include "NetRequestLink.h"
#include "QuestionFixture.h"

#include <functional>

namespace {

using namespace questiontest;

// Installed as the own target in SetUp, so a request that falls back on the current target can be
// told from one that was given kOther.
constexpr uint64_t kTarget = 0x5555666677778888ull;
// All eight bytes differ, so a wrong byte order or a swapped half changes the value read back.
constexpr uint64_t kOther = 0x0102030405060708ull;
// The four words differ from one another and from those of kKeyB, so swapped words or swapped keys
// show up as wrong values.
const t_UIItemKey kKeyA{{0x11111111, 0x22222222, 0x33333333, 0x44444444}};
const t_UIItemKey kKeyB{{0xA1, 0xB2, 0xC3, 0xD4}};

// Each text is its own message number, so a line read back through Lines() tells which message was
// put out.
std::vector<zorvtest::Sms2Message> ResultTexts() {
  return {{1502, u"1502"}, {1536, u"1536"}, {1552, u"1552"}, {1542, u"1542"}, {5101, u"5101"}};
}

// A field of a request as the tables give it: offset, width in bytes, value.
struct t_Field {
  // Counted from the start of the whole message, header included; a numbered request has its
  // number at 12.
  size_t at;
  int width;
  // Compared as an unsigned 64-bit value, so a -1 sent in a 4-byte field is listed as 0xFFFFFFFF.
  uint64_t value;
};

class UIRequestTest : public QuestionFixture {
 protected:
  UIRequestTest() : QuestionFixture(ResultTexts()) {}
  void SetUp() override {
    // The base part must run first, because the lines below use game and hooks, which belong to
    // the fixture.
    QuestionFixture::SetUp();
    ui = game->m_pUIRequest;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a null
    // pointer.
    ASSERT_NE(ui, nullptr);
    hooks.m_Own.m_qwTargetId = kTarget;
  }
  // Reads the field as little-endian: the bytes 88 77 00 00 give 0x7788. Only at and width count
  // here, so callers may leave value at 0. Nothing checks the bounds; at + width must lie inside
  // the message, which is why callers assert its size first.
  static uint64_t FieldOf(const std::vector<uint8_t>& m, const t_Field& f) {
    uint64_t v = 0;
    // The byte is widened before the shift, because a shift by up to 56 bits would not fit an int.
    for (int i = 0; i < f.width; ++i) v |= uint64_t{m[f.at + static_cast<size_t>(i)]} << (8 * i);
    return v;
  }
  // The one message of the type sent by the call.
  std::vector<uint8_t> SentOne(uint16_t ushType, const std::function<bool()>& send) {
    // Counted beforehand because one test may send a type more than once, as the table does with
    // 97, 102 and 416; the call must add exactly one message.
    const size_t before = GameMessages(ushType).size();
    // These are EXPECT checks because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(send());
    const auto sent = Sent(ushType);
    EXPECT_EQ(sent.size(), before + 1);
    // With nothing sent, back() would be undefined. The empty result then fails the caller's size
    // assertion.
    return sent.empty() ? std::vector<uint8_t>{} : sent.back();
  }
  // Builds a type 103 answer with its number at 12, a 16-bit refusal at 20, where nonzero means
  // refused, and the result code at 22.
  static ServerMessage CommandAnswer(uint32_t number, uint16_t refusal, uint16_t code) {
    ServerMessage m(103, 36);
    m.U32(12, number).U16(20, refusal).U16(22, code);
    return m;
  }

  // Borrowed from game in SetUp; the fixture class does not delete it.
  CUIRequestCl* ui = nullptr;
};

// The own ids as the two orders of the tables put them.
std::vector<t_Field> FloorFirst(size_t at) { return {{at, 4, kOwnFloor}, {at + 4, 8, kOwnId}}; }
// Takes up 12 bytes like FloorFirst, so after IdFirst(16) the floor is at 24 and the next field at
// 28.
std::vector<t_Field> IdFirst(size_t at) { return {{at, 8, kOwnId}, {at + 8, 4, kOwnFloor}}; }
// A key fills 16 bytes: Key(28, ...) covers 28 to 43 and the next field starts at 44.
std::vector<t_Field> Key(size_t at, const t_UIItemKey& key) {
  return {{at, 4, key.m_adwWords[0]}, {at + 4, 4, key.m_adwWords[1]}, {at + 8, 4, key.m_adwWords[2]},
          {at + 12, 4, key.m_adwWords[3]}};
}
// The clock comes first in 4 bytes, then the file time in 8, so the stamp also fills 12 bytes.
std::vector<t_Field> Stamp(size_t at) {
  return {{at, 4, kClock}, {at + 4, 8, kFileTime}};
}
// The order of the parts does not matter to the checks, since every field carries its own offset.
// Bytes that no part lists go unchecked.
std::vector<t_Field> Join(std::initializer_list<std::vector<t_Field>> parts) {
  std::vector<t_Field> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(UIRequestTest, EveryRequestIsLaidOutByItsTable) {
  // The number 0x7788 is expected back in the equip, money to trade and trade offer requests.
  // Without an ask the trade offer is refused.
  game->m_pMyCharaData->m_TradeAsk.Set(0x7788, 1, 0, u"相手");
  // The transfer request takes 0x99AA from here and puts it at 28; without it, that request is
  // refused.
  game->m_pMyCharaData->m_GrowthAsk.Set(0x99AA, 2, 0, u"相手");
  // The chara info request is refused for an actor that is not known.
  hooks.m_Known = {{kOther, u"隣人"}};
  // Tech set sends all five values in order from 28 to 44, while the emote case checks just the
  // first.
  const t_UIIconDrop drop{0x10, 0x400, 3, 0x200, 7};
  // Each line has 128 bytes, so the five start at 76, 204, 332, 460 and 588, and the last ends at
  // 716, the size of the message. Empty lines between filled ones show that a line keeps its
  // place.
  const std::u16string lines[5] = {u"l0", u"", u"l2", u"", u"l4"};
  const uint32_t status[7] = {1, 2, 3, 4, 5, 6, 7};
  // Growth check puts these at 28 to 40. The transfer puts them at 40 to 52, but with its flag off
  // it sends zeros there.
  const uint32_t growth[4] = {21, 22, 23, 24};
  const uint32_t record[5] = {31, 32, 33, 34, 35};
  // The size is that of the whole message. A numbered request carries a request number at 12 and
  // keeps the link busy until it is freed.
  struct t_Case {
    const char* name;
    uint16_t type;
    size_t size;
    std::function<bool()> send;
    std::vector<t_Field> fields;
    bool numbered;
  };
  // Some values are derived from the arguments. Four shop values make two rows, so buy sends the
  // count 2 at 36 and the values from 40, ending at 40 + 4 * 4 = 56. The deck value 0x00020005 is
  // split into 2 at 44 and 5 at 48. Money carries the trade number at 44 when its third argument
  // is 16, and 0 when it is 8. A command given target 0 sends the own target instead.
  const t_Case cases[] = {
      {"equip", 84, 84, [&] { return ui->SendItemEquip(kKeyA, 2, 5, -1, 16, -1, kKeyB); },
       Join({FloorFirst(16), Key(28, kKeyA), {{44, 4, 2}, {48, 4, 5}, {52, 4, 0xFFFFFFFF}, {56, 4, 16},
                                               {60, 4, 0xFFFFFFFF}}, Key(64, kKeyB), {{80, 4, 0x7788}}}),
       true},
      {"use", 85, 76, [&] { return ui->SendItemUse(kKeyA, 2, 4, 9, 0); },
       Join({Stamp(16), FloorFirst(28), Key(40, kKeyA), {{56, 4, 2}, {60, 4, 4}, {64, 4, 9}, {68, 8, kTarget}}}),
       true},
      {"discard", 86, 56, [&] { return ui->SendItemDiscard(kKeyB, 3, 2, 6); },
       Join({FloorFirst(16), Key(28, kKeyB), {{44, 4, 3}, {48, 4, 2}, {52, 4, 6}}}), true},
      {"tech set", 87, 48, [&] { return ui->SendTechSet(drop); },
       Join({FloorFirst(16), {{28, 4, 0x10}, {32, 4, 0x400}, {36, 4, 3}, {40, 4, 0x200}, {44, 4, 7}}}), true},
      {"tech clear", 88, 32, [&] { return ui->SendTechClear(12); }, Join({FloorFirst(16), {{28, 4, 12}}}), true},
      {"emote", 89, 48, [&] { return ui->SendEmotePalette(drop); }, Join({FloorFirst(16), {{28, 4, 0x10}}}), true},
      {"macro save", 90, 716, [&] { return ui->SendMacroSave(3, 40, 0x1234, true, 77, u"題", lines); },
       Join({FloorFirst(16), {{28, 4, 3}, {32, 4, 40}, {36, 2, 0x1234}, {38, 1, 1}, {39, 1, 0}, {40, 4, 77},
                              {44, 2, u'題'}, {46, 2, 0}, {76, 2, u'l'}, {78, 2, u'0'}, {204, 2, 0},
                              {332, 2, u'l'}, {588, 2, u'l'}, {590, 2, u'4'}}}),
       true},
      {"macro to shortcut", 91, 48, [&] { return ui->SendMacroToShortcut(5, 0x10000, -1, 0, 2); },
       Join({FloorFirst(16), {{28, 4, 5}, {32, 4, 0x10000}, {36, 4, 0xFFFFFFFF}, {44, 4, 2}}}), true},
      {"macro run", 92, 44, [&] { return ui->SendMacroRun(6); }, Join({FloorFirst(16), {{28, 4, 6}}, Stamp(32)}),
       true},
      {"shortcut set", 94, 44, [&] { return ui->SendScutSet(1, 2, 3, 4); },
       Join({FloorFirst(16), {{28, 4, 1}, {32, 4, 2}, {36, 4, 3}, {40, 4, 4}}}), true},
      {"shortcut clear", 96, 36, [&] { return ui->SendScutClear(1, 7); },
       Join({FloorFirst(16), {{28, 4, 1}, {32, 4, 7}}}), true},
      {"money to trade", 97, 48, [&] { return ui->SendMoneyMove(500, 2, 16, -1); },
       Join({FloorFirst(16), {{28, 4, 500}, {32, 4, 2}, {36, 4, 16}, {40, 4, 0xFFFFFFFF}, {44, 4, 0x7788}}}), true},
      {"money to bank", 97, 48, [&] { return ui->SendMoneyMove(500, 2, 8, 3); },
       Join({FloorFirst(16), {{36, 4, 8}, {40, 4, 3}, {44, 4, 0}}}), true},
      {"money discard", 98, 36, [&] { return ui->SendMoneyDiscard(9, 2); },
       Join({FloorFirst(16), {{28, 4, 9}, {32, 4, 2}}}), true},
      {"deck set", 99, 52, [&] { return ui->SendSkillDeckSet(0x33, 4, 512, 0x00020005); },
       Join({FloorFirst(16), {{28, 4, 0x20000}, {32, 4, 0x33}, {36, 4, 4}, {40, 4, 512}, {44, 4, 2}, {48, 4, 5}}}),
       true},
      {"deck clear", 101, 36, [&] { return ui->SendSkillDeckClear(8, 9); },
       Join({FloorFirst(16), {{28, 4, 8}, {32, 4, 9}}}), true},
      {"command", 102, 52, [&] { return ui->SendUICommand(10004, 0); },
       Join({Stamp(16), FloorFirst(28), {{40, 4, 10004}, {44, 8, kTarget}}}), true},
      {"command at", 102, 52, [&] { return ui->SendUICommand(10002, kOther); }, {{44, 8, kOther}}, true},
      {"buy", 222, 56, [&] { return ui->SendShopBuy(1, 2, {10, 11, 20, 21}); },
       Join({IdFirst(16), {{28, 4, 1}, {32, 4, 2}, {36, 4, 2}, {40, 4, 10}, {44, 4, 11}, {48, 4, 20}, {52, 4, 21}}}),
       true},
      {"sell", 223, 64, [&] { return ui->SendShopSell(1, 2, {1, 2, 3, 4, 5, 6}); },
       Join({IdFirst(16), {{36, 4, 1}, {40, 4, 1}, {60, 4, 6}}}), true},
      {"shop leave", 224, 36, [&] { return ui->SendShopLeave(4, 5); },
       Join({IdFirst(16), {{28, 4, 4}, {32, 4, 5}}}), true},
      {"bank leave", 225, 36, [&] { return ui->SendBankLeave(4, 5); }, IdFirst(16), true},
      {"status", 226, 56, [&] { return ui->SendUserStatus(status); },
       Join({IdFirst(16), {{28, 4, 1}, {52, 4, 7}}}), true},
      {"trade offer", 256, 36, [&] { return ui->SendTradeOffer(3); },
       Join({IdFirst(16), {{28, 4, 0x7788}, {32, 4, 3}}}), true},
      {"recipe delete", 274, 32, [&] { return ui->SendRecipeDelete(41); },
       Join({IdFirst(16), {{28, 4, 41}}}), true},
      {"chara info", 315, 40, [&] { return ui->SendCharaInfo(kOther, 99, 5); },
       Join({{{12, 4, 99}, {16, 8, kOther}}, FloorFirst(24), {{36, 4, 5}}}), false},
      {"skill info", 323, 24, [&] { return ui->SendSkillInfo(1, 2, 3); }, {{12, 4, 1}, {16, 4, 2}, {20, 1, 3}},
       false},
      {"relearn", 326, 28, [&] { return SendSkillRelearn(8); }, Join({FloorFirst(12), {{24, 4, 8}}}), false},
      {"relearn list", 328, 24, [&] { return SendSkillRelearnList(); }, FloorFirst(12), false},
      {"elm refine", 367, 44, [&] { return ui->SendElmRefine(6, kKeyA); },
       Join({IdFirst(12), {{24, 4, 6}}, Key(28, kKeyA)}), false},
      {"refine", 369, 56, [&] { return ui->SendRefine(kKeyA, kKeyB); },
       Join({IdFirst(12), Key(24, kKeyA), Key(40, kKeyB)}), false},
      {"refine check", 371, 60, [&] { return ui->SendRefineCheck(kKeyA, kKeyB, 13); },
       Join({Key(40, kKeyB), {{56, 4, 13}}}), false},
      {"repair", 373, 40, [&] { return ui->SendRepair(kKeyB); }, Join({IdFirst(12), Key(24, kKeyB)}), false},
      {"slot info", 375, 20, [&] { return ui->SendRefineSlotInfo(1, 2); }, {{12, 4, 1}, {16, 4, 2}}, false},
      {"growth check", 396, 104, [&] { return ui->SendGrowthCheck(growth, u"ABCDEFGHIJKLMNOPQRSTU", record); },
       Join({IdFirst(16), {{28, 4, 21}, {40, 4, 24}, {44, 2, u'A'}, {76, 2, u'Q'}, {78, 2, 0}, {80, 4, 1},
                           {84, 4, 31}, {96, 4, 34}, {100, 4, 35}}}),
       true},
      {"growth close", 397, 36, [&] { return ui->SendGrowthClose(1, 2); }, IdFirst(16), true},
      {"growth transfer", 416, 56, [&] { return ui->SendGrowthTransfer(5, true, growth); },
       Join({IdFirst(16), {{28, 4, 0x99AA}, {32, 4, 5}, {36, 1, 1}, {40, 4, 21}, {52, 4, 24}}}), true},
      {"growth transfer without flag", 416, 56, [&] { return ui->SendGrowthTransfer(5, false, growth); },
       {{36, 1, 0}, {40, 4, 0}, {52, 4, 0}}, true},
  };
  for (const t_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the send, because a numbered request raises the counter by one.
    const uint32_t number = ui->m_dwRequestNo;
    const std::vector<uint8_t> sent = SentOne(c.type, c.send);
    // Must stop the test on a mismatch, since FieldOf would index past the end of a short or empty
    // message.
    ASSERT_EQ(sent.size(), c.size);
    for (const t_Field& f : c.fields) EXPECT_EQ(FieldOf(sent, f), f.value) << "at " << f.at;
    if (c.numbered) {
      EXPECT_EQ(FieldOf(sent, {12, 4, 0}), number + 1);
      EXPECT_TRUE(ui->IsBusy());
    } else {
      EXPECT_EQ(ui->m_dwRequestNo, number) << "plain requests are not numbered";
    }
    // Frees the link for the next case; a request still waiting would make the following sends
    // fail.
    CancelNetRequest(&ui->m_RequestLink);
  }
}

// The first discard holds the link for the whole test, as no answer is given. The later calls show
// which requests share that link and which go around it.
TEST_F(UIRequestTest, OneAnsweredRequestAtATime) {
  EXPECT_TRUE(ui->SendItemDiscard(kKeyA, 1, 2, 0));
  EXPECT_FALSE(ui->SendItemDiscard(kKeyB, 1, 2, 1)) << "the second item request in a step";
  EXPECT_FALSE(ui->SendScutClear(0, 0));
  EXPECT_FALSE(ui->SendRepair(kKeyA)) << "plain requests wait too";
  EXPECT_TRUE(SendSkillRelearnList()) << "but not the skill re-learn list";
  EXPECT_TRUE(ui->SendSignBoardSet(true, 3, u"看板")) << "the signboard has a link of its own";
  EXPECT_FALSE(ui->SendSignBoardSet(false, 3, u"二枚目"));
  // The counter also shows that the signboard and the re-learn list, though sent, take no number.
  EXPECT_EQ(ui->m_dwRequestNo, 1u) << "refused requests take no number";
  EXPECT_EQ(Sent(86).size(), 1u);
  EXPECT_EQ(Sent(243).size(), 1u);
  // Stands in for an answer: the same signboard call that was refused above goes through once its
  // link is free.
  ui->ReleaseSignBoardReq();
  EXPECT_TRUE(ui->SendSignBoardSet(false, 3, u"二枚目"));
}

TEST_F(UIRequestTest, RequestsThatAreNotSent) {
  // Leaves kOther unknown. The trade and growth asks are not set in this test either, which is
  // what refuses the offer and the transfer.
  hooks.m_Known.clear();
  const std::pair<const char*, std::function<bool()>> refusals[] = {
      {"no rows", [&] { return ui->SendShopBuy(1, 2, {}); }},
      {"half a row", [&] { return ui->SendShopSell(1, 2, {1, 2, 3}); }},
      {"all zero", [&] { return ui->SendUserStatus({0, 0, 0, 0, 0, 0, 0}); }},
      {"no trade ask", [&] { return ui->SendTradeOffer(1); }},
      {"no transfer ask", [&] { return ui->SendGrowthTransfer(1, false, {1, 2, 3, 4}); }},
      {"unknown actor", [&] { return ui->SendCharaInfo(kOther, 1, 1); }},
  };
  for (const auto& [name, send] : refusals) EXPECT_FALSE(send()) << name;
  // The refusals must come before the link is taken and the number is counted, or a bad argument
  // would block later requests.
  EXPECT_FALSE(ui->IsBusy());
  EXPECT_EQ(ui->m_dwRequestNo, 0u);
  // Without an own character there is no id or floor to send. Skill info is refused as well,
  // though its checked fields hold neither.
  hooks.m_bHasOwn = false;
  EXPECT_FALSE(ui->SendItemUse(kKeyA, 2, 0, 0, 0));
  EXPECT_FALSE(ui->SendSkillInfo(1, 2, 3));
  EXPECT_FALSE(SendSkillRelearn(1));
  Settle(8);
  // A false result alone does not prove that nothing went out, so the nine types of the nine
  // refused calls are looked up too.
  for (uint16_t type : {222, 223, 226, 256, 416, 315, 85, 323, 326}) EXPECT_TRUE(GameMessages(type).empty()) << type;
}

TEST_F(UIRequestTest, TextsAreCutToTheirFields) {
  // A macro line field has 64 units, so 63 of these 70 characters fit before the terminator.
  const std::u16string lines[5] = {std::u16string(70, u'x'), u"", u"", u"", u""};
  const auto macro = SentOne(90, [&] { return ui->SendMacroSave(1, 0, 0, false, 0, std::u16string(20, u'題'), lines); });
  ASSERT_EQ(macro.size(), 716u);
  // The title has 16 units from 44: the 15th character is at 72, the terminator at 74, and the
  // first line follows at 76.
  EXPECT_EQ(FieldOf(macro, {44 + 2 * 14, 2, 0}), u'題');
  EXPECT_EQ(FieldOf(macro, {44 + 2 * 15, 2, 0}), 0u) << "15 characters and a terminator";
  // The last character kept is at 200 and the terminator at 202, right before the second line at
  // 204.
  EXPECT_EQ(FieldOf(macro, {76 + 2 * 62, 2, 0}), u'x');
  EXPECT_EQ(FieldOf(macro, {76 + 2 * 63, 2, 0}), 0u);
  const auto board = SentOne(243, [&] { return ui->SendSignBoardSet(true, 0x1234, std::u16string(30, u'板')); });
  ASSERT_EQ(board.size(), 68u);
  // The signboard request has no request number, so the own id starts at 12 already.
  EXPECT_EQ(FieldOf(board, {12, 8, 0}), kOwnId);
  EXPECT_EQ(FieldOf(board, {20, 4, 0}), kOwnFloor);
  EXPECT_EQ(FieldOf(board, {24, 1, 0}), 1u);
  EXPECT_EQ(FieldOf(board, {26, 2, 0}), 0x1234u);
  // Of 30 characters 18 are kept: the last is at 62 and the terminator at 64, inside the 68 bytes.
  EXPECT_EQ(FieldOf(board, {28 + 2 * 17, 2, 0}), u'板');
  EXPECT_EQ(FieldOf(board, {28 + 2 * 18, 2, 0}), 0u);
}

TEST_F(UIRequestTest, TheCommandAnswerFreesTheLinkOnceAndShowsItsResultLine) {
  const auto idle = CommandAnswer(1, 0, 2);
  ui->OnCommandAnswer(idle.Data(), idle.Size());
  EXPECT_TRUE(Lines().empty()) << "no request waits";

  ASSERT_TRUE(ui->SendScutClear(0, 0));
  const auto answer = CommandAnswer(1, 0, 64);
  // Code 64 selects message 1552, and the text table turns that into the line checked below.
  ui->OnCommandAnswer(answer.Data(), answer.Size());
  EXPECT_FALSE(ui->IsBusy());
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"1552"});

  ASSERT_TRUE(ui->SendScutClear(0, 0));
  // This request has number 2, but the answer still says 1, which is not newer than the last one
  // applied. It shows no line, yet it frees the link.
  ui->OnCommandAnswer(answer.Data(), answer.Size());
  EXPECT_EQ(Lines().size(), 1u) << "the same answer is applied once";
  EXPECT_FALSE(ui->IsBusy());

  ASSERT_TRUE(ui->SendScutClear(0, 0));
  // The waiting request is number 3 and the answer says 5. It is still recorded, so an answer
  // needs to be newer than the last, not equal to the request's number.
  const auto refused = CommandAnswer(5, 1, 2);
  ui->OnCommandAnswer(refused.Data(), refused.Size());
  EXPECT_EQ(Lines().size(), 1u) << "a refused answer changes nothing";
  EXPECT_EQ(ui->m_dwLastAnswerNo, 5u);
}

// Needs no fixture, as GetResultLine is called without an object and gives its result through the
// references.
TEST(UICommandResultLines, EachCodeSelectsItsLine) {
  // Many codes sit at the edge of a run or next to a code with another result, such as 1, 2 and 3,
  // or 60 and 61. Where shown is false the zeros are placeholders and are not compared.
  const struct {
    uint16_t code;
    bool shown;
    int chatType;
    uint32_t colour;
    uint32_t message;
  } cases[] = {
      {0, false, 0, 0, 0},     {1, false, 0, 0, 0},      {2, true, 15, 39, 1502},  {3, false, 0, 0, 0},
      {13, true, 15, 39, 1502}, {21, true, 15, 39, 1502}, {22, true, 18, 45, 1503}, {23, false, 0, 0, 0},
      {35, false, 0, 0, 0},    {38, true, 14, 45, 1520},  {39, false, 0, 0, 0},     {43, true, 14, 4, 1556},
      {44, true, 18, 45, 1536}, {48, true, 18, 45, 1536}, {49, true, 18, 45, 1538}, {52, true, 18, 45, 1536},
      {53, true, 18, 45, 1545}, {59, true, 18, 45, 1538}, {60, true, 18, 45, 1536}, {61, false, 0, 0, 0},
      {62, true, 14, 45, 1535}, {63, true, 18, 45, 1551}, {66, true, 18, 45, 1554}, {67, false, 0, 0, 0},
      {68, true, 14, 4, 1544},  {69, true, 14, 4, 1542},  {70, false, 0, 0, 0},     {65535, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Set afresh for each code, so a value left by the previous one cannot satisfy the checks.
    int chatType = 0;
    uint32_t colour = 0;
    uint32_t message = 0;
    ASSERT_EQ(CUICommandManagerCl::GetResultLine(c.code, chatType, colour, message), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(chatType, c.chatType);
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(UIRequestTest, TheMacroRunAnswerFreesTheLinkAndStartsTheMacro) {
  ServerMessage answer(93, 36);
  // The answer number is at 12 and the macro to start at 32. The same message is used three times:
  // with no request waiting, as a valid answer, and as an outdated one.
  answer.U32(12, 1).U32(32, 4);
  ui->OnMacroRunAnswer(answer.Data(), answer.Size());
  EXPECT_EQ(ui->m_dwLastAnswerNo, 0u) << "no request waits";
  EXPECT_EQ(game->m_pMacroState->Number(), 0u);
  ASSERT_TRUE(ui->SendMacroRun(4));
  ui->OnMacroRunAnswer(answer.Data(), answer.Size());
  EXPECT_FALSE(ui->IsBusy());
  EXPECT_EQ(ui->m_dwLastAnswerNo, 1u);
  EXPECT_EQ(game->m_pMacroState->Number(), 4u);

  // A refused run, or an answer not newer than the last, starts nothing.
  game->m_pMacroState->Stop();
  ServerMessage refused(93, 36);
  // The refusal is a 32-bit value at 16 here, unlike the 16-bit one at 20 in the command answer.
  // Macro 5 differs from the earlier 4, so a wrong start could be told apart.
  refused.U32(12, 2).U32(16, 1).U32(32, 5);
  ASSERT_TRUE(ui->SendMacroRun(5));
  ui->OnMacroRunAnswer(refused.Data(), refused.Size());
  // Succeeds only because the refused answer freed the link.
  ASSERT_TRUE(ui->SendMacroRun(4));
  // Number 1 is older than the recorded 2, so macro 4 does not start again.
  ui->OnMacroRunAnswer(answer.Data(), answer.Size());
  EXPECT_EQ(game->m_pMacroState->Number(), 0u);
  EXPECT_EQ(ui->m_dwLastAnswerNo, 2u);
}

TEST_F(UIRequestTest, RestrictionChecks) {
  // Two bits restrict moving (0x20000 and 0x2000000) and two others item use (0x40000 and
  // 0x4000000). The last row sets the neighbouring bits 0x10000 and 0x1000000, which must restrict
  // neither.
  const struct {
    uint32_t flags;
    bool move;
    bool item;
  } cases[] = {{0, false, false}, {0x20000, true, false}, {0x2000000, true, false},
               {0x40000, false, true}, {0x4000000, false, true}, {0x1010000, false, false}};
  for (const auto& c : cases) {
    hooks.m_Own.m_dwStatusFlags = c.flags;
    EXPECT_EQ(IsOwnMoveRestricted(), c.move) << c.flags;
    EXPECT_EQ(IsOwnItemOpRestricted(), c.item) << c.flags;
  }
  // With no own character both checks answer true, so callers treat the action as restricted.
  hooks.m_bHasOwn = false;
  EXPECT_TRUE(IsOwnMoveRestricted());
  EXPECT_TRUE(IsOwnItemOpRestricted());
  PutMoveRestrictedMsg();
  // A single line also shows that the checks above print nothing themselves; the message is put
  // out by its own call.
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"5101"});
}

TEST(CopyWTextFields, OneUnitFewerCharactersAtMost) {
  // Sixteen units hold 15 characters and the terminator, so of the 18 given the copy ends at E.
  char16_t f16[16];
  CopyWText16(f16, u"0123456789ABCDEFGH");
  EXPECT_EQ(std::u16string(f16), u"0123456789ABCDE");
  char16_t f19[19];
  // A null source must still write the terminator, because the array is uninitialised and the
  // string built from it reads up to the first zero.
  CopyWText19(f19, nullptr);
  EXPECT_EQ(std::u16string(f19), u"");
  char16_t f18[18];
  CopyWText18(f18, u"short");
  EXPECT_EQ(std::u16string(f18), u"short");
}

}  // namespace
