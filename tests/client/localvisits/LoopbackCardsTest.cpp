// The loopback game server's circle founding and card issuing: requests
// laid out by hand, the answers pinned byte by byte.
#include <gtest/gtest.h>

#include "loopback/CraftAnswers.h"
#include "loopback/GuildCardAnswers.h"
#include "loopback/ItemAnswers.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using loopback::GuildCardAnswers;
using Bytes = std::vector<uint8_t>;

// Calls the card answers directly, without client or connection, and compares what they return.
// Small builders lay out the requests; Ask passes them on with the same item and craft state, so a
// founding changes what later requests in the same test meet. The tests about an existing circle
// therefore found 0x51 with the blank card first. RunRecords cuts the records out of an item list,
// so that a circle's cards can be counted and compared.
constexpr uint64_t kOwn = 0x0000000100000002ull;
constexpr uint64_t kOther = 0x3000000001ull;
constexpr uint32_t kFloor = 7;
constexpr uint32_t kBlankCard[4] = {0x1005, 1, 1, 1};

// Fills the head the requests share: type at 1, size at 3, floor at 12, the own id at 16. Each
// request's own fields start at 24, so the size must be at least 24; bytes not written stay 0.
Bytes Request(uint16_t type, size_t size) {
  Bytes m(size, 0);
  qvk::NPutLE16(&m[1], type);
  qvk::NPutLE16(&m[3], static_cast<uint16_t>(size));
  qvk::NPutLE32(&m[5], 0xFFFFFFFF);
  qvk::NPutLE32(&m[12], kFloor);
  qvk::NPutLE64(&m[16], kOwn);
  return m;
}

// Writes 16 bytes from the offset, unchecked, so the message must reach that far.
void PutKey(Bytes& m, size_t at, const uint32_t (&key)[4]) {
  for (int i = 0; i < 4; ++i) qvk::NPutLE32(&m[at + 4 * i], key[i]);
}

// The name has the 64 bytes from 40 to the end, 32 UTF-16 units; a longer one would write past the
// message.
Bytes Found(const uint32_t (&key)[4], const std::u16string& name) {
  Bytes m = Request(379, 104);
  PutKey(m, 24, key);
  for (size_t i = 0; i < name.size(); ++i) qvk::NPutLE16(&m[40 + 2 * i], name[i]);
  return m;
}

Bytes Issue(uint32_t circle, const uint32_t (&key)[4], uint32_t count) {
  Bytes m = Request(386, 48);
  qvk::NPutLE32(&m[24], circle);
  PutKey(m, 28, key);
  qvk::NPutLE32(&m[44], count);
  return m;
}

Bytes Info(uint32_t circle) {
  Bytes m = Request(384, 28);
  qvk::NPutLE32(&m[24], circle);
  return m;
}

// The id of the first record of a message's run from the offset, and the
// run's records of the id asked for.
std::pair<uint16_t, std::vector<Bytes>> RunRecords(const Bytes& m, size_t at, uint16_t id) {
  // Read before the loop moves the offset on; 0 also stands for a run too short to hold an id.
  std::pair<uint16_t, std::vector<Bytes>> found{at + 2 <= m.size() ? qvk::NGetLE16(&m[at]) : uint16_t(0), {}};
  for (size_t size = 0; at + 4 <= m.size() && qvk::NGetLE16(&m[at]) != 0; at += size) {
    // A record's size counts words of four bytes and includes its head: 7 gives 28 bytes.
    size = 4u * qvk::NGetLE16(&m[at + 2]);
    // A size of 0 would never move on and an overlong one would read past the message; either ends
    // the walk.
    if (size == 0 || at + size > m.size()) break;
    if (qvk::NGetLE16(&m[at]) == id)
      found.second.emplace_back(m.begin() + std::ptrdiff_t(at), m.begin() + std::ptrdiff_t(at + size));
  }
  return found;
}

