// Player search: the request laid out from the "/who" argument text, the
// answers printed a few a frame, the floor names and the one-at-a-time rule.
#include "PartyFixture.h"

#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CNetRequest.h"
#include "Chat/CChatCommandSet.h"
#include "CPlayHooksCl.h"
#include "Social/CSearchManagerCl.h"
#include "Social/SearchMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace partytest;

// Follows a player search from its argument text to request 247, and from the 248 answers to the
// printed lines. OnSearchRes only queues an answer and Update prints it, so the tests call Receive
// and then Frame, and searching is free again only after the closing answer has been handled.
// Expected requests and answers are written field by field at fixed offsets, apart from the code
// under test, so a shifted field shows as a difference. The loopback fixture at the end runs the
// same path against the test server.
constexpr uint32_t kOtherFloor = 0x33;

// A 247 request written from its table: header, own id and floor, name,
// flags, levels, job mask, search id.
std::vector<uint8_t> ExpectedReq(const std::u16string& name, uint32_t dwFlags, uint16_t ushMin, uint16_t ushMax,
                                 uint32_t dwJobs) {
  // The own id takes eight bytes from 12, so the floor follows at 20. The name starts at 24 and
  // the flags come at 152.
  ServerMessage m(247, 168);
  m.U64(12, kOwnId).U32(20, kOwnFloor).Text(24, name).U32(152, dwFlags);
  m.U16(156, ushMin).U16(158, ushMax).U32(160, dwJobs).U32(164, 0);
  return {m.Data(), m.Data() + m.Size()};
}

// A 248 answer of search 0 with its hits (floor, level, job, name, flags).
struct Hit {
  uint32_t dwFloor;
  // Level 0 leaves the level, the job and the floor name out of the printed line.
  uint16_t ushLevel;
  uint8_t byJob;
  std::u16string name;
  // Bit 1 prints the away mark and bit 2 the wish to join, while bit 8 hides level, job and floor.
  uint32_t dwFlags;
};

// In byFlags, 1 marks the last answer and 2 a search cut off at the limit, which ends it as well.
// ushTotal is the number printed at the end and need not match the hits carried: the limit test
// states 300 with five entries.
std::vector<uint8_t> HitsRes(uint16_t ushPart, uint8_t byFlags, uint16_t ushTotal, const std::vector<Hit>& hits,
                             uint32_t dwError = 0, uint32_t dwSearchId = 0) {
  ServerMessage m(248, 68 + 96 * hits.size());
  m.U32(12, static_cast<uint32_t>(m.Size())).U16(16, ushPart).U32(24, dwSearchId).U32(40, dwError);
  m.U16(44, ushTotal).U8(48, byFlags).U16(52, static_cast<uint16_t>(hits.size()));
  for (size_t i = 0; i < hits.size(); ++i) {
    // Hits start after a head of 68 bytes and take 96 each, so the second one begins at 164.
    const size_t at = 68 + 96 * i;
    m.U32(at, hits[i].dwFloor).U16(at + 4, hits[i].ushLevel).U8(at + 6, hits[i].byJob);
    m.Text(at + 8, hits[i].name).U32(at + 76, hits[i].dwFlags);
  }
  return {m.Data(), m.Data() + m.Size()};
}

std::vector<uint8_t> FloorsRes(uint32_t dwFloor, const std::u16string& name) {
  // Flag 4 marks an answer with floor names. Its count is at 54, and its entries of 68 bytes, a
  // floor id and a name, start at 60, so one entry makes the 128 bytes stated at 12.
  ServerMessage m(248, 60 + 68);
  m.U32(12, 128).U8(48, 4).U16(54, 1).U32(60, dwFloor).Text(64, name);
  return {m.Data(), m.Data() + m.Size()};
}

