// The loopback game server's macro and deck keepers against bytes written
// by hand: the macro save read field by field, the records of the floor
// connect (182-186, 73-75), the UI command answers with their change
// records; and every request cut short answered with nothing and no change.
#include <gtest/gtest.h>

#include "loopback/MacroStore.h"
#include "loopback/SkillDeckAnswers.h"

#include <Net_LeBytes.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A request of the type and size with the request number 0x44 at 12.
Bytes Request(uint16_t type, size_t size) {
  // Bytes no test writes stay 0. The size must be at least 16 for the request number at 12 to fit.
  Bytes m(size, 0);
  qvk::NPutLE16(&m[1], type);
  qvk::NPutLE16(&m[3], uint16_t(size));
  qvk::NPutLE32(&m[12], 0x44);
  return m;
}

// Words from the offset, as far as the message reaches.
void Put(Bytes& m, size_t at, std::initializer_list<uint32_t> words) {
  // The offset moves on even when a word is skipped, so one list of words can be laid over
  // requests of different lengths. On the 36 bytes of message 101 only the words at 28 and 32
  // land.
  for (uint32_t w : words) {
    if (at + 4 <= m.size()) qvk::NPutLE32(&m[at], w);
    at += 4;
  }
}

// The head of answer 103 of 36 + records bytes to message 7, request 0x44.
Bytes AnswerHead(uint16_t size) {
  // The size counts the 36 bytes of the head and the records behind it, the end record included:
  // 40 with the end record alone, 36 + 48 + 4 = 88 with one bar record.
  Bytes m = {0, 103, 0, uint8_t(size), uint8_t(size >> 8), 7, 0, 0, 0, 0, 0, 0, 0x44, 0, 0, 0};
  m.resize(36, 0);
  return m;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A record starts with a 16-bit number and a 16-bit length in words of four bytes, these first
// four included. The end record is number 0 with length 1, so nothing follows its own head.
const Bytes kEnd = {0, 0, 1, 0};

TEST(LoopbackMacroStore, ASaveIsStoredAndComesBackAsRecords182To186) {
  loopback::MacroStore store;
  loopback::ShortcutAnswers bar;
  Bytes save = Request(90, 716);
  Put(save, 28, {9, 13});
  save[36] = 2;  // icon number
  save[44] = 'a';
  save[46] = 'b';
  save[76 + 128] = 'c';
  // The answer to a save holds no change record, only the end. The macro itself comes out of
  // Records().
  EXPECT_EQ(store.Answer(save, 7, bar), Join({AnswerHead(40), kEnd}));
  ASSERT_EQ(store.m_Macros.count(9), 1u);
  const Bytes want = {
      0xB6, 0, 1, 0,                                                             // 182
      0xB7, 0, 5, 0, 9, 0, 0, 0, 13, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,            // 183: macro 9, icon 13/2
      0xB8, 0, 6, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, 0, 0,  // 184: title
      0xB9, 0, 5, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'c', 0, 0, 0,           // 185: line 1
      0xBA, 0, 1, 0};                                                            // 186
  EXPECT_EQ(store.Records(), want);

  Bytes outside = save;
  Put(outside, 28, {101});
  store.Answer(outside, 7, bar);
  EXPECT_EQ(store.m_Macros.size(), 1u) << "macro numbers run from 1 to 100";
}

TEST(LoopbackMacroStore, AMacroDroppedOnTheBarTakesTheSlot) {
  loopback::MacroStore store;
  loopback::ShortcutAnswers bar;
  Bytes drop = Request(91, 48);
  // The words from 28 on: macro 9, from the macro window, no further source, onto the bar (0x200
  // at 40), slot key 0x30002. The key is page * 0x10000 + slot, here page 3, slot 2.
  Put(drop, 28, {9, 0x10000, 0xFFFFFFFF, 0x200, 0x30002});
  // Page 3, slot 2, kind 4 (macro), no item key, the macro at 40.
  const Bytes record = {0x52, 0, 12, 0, 3, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0,    0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(store.Answer(drop, 7, bar), Join({AnswerHead(88), record, kEnd}));
  ASSERT_EQ(bar.m_Slots.count(0x30002), 1u);
  EXPECT_EQ(bar.m_Slots[0x30002].m_dwKind, 4u);
  EXPECT_EQ(bar.m_Slots[0x30002].m_dwValue, 9u);
  EXPECT_TRUE(bar.m_bChanged) << "the bar goes out with the next floor connect";

  // Only the target at 40 changes. Macro and slot key stay valid, so the target alone decides that
  // no bar record comes back.
  Put(drop, 40, {0x100000});
  EXPECT_EQ(store.Answer(drop, 7, bar), Join({AnswerHead(40), kEnd})) << "only a bar slot takes a macro";
}

TEST(LoopbackSkillDeck, RecordsAndTheAnswersChangeRecords) {
  loopback::SkillDeckAnswers deck;
  loopback::ShortcutAnswers bar;
  // Technique 3002 takes two slots. 3001 has no entry here and takes one.
  deck.m_Widths[3002] = 2;
  deck.m_Deck[0] = 3001;
  const Bytes records = {0x49, 0, 3, 0, 0, 0, 0, 0, 6,    0,    0, 0,                  // 73: six open slots
                         0x4A, 0, 4, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0xB9, 0x0B, 0, 0,  // 74: slot 0, 3001
                         0x4B, 0, 1, 0};
  EXPECT_EQ(deck.Records(), records);

  Bytes set = Request(87, 48);
  // Technique 3002 onto the deck (0x20000 at 40), slot 2. With its width of two it covers slots 2
  // and 3, and the answer has one record 84 for each: 36 + 32 + 4 = 72 bytes.
  Put(set, 28, {3002, 0x400, 0, 0x20000, 2});
  ASSERT_TRUE(loopback::SkillDeckAnswers::IsDeckRequest(set));
  const Bytes placed = {0x54, 0, 4, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0xBA, 0x0B, 0, 0,
                        0x54, 0, 4, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0xBA, 0x0B, 0, 0};
  EXPECT_EQ(deck.Answer(set, 7, bar), Join({AnswerHead(72), placed, kEnd}));

  // The request names slot 3, the second half of the pair, and the keeper has to find slot 2 as
  // well.
  Bytes clear = Request(101, 36);
  Put(clear, 28, {0, 3});
  const Bytes cleared = {0x53, 0, 3, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x53, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0};
  EXPECT_EQ(deck.Answer(clear, 7, bar), Join({AnswerHead(64), cleared, kEnd})) << "both slots of the wide technique";

  // From the deck, page 0 slot 0, onto the bar, page 1 slot 7. The request carries no technique
  // number: 3001 comes from the keeper's own slot 0, which the clearing above left filled.
  Bytes toBar = Request(99, 52);
  Put(toBar, 28, {0x20000, 0, 0, 0x200, 1, 7});
  // Page 1, slot 7, kind 3 (technique), the technique at 36.
  const Bytes onBar = {0x52, 0, 12, 0, 1, 0, 0, 0, 7, 0, 0, 0, 3,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0,    0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0xB9, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(deck.Answer(toBar, 7, bar), Join({AnswerHead(88), onBar, kEnd}));
  EXPECT_EQ(bar.m_Slots[0x10007].m_dwValue, 3001u);

  // The same message 87 with only the target word changed, which is what IsDeckRequest goes by.
  Bytes onBarKind = set;
  Put(onBarKind, 40, {0x200});
  EXPECT_FALSE(loopback::SkillDeckAnswers::IsDeckRequest(onBarKind)) << "87 onto the bar is the shortcut keeper's";
}

TEST(LoopbackMacroDeck, RequestsCutShortAreAnsweredWithNothing) {
  struct Case {
    uint16_t type;
    size_t size;
  };
  // These are the request types of both keepers with their full sizes. Each shortened message goes
  // to both keepers, also to the one it isn't meant for.
  for (const Case c : {Case{90, 716}, Case{91, 48}, Case{87, 48}, Case{99, 52}, Case{100, 48}, Case{101, 36}}) {
    Bytes full = Request(c.type, c.size);
    Put(full, 28, {1, 0x20000, 0, 0x20000, 0});
    // A macro drop needs the bar as its target. Without this word it would be turned down for its
    // target, and the test would say nothing about its length.
    if (c.type == 91) Put(full, 40, {0x200});
    // The cut runs from the empty message to one byte short of the full size. The size field,
    // where it is still there, keeps naming the full size, so a keeper must go by the bytes it was
    // given.
    for (size_t cut = 0; cut < c.size; ++cut) {
      const Bytes shorter(full.begin(), full.begin() + long(cut));
      loopback::MacroStore store;
      loopback::SkillDeckAnswers deck;
      loopback::ShortcutAnswers bar;
      // One filled slot makes a change visible both ways: a deck request acted on too early would
      // alter the count of 1.
      deck.m_Deck[0] = 1;
      EXPECT_TRUE(store.Answer(shorter, 7, bar).empty()) << c.type << " cut at " << cut;
      EXPECT_TRUE(deck.Answer(shorter, 7, bar).empty()) << c.type << " cut at " << cut;
      EXPECT_TRUE(store.m_Macros.empty());
      EXPECT_EQ(deck.m_Deck.size(), 1u);
      EXPECT_TRUE(bar.m_Slots.empty());
    }
  }
}

}  // namespace