class LoopbackCards : public ::testing::Test {
 protected:
  void SetUp() override { cards.m_bAnswer = true; }
  std::vector<Bytes> Ask(const Bytes& request) {
    return cards.Answer(request, items, craft, u"アリス", kOther, u"ボブ");
  }

  GuildCardAnswers cards;
  loopback::ItemAnswers items;
  loopback::CraftAnswers craft;
};

TEST_F(LoopbackCards, FoundingNamesTheBlankCardAndSendsTheItemListWithItsCircle) {
  const auto answers = Ask(Found(kBlankCard, u"輪"));
  ASSERT_EQ(answers.size(), 2u);
  // The whole answer is compared, so the bytes left at 0 here count too: the key at 24 does not
  // come back.
  Bytes created(104, 0);
  created[1] = 0x7C, created[2] = 0x01;  // 380
  created[3] = 104;
  created[5] = created[6] = created[7] = created[8] = 0xFF;
  created[40] = 0x2A, created[41] = 0x8F;  // 輪
  EXPECT_EQ(answers[0], created) << "result 0 at 12, the name at 40";

  const Bytes& list = answers[1];
  ASSERT_GT(list.size(), 32u);
  EXPECT_EQ(qvk::NGetLE16(&list[1]), 107);
  EXPECT_EQ(qvk::NGetLE16(&list[3]), list.size());
  EXPECT_EQ(qvk::NGetLE32(&list[16]), kFloor);
  EXPECT_EQ(qvk::NGetLE64(&list[20]), kOwn);
  const auto [first, circles] = RunRecords(list, 32, 58);
  EXPECT_EQ(first, 54) << "an item run";
  // Record 58 in 7 words: the key's four words at 4 to 19, and the circle in the last word, at 24.
  const Bytes circle = {58, 0, 7, 0, 0x05, 0x10, 0, 0, 1, 0, 0,    0, 1, 0,
                        0,  0, 1, 0, 0,    0,    0, 0, 0, 0, 0x51, 0, 0, 0};
  EXPECT_EQ(circles, std::vector<Bytes>{circle}) << "the card bears circle 0x51";
  EXPECT_EQ(cards.m_Founded.at(0x51), u"輪");
}

TEST_F(LoopbackCards, AFoundingThatCannotBeDoneChangesNothing) {
  ASSERT_EQ(Ask(Found(kBlankCard, u"輪")).size(), 2u);
  // The founding above has used up the card, so the first case breaks two rules, an empty name and
  // a named card; its 6 shows that the name is judged first.
  const struct {
    const char* what;
    uint32_t key[4];
    std::u16string name;
    uint32_t result;
  } cases[] = {
      {"an empty name", {0x1005, 1, 1, 1}, u"", 6},
      {"a card already named", {0x1005, 1, 1, 1}, u"別", 2},
      {"an item that is no card", {0x1001, 1, 1, 1}, u"別", 2},
      {"a key nobody carries", {0x9999, 1, 1, 1}, u"別", 2},
  };
  for (const auto& c : cases) {
    const auto answers = Ask(Found(c.key, c.name));
    ASSERT_EQ(answers.size(), 1u) << c.what << ": no item list";
    EXPECT_EQ(qvk::NGetLE16(&answers[0][1]), 380) << c.what;
    EXPECT_EQ(qvk::NGetLE32(&answers[0][12]), c.result) << c.what;
  }
  EXPECT_EQ(cards.m_Founded.size(), 1u);
  EXPECT_EQ(items.m_Items[4].m_dwCircle, 0x51u);
  EXPECT_EQ(items.m_Items[0].m_dwCircle, 0u);
}