class SearchTest : public PartyFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    search = game->m_pSearch;
    ASSERT_NE(search, nullptr);
    // The own floor is registered with a name, so hits on it can be printed with their place
    // without a floor answer.
    auto held = std::make_unique<CFloorCl>(game->m_pFloorManager);
    held->m_dwFloorId = kOwnFloor;
    held->m_strName = u"港町";
    // release gives up the pointer, so from here on the floor is the manager's to keep.
    ASSERT_TRUE(game->m_pFloorManager->RegisterFloor(held.release()));
  }
  // The search requests sent, with the link's message number left out.
  std::vector<std::vector<uint8_t>> SentSearches() {
    auto sent = Sent(247);
    // The message number in bytes 5 to 8 changes with the link, so it is replaced by the fixed
    // value that the expected request holds there. The size check covers exactly those bytes.
    for (auto& m : sent)
      if (m.size() >= 9) qvk::NPutLE32(&m[5], 0xFFFFFFFFu);
    return sent;
  }
  // Hands the answer over and insists that it is accepted; nothing is printed until Update runs.
  void Receive(const std::vector<uint8_t>& m) { ASSERT_TRUE(search->OnSearchRes(m.data(), m.size())); }
  // Runs one Update and returns only the lines it added.
  std::vector<std::u16string> Frame() {
    const size_t n = Lines().size();
    search->Update();
    return LinesSince(n);
  }
  CSearchManagerCl* search = nullptr;
};

TEST_F(SearchTest, ArgumentTextsGiveTheirRequests) {
  struct Case {
    std::u16string args;
    std::u16string name;
    uint32_t dwFlags;
    uint16_t ushMin, ushMax;
    uint32_t dwJobs;
  } cases[] = {
      {u"10", u"", 0, 10, 10, 0},
      {u"10 20", u"", 0, 10, 20, 0},
      {u"10 20 30", u"", 0, 10, 30, 0},
      {u"lfg afk", u"", 0x14, 0, 0, 0},
      {u"friend", u"", 0, 0, 0, 0},
      {u"war swd hly dev mnk eng rog", u"", 0xE0, 0, 0, 0xF},
      {u"  Bob 0", u"0", 0, 0, 0, 0},
      {u"Bob  12", u"", 0, 12, 12, 0},
      {u"\u3000相棒\u30005", u"相棒", 0, 5, 5, 0},
      {u"", u"", 0, 0, 0, 0},
  };
  // One number sets both level bounds, and with three the last becomes the upper one, so "10 20
  // 30" asks for 10 to 30. A 0 is no level but a word, and a later word replaces the name, so "
  // Bob 0" looks for "0". Two blanks in a row leave the name empty, as in "Bob  12". The
  // ideographic blank separates words too.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args.begin(), c.args.end()));
    std::vector<uint8_t> sent(kSearchReqSize);
    const CNetRequest request = BuildSearchReq(sent.data(), ParseSearchArgs(c.args), kOwnId, kOwnFloor, 0);
    EXPECT_EQ(std::vector<uint8_t>(request.Data(), request.Data() + request.Size()),
              ExpectedReq(c.name, c.dwFlags, c.ushMin, c.ushMax, c.dwJobs));
  }
}

TEST_F(SearchTest, ALongNameIsCutAndTrimRightCharsStopsAtAKeptCharacter) {
  // A name of 40 characters is cut to 31.
  EXPECT_EQ(std::u16string(ParseSearchArgs(std::u16string(40, u'x')).m_szName), std::u16string(31, u'x'));
  // The trailing mix of plain and ideographic blanks goes, but the blank between a and b stays,
  // because trimming stops at b.
  std::u16string text = u"a b \u3000 ";
  TrimRightChars(text, u" \u3000");
  EXPECT_EQ(text, u"a b");
  // Without a set of characters, null or empty, nothing is trimmed.
  TrimRightChars(text, nullptr);
  TrimRightChars(text, u"");
  EXPECT_EQ(text, u"a b");
  std::u16string all = u"   ";
  TrimRightChars(all, u" ");
  EXPECT_TRUE(all.empty());
}

