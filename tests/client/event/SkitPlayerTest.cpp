/*
 * Plays hand-built skit messages through CEventSkitManagerCl and checks the stage as the test
 * clock moves. SkitMessage assembles the bytes, StartSkit takes them, and each Update runs records
 * until one has to wait for a fade, a balloon or a timer. Characters, balloons, sprites and the
 * background are then looked up through the manager. SkitPlayerTest owns its manager, while
 * SkitEndTest uses the one in the game fixture, because it checks the end request that is sent.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <Net_LeBytes.h>

#include <string>
#include <vector>

#include "CFaceDataManager.h"
#include "Event/CEventSkitManagerCl.h"
#include "EventFixture.h"

namespace {

// A skit message: the header, the skit id and value, then the records.
class SkitMessage {
 public:
  // The records follow these 32 bytes; 423 is the message id, 9 the skit id and 4 the skit's
  // value.
  SkitMessage() : m_Bytes(32, 0) {
    m_Bytes[2] = 0;
    qvk::NPutLE16(&m_Bytes[0], 423);
    qvk::NPutLE32(&m_Bytes[24], 9);
    qvk::NPutLE32(&m_Bytes[28], 4);
  }
  // A record of `bytes` bytes (a multiple of 4) with words at offsets.
  SkitMessage& Record(uint16_t id, size_t bytes, std::vector<std::pair<size_t, uint32_t>> words = {},
                      std::vector<std::pair<size_t, uint8_t>> flags = {}) {
    // Offsets count from the record's start, and bytes not set stay 0. The length is stored in
    // words, so a 32-byte record says 8. Flags are written after words and win where the two
    // overlap.
    const size_t at = m_Bytes.size();
    m_Bytes.resize(at + bytes, 0);
    qvk::NPutLE16(&m_Bytes[at], id);
    qvk::NPutLE16(&m_Bytes[at + 2], static_cast<uint16_t>(bytes / 4));
    for (const auto& [off, v] : words) qvk::NPutLE32(&m_Bytes[at + off], v);
    for (const auto& [off, v] : flags) m_Bytes[at + off] = v;
    return *this;
  }
  // The total length goes into bytes 3 and 4 of a copy, low byte first, so it is right however
  // many records were added. One 244-byte record makes 276 bytes: 20 and 1.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b = m_Bytes;
    b[3] = static_cast<uint8_t>(b.size());
    b[4] = static_cast<uint8_t>(b.size() >> 8);
    return b;
  }

 private:
  std::vector<uint8_t> m_Bytes;
};

// x takes the low half and y the high half. The casts to 16 bits keep a negative x from spilling
// its sign into y; Pos(0, -20) is 0xFFEC0000.
uint32_t Pos(int16_t x, int16_t y) {
  return static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}

class SkitPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(1000);
    ASSERT_TRUE(skit.CreateParts(&faces));
  }
  void TearDown() override { layer::UseTestClock(false); }
  void Start(const SkitMessage& m) {
    const auto bytes = m.Bytes();
    ASSERT_TRUE(skit.StartSkit(bytes.data(), bytes.size()));
  }
  // Frames of one millisecond: tracks start when the stage first asks them.
  void After(uint32_t ms) {
    // One large step would start a queued track late, at the end of the step; stepping by a
    // millisecond keeps that delay to about one.
    for (uint32_t i = 0; i < ms; ++i) {
      layer::AdvanceTestClock(1);
      skit.Update();
    }
  }
  CSkitChara* Chara(uint32_t id) { return skit.GetCharas().Find(id); }

  // Declared before skit, so it is destroyed after it; skit was given a pointer to it.
  CFaceDataManager faces;  // without its table: faces are built with no parts
  CEventSkitManagerCl skit;
};

// Record 218's bytes: the line's text (UTF-16) with its other fields.
std::vector<std::pair<size_t, uint8_t>> LineBytes(const std::u16string& text, bool bCloseOnInput, bool bWait) {
  // The text starts at 40, two bytes per unit with the low one first. The reveal time lies at 220,
  // so a text of more than 90 units would overwrite it.
  std::vector<std::pair<size_t, uint8_t>> bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    bytes.push_back({40 + 2 * i, static_cast<uint8_t>(text[i])});
    bytes.push_back({41 + 2 * i, static_cast<uint8_t>(text[i] >> 8)});
  }
  bytes.push_back({232, bCloseOnInput ? 1 : 0});
  bytes.push_back({240, bWait ? 1 : 0});
  return bytes;
}

TEST_F(SkitPlayerTest, CommandsRunInOneFrameUntilOneWaitsForTheStage) {
  SkitMessage m;
  // Record 212 registers face 5 with the value 2, and 213 puts character 1 on the stage with that
  // face at (100, 50), fading in because byte 28 is set. 230 is a record the player does not know,
  // and 216 moves the character with a time of 0, so the move shows at once when its turn comes.
  m.Record(212, 28, {{4, 5}, {8, 2}})
      .Record(213, 32, {{4, 1}, {8, 5}, {12, 0xFFFFFFFF}, {20, Pos(100, 50)}, {24, 1}}, {{28, 1}})
      .Record(230, 8)
      .Record(216, 24, {{4, 1}, {8, Pos(200, 50)}, {12, 0}, {16, 0}});
  Start(m);
  skit.Update();
  ASSERT_NE(Chara(1), nullptr);
  EXPECT_EQ(Chara(1)->m_FaceDesc[0], 2) << "the registered face";
  EXPECT_EQ(Chara(1)->m_nExpression, CSkitChara::kDefaultExpression);
  EXPECT_EQ(Chara(1)->m_Pos.Get(), (t_TweenPoint{100, 50}));
  After(990);
  EXPECT_EQ(Chara(1)->m_Pos.Get(), (t_TweenPoint{100, 50})) << "the move waits for the fade-in";
  EXPECT_GT(Chara(1)->m_Colour.Get() >> 24, 0xF0u);
  // The fade-in takes about 1,000 ms: at 990 the colour's top byte is nearly full, at 1,010 it has
  // to be 0xFF.
  After(20);
  EXPECT_EQ(Chara(1)->m_Colour.Get(), 0xFFFFFFFFu);
  EXPECT_EQ(Chara(1)->m_Pos.Get(), (t_TweenPoint{200, 50})) << "the unknown record was skipped";
}

// A balloon reveals one character per 100 ms, and 1,500 ms after its last
// character it closes; the skit's next command waits for that.
TEST_F(SkitPlayerTest, ABalloonRevealsItsTextThenClosesAfterItsTime) {
  SkitMessage m;
  m.Record(213, 32, {{4, 1}, {24, 0}})
      .Record(218, 244, {{4, 1}, {32, 35}, {36, Pos(0, -20)}, {220, 100}, {236, 1500}}, LineBytes(u"あいうえ", false, true))
      .Record(216, 24, {{4, 1}, {8, Pos(7, 0)}});
  Start(m);
  skit.Update();
  const std::vector<t_SkitLine>* lines = skit.GetBalloons().FindLines(1);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ((*lines)[0].text, u"あいうえ");
  EXPECT_TRUE((*lines)[0].strVoice.empty());
  EXPECT_EQ((*lines)[0].dwVoice, 0u);
  After(1);  // the line starts when the stage first asks it
  // At 100 ms a character, 250 ms show two, 399 three and 400 all four. The closing time counts
  // from there, so the line ends at 400 + 1,500 = 1,900 ms.
  After(250);
  EXPECT_EQ((*lines)[0].dwShown, 2u);
  After(149);
  EXPECT_EQ((*lines)[0].dwShown, 3u);
  After(1);
  EXPECT_EQ((*lines)[0].dwShown, 4u) << "all four after 400 ms";
  After(1499);
  EXPECT_FALSE((*lines)[0].bFinished);
  EXPECT_EQ(Chara(1)->m_Pos.Get(), (t_TweenPoint{0, 0})) << "the move waits for the balloon";
  After(1);
  // The speaker's entry is gone by now, so the lines have to be looked up again rather than read
  // through the old pointer.
  EXPECT_EQ(skit.GetBalloons().FindLines(1), nullptr) << "the finished line and its speaker are gone";
  EXPECT_EQ(Chara(1)->m_Pos.Get(), (t_TweenPoint{7, 0}));
}

// The player's input closes the lines that close on input, complete or not;
// a line that does not, and a balloon for a character not on the stage, stay.
TEST_F(SkitPlayerTest, InputClosesOnlyTheLinesThatCloseOnInput) {
  SkitMessage m;
  // None of the three balloons sets the wait byte, so a single Update runs them all. The clock
  // does not move before the input, so at 1,000 ms a character the texts are still incomplete.
  m.Record(213, 32, {{4, 1}})
      .Record(218, 244, {{4, 1}, {220, 1000}}, LineBytes(u"長い台詞", true, false))
      .Record(218, 244, {{4, 1}, {220, 1000}}, LineBytes(u"残る", false, false))
      .Record(218, 244, {{4, 9}, {220, 1000}}, LineBytes(u"誰も", true, false));
  Start(m);
  skit.Update();
  ASSERT_NE(skit.GetBalloons().FindLines(1), nullptr);
  EXPECT_EQ(skit.GetBalloons().FindLines(9), nullptr) << "no character 9 on the stage";
  EXPECT_TRUE(skit.SkipTextOnInput());
  // Closing marks the line as finished but leaves it in the list; the flags are read before
  // another Update, which would remove it.
  const std::vector<t_SkitLine>& lines = *skit.GetBalloons().FindLines(1);
  EXPECT_TRUE(lines[0].bFinished);
  EXPECT_FALSE(lines[1].bFinished);
  EXPECT_FALSE(skit.SkipTextOnInput()) << "nothing left to close";
}

// The voice is named in the 24 bytes at +8; a name filling them all ends
// there. Without a game sound it does not play.
TEST_F(SkitPlayerTest, ALinesVoiceIsTheNameAtOffset8) {
  std::vector<std::pair<size_t, uint8_t>> full = LineBytes(u"声", false, false);
  std::vector<std::pair<size_t, uint8_t>> named = full;
  const std::string name = "VOICE_SKIT_0001";
  // The 15 characters leave zero bytes in the 24-byte field, and these end the name.
  for (size_t i = 0; i < name.size(); ++i) named.push_back({8 + i, static_cast<uint8_t>(name[i])});
  // 24 letters fill bytes 8 to 31, a to x, and leave no room for a NUL.
  for (size_t i = 0; i < 24; ++i) full.push_back({8 + i, static_cast<uint8_t>('a' + i % 26)});
  SkitMessage m;
  m.Record(213, 32, {{4, 1}}).Record(218, 244, {{4, 1}}, named).Record(218, 244, {{4, 1}}, full);
  Start(m);
  skit.Update();
  const std::vector<t_SkitLine>* lines = skit.GetBalloons().FindLines(1);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].strVoice, name);
  EXPECT_EQ((*lines)[1].strVoice, "abcdefghijklmnopqrstuvwx") << "bounded by its 24 bytes, not the text after";
  EXPECT_EQ((*lines)[0].dwVoice, 0u);
  skit.StopSkit(0);
  EXPECT_EQ(skit.GetBalloons().FindLines(1), nullptr);
}

// A character whose face cannot be built is not put on the stage.
TEST(SkitStage, NoFaceManagerPutsNoCharacter) {
  CEventSkitManagerCl skit;
  // A null face manager is accepted here; the lack shows later, when record 213 leaves the stage
  // empty and the skit goes on.
  ASSERT_TRUE(skit.CreateParts(nullptr));
  SkitMessage m;
  m.Record(213, 32, {{4, 1}});
  const auto bytes = m.Bytes();
  ASSERT_TRUE(skit.StartSkit(bytes.data(), bytes.size()));
  skit.Update();
  EXPECT_EQ(skit.GetCharas().Find(1), nullptr);
}

TEST_F(SkitPlayerTest, AWaitCommandHoldsTheNextCommand) {
  SkitMessage m;
  m.Record(219, 8, {{4, 2000}}).Record(213, 32, {{4, 1}});
  Start(m);
  skit.Update();
  // The wait starts with the Update at clock 1000 and runs to 3000; at exactly 3000 it still
  // holds, and 3001 releases it.
  After(2000);
  EXPECT_EQ(Chara(1), nullptr) << "the clock at the wait's end still waits";
  After(1);
  EXPECT_NE(Chara(1), nullptr) << "once the clock has passed it, the next command runs";
}

TEST_F(SkitPlayerTest, MovesQueueOnTheirTrack) {
  SkitMessage m;
  m.Record(213, 32, {{4, 1}, {24, 0}})
      .Record(216, 24, {{4, 1}, {8, Pos(10, 0)}, {12, 1}, {16, 500}})
      .Record(216, 24, {{4, 1}, {8, Pos(30, 0)}, {12, 1}, {16, 500}});
  Start(m);
  skit.Update();
  After(490);
  const int32_t early = Chara(1)->m_Pos.Get().x;
  EXPECT_GT(early, 5);
  EXPECT_LT(early, 10);
  // At 510 ms the second move has run about 10 of its 500 ms, so x has barely left 10. Had both
  // moves started together, x would already be at 30.
  After(20);
  EXPECT_GE(Chara(1)->m_Pos.Get().x, 10);
  EXPECT_LT(Chara(1)->m_Pos.Get().x, 12) << "the second move starts where the first ended";
  After(480);
  EXPECT_LT(Chara(1)->m_Pos.Get().x, 30);
  After(20);
  EXPECT_EQ(Chara(1)->m_Pos.Get(), (t_TweenPoint{30, 0})) << "two moves of 500 ms take a second";
}

TEST_F(SkitPlayerTest, AFadedOutCharacterGoesWhenIdleAndAStopClearsTheStage) {
  SkitMessage m;
  m.Record(213, 32, {{4, 1}}, {{28, 1}}).Record(213, 32, {{4, 2}}, {{28, 1}}).Record(214, 16, {{4, 1}, {8, 1}}, {{12, 1}});
  Start(m);
  skit.Update();
  // The two fade-ins take about a second each, one after the other, so the fade-out starts after
  // some 2,000 ms and has to be over by 3,100.
  After(1000);
  EXPECT_NE(Chara(1), nullptr);
  After(2100);  // the second fades in, then the first fades out
  EXPECT_EQ(Chara(1), nullptr);
  EXPECT_NE(Chara(2), nullptr);
  // The running skit has the id 9, so 8 leaves it alone, while 0 stops it whatever its id.
  skit.StopSkit(8);
  EXPECT_NE(Chara(2), nullptr) << "another skit's id";
  skit.StopSkit(0);
  EXPECT_EQ(Chara(2), nullptr);
  uint32_t words[3];
  // After the stop the end words hold 0 and 0xFFFFFFFF instead of the message's 9 and 4.
  skit.GetEndWords(words);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[1], 0xFFFFFFFFu);
}

TEST_F(SkitPlayerTest, DamagedRunsEndWhereTheyLeaveTheMessage) {
  const struct {
    const char* name;
    SkitMessage message;
  } cases[] = {
      {"a record of length 0", SkitMessage().Record(213, 32, {{4, 1}}).Record(216, 4, {}).Record(213, 32, {{4, 2}})},
      {"a record shorter than its fields", SkitMessage().Record(217, 8, {{4, 1}}).Record(218, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This player gets no CreateParts, so the records run without a stage and the skit still has
    // to end. The steps of 2,000 ms carry it past short waits.
    CEventSkitManagerCl player;
    auto bytes = c.message.Bytes();
    ASSERT_TRUE(player.StartSkit(bytes.data(), bytes.size()));
    for (int i = 0; i < 3; ++i) {
      layer::AdvanceTestClock(2000);
      player.Update();
    }
    EXPECT_FALSE(player.IsPlaying());
  }
  std::vector<uint8_t> past = SkitMessage().Record(213, 32, {{4, 1}}).Bytes();
  // Byte 34 is the length of the first record, which starts at 32. The message has 64 bytes in
  // all, so StartSkit accepts it but the record is not run.
  qvk::NPutLE16(&past[34], 100);  // the record claims 400 bytes
  EXPECT_TRUE(skit.StartSkit(past.data(), past.size()));
  skit.Update();
  EXPECT_EQ(Chara(1), nullptr);
}

TEST(SkitNames, AppendNameKeepsTheBufferTerminated) {
  char16_t buffer[CEventSkitManagerCl::kNameCapacity] = {};
  // 120 letters leave room for three of the five appended ones, then the NUL.
  std::u16string start(120, u'a');
  std::copy(start.begin(), start.end(), buffer);
  CEventSkitManagerCl::AppendName(buffer, u"bcdef");
  EXPECT_EQ(std::u16string(buffer), start + u"bcd");
  // The array is full and has no NUL. The call has to write one into the last place, which costs
  // the fourth x, or the string built below would read past the array.
  char16_t full[4] = {u'x', u'x', u'x', u'x'};
  CEventSkitManagerCl::WcsCatN(full, 4, u"y", 1);
  EXPECT_EQ(std::u16string(full), u"xxx");
}

class SkitEndTest : public eventtest::EventFixture {};

TEST_F(SkitEndTest, TheEndRequestFollowsOnceTheLastCommandHasPlayed) {
  hooks.m_bSkit = true;
  // The hooks and the message carry the same 9 and 4, the two words expected at 24 and 28 of the
  // request.
  hooks.m_adwSkit[0] = 9;
  hooks.m_adwSkit[1] = 4;
  const auto bytes = SkitMessage().Record(219, 8, {{4, 100}}).Bytes();
  ASSERT_TRUE(game->m_pSkitManager->StartSkit(bytes.data(), bytes.size()));
  game->m_pSkitManager->Update();
  EXPECT_TRUE(Sent(424).empty());
  // The wait began with the first Update, so the request is due at 101 ms, not at 100.
  layer::AdvanceTestClock(100);
  game->m_pSkitManager->Update();
  EXPECT_TRUE(Sent(424).empty()) << "the clock at the wait's end still waits";
  layer::AdvanceTestClock(1);
  game->m_pSkitManager->Update();
  const auto sent = Sent(424);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(qvk::NGetLE32(&sent[0][24]), 9u);
  EXPECT_EQ(qvk::NGetLE32(&sent[0][28]), 4u);
  EXPECT_FALSE(game->m_pSkitManager->IsPlaying());
}

}  // namespace

namespace {

TEST(SkitStage, TheSpriteTableNamesItsBanks) {
  // The whole name has to match a table entry: skit0013 has the right form but gives an empty
  // bank, and so do a longer name and one with a path in front.
  const struct {
    const char* name;
    const char* bank;
  } cases[] = {{"skit0001", "skit0001.bnd"}, {"skit0012", "skit0012.bnd"}, {"skit0015", "skit0015.bnd"},
               {"skit0013", ""},             {"skit0000", ""},             {"skit00010", ""},
               {"../skit0001", ""},          {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CSkitSpritePart::BankOf(c.name), c.bank) << c.name;
}

// Sprites and backgrounds whose files cannot be had show nothing and do not
// hold the skit.
TEST(SkitStage, MissingSpriteAndBackgroundFilesShowNothing) {
  layer::UseTestClock(true);
  CFaceDataManager faces;
  CEventSkitManagerCl skit;
  ASSERT_TRUE(skit.CreateParts(&faces));
  SkitMessage m;
  std::vector<std::pair<size_t, uint8_t>> name;
  // skit0001 is a name the sprite table knows, so it is the bank file that cannot be had, not the
  // name that is refused.
  for (size_t i = 0; i < 8; ++i) name.push_back({8 + i, static_cast<uint8_t>("skit0001"[i])});
  name.push_back({60, 1});
  m.Record(220, 64, {{4, 3}, {56, 0xFFFFFFFF}}, name).Record(223, 52, {}, {{4, 'b'}, {5, 'g'}, {48, 1}});
  const auto bytes = m.Bytes();
  ASSERT_TRUE(skit.StartSkit(bytes.data(), bytes.size()));
  skit.Update();
  skit.Update();
  EXPECT_EQ(skit.GetSprites().Find(3), nullptr);
  EXPECT_FALSE(skit.GetBackground().IsShown());
  // The clock is not advanced between the updates, so a record that waited for time would keep the
  // skit playing here.
  skit.Update();
  EXPECT_FALSE(skit.IsPlaying()) << "the end request followed";
  layer::UseTestClock(false);
}

}  // namespace