TEST_F(LoopbackCards, TheFoundedCirclesDataCarriesItsNameAndOthersAreLeftToTheSampleCircle) {
  ASSERT_EQ(Ask(Found(kBlankCard, u"輪")).size(), 2u);
  const auto answers = Ask(Info(0x51));
  ASSERT_EQ(answers.size(), 1u);
  const Bytes& m = answers[0];
  // A head of 28 bytes and a record of 20 words, 80 bytes; only the record's first 12 bytes are
  // compared.
  ASSERT_GE(m.size(), 28u + 80u);
  EXPECT_EQ(qvk::NGetLE16(&m[1]), 383);
  EXPECT_EQ(qvk::NGetLE32(&m[24]), 0x51u);
  const Bytes head = {197, 0, 20, 0, 0x51, 0, 0, 0, 0x2A, 0x8F, 0, 0};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), m.begin() + 28)) << "record 197: the circle and its name";
  // An unknown circle gets no answer at all, unlike the refusals with result 2 for a circle that
  // exists.
  EXPECT_TRUE(Ask(Info(0x52)).empty());
  EXPECT_TRUE(Ask(Issue(0x52, kBlankCard, 1)).empty());
}

TEST_F(LoopbackCards, IssuingPutsThatManyCardsOfTheCircleIntoTheCarriedItems) {
  ASSERT_EQ(Ask(Found(kBlankCard, u"輪")).size(), 2u);
  const size_t before = items.m_Items.size();
  const auto answers = Ask(Issue(0x51, kBlankCard, 3));
  ASSERT_EQ(answers.size(), 2u);
  Bytes issued(36, 0);
  issued[1] = 0x83, issued[2] = 0x01;  // 387
  issued[3] = 36;
  issued[5] = issued[6] = issued[7] = issued[8] = 0xFF;
  issued[32] = 0x51;
  EXPECT_EQ(answers[0], issued) << "result 0 at 12, the circle at 32";
  ASSERT_EQ(items.m_Items.size(), before + 3);
  const auto circles = RunRecords(answers[1], 32, 58).second;
  ASSERT_EQ(circles.size(), 4u) << "the founding card and three new ones";
  std::vector<uint32_t> keys;
  // Only the first word of each key is collected; if those differ, the keys do. Sorting then puts
  // equal words side by side, where adjacent_find would meet them.
  for (const Bytes& r : circles) {
    EXPECT_EQ(qvk::NGetLE32(&r[24]), 0x51u);
    keys.push_back(qvk::NGetLE32(&r[4]));
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_TRUE(std::adjacent_find(keys.begin(), keys.end()) == keys.end()) << "every card has its own key";
}

TEST_F(LoopbackCards, AnIssueThatCannotBeDoneIsRefusedWithNothingAdded) {
  ASSERT_EQ(Ask(Found(kBlankCard, u"輪")).size(), 2u);
  const size_t before = items.m_Items.size();
  // The counts 0 and 11 are the nearest ones outside one to ten.
  const struct {
    const char* what;
    uint32_t key[4];
    uint32_t count;
  } cases[] = {
      {"no cards", {0x1005, 1, 1, 1}, 0},
      {"more than ten", {0x1005, 1, 1, 1}, 11},
      {"a key that is not the circle's card", {0x1001, 1, 1, 1}, 1},
  };
  for (const auto& c : cases) {
    const auto answers = Ask(Issue(0x51, c.key, c.count));
    ASSERT_EQ(answers.size(), 1u) << c.what;
    EXPECT_EQ(qvk::NGetLE16(&answers[0][1]), 387) << c.what;
    EXPECT_EQ(qvk::NGetLE32(&answers[0][12]), 2u) << c.what;
  }
  EXPECT_EQ(items.m_Items.size(), before);
}

TEST_F(LoopbackCards, SwitchedOffItAnswersNothing) {
  cards.m_bAnswer = false;
  EXPECT_TRUE(Ask(Found(kBlankCard, u"輪")).empty());
  // Silence alone is not enough: the card must not have been named either.
  EXPECT_EQ(items.m_Items[4].m_dwCircle, 0u);
}

}  // namespace