TEST_F(SearchTest, OneSearchAtATimeUntilItsLastAnswerIsPrinted) {
  EXPECT_TRUE(search->RequestSearch(u"相棒", false));
  EXPECT_EQ(SentSearches(), std::vector<std::vector<uint8_t>>{ExpectedReq(u"相棒", 0, 0, 0, 0)});
  const size_t n = Lines().size();
  // The first search is still unanswered, so this one is refused with a line of its own, even
  // though it asks for the same name.
  EXPECT_FALSE(search->RequestSearch(u"相棒", false));
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"連続でサーチ要求は出せません。\n結果を待ってからリクエストしてください"});
  EXPECT_EQ(Sent(247).size(), 1u) << "the refused search sends nothing";

  Receive(HitsRes(0, 1, 1, {{kOwnFloor, 12, 1, u"相棒", 0}}));
  EXPECT_FALSE(search->IsReady()) << "not before the answer is printed";
  EXPECT_EQ(Frame(), (std::vector<std::u16string>{u"--- サーチ", u"相棒, Lv: 12, 戦士, 港町", u"--- 1件ヒットしました。"}));
  EXPECT_TRUE(search->IsReady());
  EXPECT_FALSE(search->HasResults());
}

TEST_F(SearchTest, TheWhoCommandSendsTheSearch) {
  ASSERT_NE(game->m_pChatCommands, nullptr);
  // The play screen builds the command set when a floor is entered.
  game->m_pChatCommands->Build(0, GetChatCommandTable(), nullptr, nullptr, 0);
  std::u16string error;
  // The text after the command name becomes the argument text, so this asks for the name with
  // levels 10 to 10.
  EXPECT_EQ(game->m_pPlayHooks->RunChatCommand(u"/who 相棒 10", error), 1) << std::string(error.begin(), error.end());
  EXPECT_EQ(SentSearches(), std::vector<std::vector<uint8_t>>{ExpectedReq(u"相棒", 0, 10, 10, 0)});
  EXPECT_FALSE(search->IsReady());
}

TEST_F(SearchTest, HitLinesWithTheirMarksAndFloors) {
  Receive(FloorsRes(kOtherFloor, u"森"));
  EXPECT_TRUE(Frame().empty()) << "floor names are kept, nothing printed";
  // Floor 0x99 was never named and floor 0 has no name, so their place stays empty while the
  // separator before it is still printed.
  Receive(HitsRes(0, 2, 300,
                  {{kOtherFloor, 3, 0, u"甲", 0x3},
                   {0x99, 4, 1, u"乙", 0},
                   {kOwnFloor, 5, 1, u"丙", 0x8},
                   {kOwnFloor, 0, 0, u"丁", 0x2},
                   {0, 7, 1, u"戊", 0x1}}));
  EXPECT_EQ(Frame(), (std::vector<std::u16string>{
                         u"--- サーチ",
                         u"甲, Lv: 3, 不明, 森, 参加希望, 離席中",
                         u"乙, Lv: 4, 戦士, ",
                         u"丙, ",
                         u"丁, , 参加希望",
                         u"戊, Lv: 7, 戦士, , 離席中",
                         u"--- 300件ヒットしました。上限を超えてヒットしたため検索を打ち切りました。",
                     }));
  EXPECT_TRUE(search->IsReady());
  // A later search cannot rely on these names and has to receive its own.
  EXPECT_EQ(search->GetLocationText(kOtherFloor, 0), u"") << "the floor names end with the printed answer";
}

TEST_F(SearchTest, ErrorsEndTheSearch) {
  struct Case {
    uint32_t dwError;
    std::u16string line;
  } cases[] = {{1, u"見つかりませんでした。"}, {0x1A2B, u"サーチでエラーが発生しました。 エラーコード0x00001A2B"}};
  for (const Case& c : cases) {
    // An error ends the search even though no last flag is set. The second round proves it, since
    // its request would be refused if the first error had left the search open.
    ASSERT_TRUE(search->RequestSearch(u"x", false));
    Receive(HitsRes(0, 0, 0, {}, c.dwError));
    EXPECT_EQ(Frame(), (std::vector<std::u16string>{u"--- サーチ", c.line}));
    EXPECT_TRUE(search->IsReady());
  }
}

TEST_F(SearchTest, FourAnswersAFrameAndAFloorAnswerEndsTheFrame) {
  // Only the fifth part has the last flag. The first frame prints the heading and four answers, a
  // to d, and the next one prints e and the total.
  for (uint16_t part = 0; part < 5; ++part)
    Receive(HitsRes(part, part == 4 ? 1 : 0, 5, {{0, 0, 0, std::u16string(1, u'a' + part), 0}}));
  EXPECT_EQ(Frame(), (std::vector<std::u16string>{u"--- サーチ", u"a, ", u"b, ", u"c, ", u"d, "}));
  EXPECT_EQ(Frame(), (std::vector<std::u16string>{u"e, ", u"--- 5件ヒットしました。"}));
  EXPECT_FALSE(search->HasResults());

  Receive(FloorsRes(kOtherFloor, u"森"));
  // This hit has part number 1, and the heading belongs to part 0, so none is printed below.
  Receive(HitsRes(1, 1, 1, {{kOtherFloor, 2, 0, u"f", 0}}));
  // The floor answer uses up the whole frame, and the hit behind it waits for the next Update.
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(Frame(), (std::vector<std::u16string>{u"f, Lv: 2, 不明, 森", u"--- 1件ヒットしました。"}));
}

TEST_F(SearchTest, AnotherSearchsAnswerIsDroppedAndFreesSearching) {
  ASSERT_TRUE(search->RequestSearch(u"x", false));
  // The answer belongs to search 9 while the running one is 0. Its hit is not printed, yet a new
  // search may start afterwards.
  Receive(HitsRes(0, 0, 1, {{0, 0, 0, u"z", 0}}, 0, 9));
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(search->IsReady());
}

TEST_F(SearchTest, AHostileAnswerIsBoundedAndTheQueueHasALimit) {
  // The counts claim far more entries than the message holds.
  auto m = HitsRes(0, 1, 9, {{0, 0, 0, u"only", 0}});
  // The count and the stated size are raised after the message is built, while its real length
  // stays 68 + 96 = 164 bytes. Reading has to stop after the one hit that is there.
  qvk::NPutLE16(&m[52], 0xFFFF);
  qvk::NPutLE32(&m[12], 0xFFFFFFFF);
  Receive(m);
  EXPECT_EQ(Frame(), (std::vector<std::u16string>{u"--- サーチ", u"only, ", u"--- 9件ヒットしました。"}));
  t_SearchRes res;
  EXPECT_FALSE(ReadSearchRes(m.data(), 55, res)) << "shorter than the head";

  const auto answer = HitsRes(1, 0, 0, {});
  // The loop runs kMaxQueued + 1 times and each answer is accepted, as no Update empties the queue
  // in between. The next one is refused and the count stays where it was.
  for (size_t i = 0; i <= CSearchManagerCl::kMaxQueued; ++i) Receive(answer);
  EXPECT_FALSE(search->OnSearchRes(answer.data(), answer.size()));
  EXPECT_EQ(search->QueuedCount(), CSearchManagerCl::kMaxQueued + 1);
}

// Runs searches over the link to the test server, which answers for its walking character, in
// place of answers laid out by hand.
class SearchLoopbackTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    servers.m_Game.m_WalkerName = u"相棒";
    servers.m_Game.m_Search.m_bAnswer = true;
    context->m_pPlayHooks = game->m_pPlayHooks;
  }
  std::vector<std::u16string> Search(const std::u16string& args) {
    const size_t mark = Lines().size();
    EXPECT_TRUE(search->RequestSearch(args, false));
    // Update is called inside the condition because an answer only ends the search once it has
    // been printed. Waiting without it would never see IsReady turn true.
    EXPECT_TRUE(Until(
        [&] {
          search->Update();
          return search->IsReady();
        },
        400))
        << "no answer ended the search";
    return LinesSince(mark);
  }
};

TEST_F(SearchLoopbackTest, TheOtherCharacterIsFoundByNameOrLevel) {
  const std::vector<std::u16string> found{u"--- サーチ", u"相棒, Lv: 12, 戦士, 港町", u"--- 1件ヒットしました。"};
  EXPECT_EQ(Search(u"相棒"), found);
  // The character is level 12, so the upper bound is inclusive, and the search for 13 below misses
  // it by one.
  EXPECT_EQ(Search(u"10 12"), found);
  EXPECT_EQ(Search(u"lfg"), found);
  EXPECT_EQ(Search(u"13"), (std::vector<std::u16string>{u"--- サーチ", u"見つかりませんでした。"}));
  EXPECT_EQ(Search(u"誰か"), (std::vector<std::u16string>{u"--- サーチ", u"見つかりませんでした。"}));
}

}  // namespace
