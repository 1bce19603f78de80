// Macros from their run, and the macro run stepped frame by frame.
#include <gtest/gtest.h>

#include "CMacroDataCl.h"
#include "CMacroStateCl.h"
#include "PlayerRecordRun.h"
#include "RunFixture.h"

using playertest::RunOver;
using zorvtest::PlayerRecordRun;

namespace {

// Record 183 opens a macro, and the 184 and 185 records after it add its title and lines, each
// naming that macro at byte 4. The 0xFFFE at byte 12 is read as a signed 16-bit value, which gives
// icon number -2.
TEST(MacroRun, DecodesNumbersIconsTitlesAndLines) {
  PlayerRecordRun r;
  r.Rec(182);
  r.Rec(183).At(4).U32(3).At(8).U32(16).At(12).U16(0xFFFE).At(16).U32(0xAB);
  r.Rec(184).At(4).U32(3).At(16).Text(u"挨拶");
  r.Rec(185).At(4).U32(3).At(8).U32(4).At(16).Text(u"bye");
  // Line slots run from 0 to 4. A record for slot 5 is dropped without failing the decode, so
  // macro 4 after it is still read.
  r.Rec(185).At(4).U32(3).At(8).U32(5).At(16).Text(u"lost");
  r.Rec(183).At(4).U32(4).At(20);
  r.Rec(186);
  CMacroDataCl map;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CMacroDataCl::Decode(run.run, run.first, map, true));
  const t_MacroData* macro = map.Find(3);
  ASSERT_NE(macro, nullptr);
  EXPECT_EQ(macro->m_dwIconGroup, 16u);
  EXPECT_EQ(macro->m_shIconNumber, -2);
  EXPECT_EQ(macro->m_dwValueA, 0xABu);
  EXPECT_EQ(macro->m_Title, u"挨拶");
  EXPECT_EQ(macro->GetLine(4), u"bye");
  EXPECT_EQ(macro->GetLine(5), u"");
  EXPECT_TRUE(macro->IsLineEmpty(0));
  EXPECT_NE(map.Find(4), nullptr);

  // A line record must name the macro opened just before it, here 4. Number 3 fails like 9,
  // although the run above held a macro 3. Macro 4, read before the bad record, stays in the map.
  for (uint32_t number : {3u, 9u}) {
    PlayerRecordRun bad;
    bad.Rec(182);
    bad.Rec(183).At(4).U32(4).At(20);
    bad.Rec(185).At(4).U32(number).At(16).Text(u"x");
    RunOver badRun(bad.Bytes());
    EXPECT_FALSE(CMacroDataCl::Decode(badRun.run, badRun.first, map, true)) << number;
    EXPECT_NE(map.Find(4), nullptr);
  }
}

class MacroStepping : public ::testing::Test {
 protected:
  void SetUp() override {
    state.SetLineRunner([this](const std::u16string& line) { sent.emplace_back(frame, line); });
  }
  void Put(uint32_t number, const std::vector<std::u16string>& lines) {
    auto macro = std::make_unique<t_MacroData>();
    macro->m_dwNumber = number;
    for (size_t i = 0; i < lines.size(); ++i) macro->SetLine(static_cast<int>(i), lines[i].c_str());
    macros.Put(number, std::move(macro));
  }
  // Steps frames until the run ends (at most the limit); the frame of the
  // last step.
  int RunToEnd(int limit = 10000) {
    while (state.Number() != 0 && frame < limit) Step();
    return frame;
  }
  void Step() {
    // Counted before the update, so a line sent by the first update is stamped 1.
    ++frame;
    state.Update(&macros);
  }

  CMacroDataCl macros;
  CMacroStateCl state;
  int frame = 0;
  std::vector<std::pair<int, std::u16string>> sent;
};

// Frame 1 sends hello and frame 7 reaches the wait line, which adds 10 x 6 frames to the usual 6,
// so bye leaves on frame 7 + 66 = 73. The empty lines between them cost no frames.
TEST_F(MacroStepping, SendsLinesSixFramesApartAndWaitsOnWaitLines) {
  Put(1, {u"hello", u"", u"/wait 10", u"", u"bye"});
  state.Start(1);
  EXPECT_EQ(RunToEnd(), 73);
  EXPECT_EQ(sent, (std::vector<std::pair<int, std::u16string>>{{1, u"hello"}, {73, u"bye"}}))
      << "the wait line comes 6 frames after hello and waits 6 + 60 frames";
  EXPECT_FALSE(state.IsRunning());
  EXPECT_EQ(state.Wait(), 0) << "the run ends at once after its last line";
}

TEST_F(MacroStepping, WaitLinesByTheirWordAndNumber) {
  // The word matches in any case but needs a space after it. Leading digits count, so 3x is 3; a
  // missing or negative number adds nothing, and 9999 is capped at 600, or 3600 frames.
  const struct {
    const char16_t* line;
    int frames;  // until the line after it is sent; -1: the line is sent itself
  } cases[] = {
      {u"/WAIT 5", 6 + 30},     {u"/Wait +2", 6 + 12}, {u"/wait   3x", 6 + 18}, {u"/wait 9999", 6 + 3600},
      {u"/wait -3", 6},         {u"/wait ", 6},        {u"/wait x", 6},         {u"/wait5", -1},
      {u"/waiting 5", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
    Put(2, {u"a", c.line, u"b"});
    sent.clear();
    frame = 0;
    state.Start(2);
    RunToEnd();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().second, u"b");
    if (c.frames < 0) {
      ASSERT_EQ(sent.size(), 3u);
      EXPECT_EQ(sent[1], std::make_pair(7, std::u16string(c.line)));
    } else {
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(sent.back().first, 7 + c.frames);
    }
  }
}

TEST_F(MacroStepping, ATrailingWaitLineEndsTheRunAtOnce) {
  Put(3, {u"a", u"/wait 100"});
  state.Start(3);
  EXPECT_EQ(RunToEnd(), 7);
  EXPECT_EQ(state.Wait(), 0);
}

// Starting macro 5 cuts the wait from 606 to 6. Its empty first line still takes a turn of six
// frames, so the first text leaves on frame 1 + 6 + 6 = 13.
TEST_F(MacroStepping, StartingAnotherMacroCutsTheWaitAndStartsAtItsFirstLine) {
  Put(4, {u"/wait 100", u"never"});
  Put(5, {u"", u"first", u"second"});
  state.Start(4);
  Step();
  EXPECT_EQ(state.Wait(), 606);
  EXPECT_TRUE(state.IsRunning());
  state.Start(5);
  EXPECT_EQ(state.Wait(), 6);
  RunToEnd();
  EXPECT_EQ(sent, (std::vector<std::pair<int, std::u16string>>{{13, u"first"}, {19, u"second"}}));
}

TEST_F(MacroStepping, TheRunStopsWhenItsMacroGoesAway) {
  Put(6, {u"a", u"b", u"c"});
  state.Start(6);
  Step();
  // Putting null removes the macro while the wait after its first line is still running. The next
  // update ends the run at once, so the macro is looked up before the wait is over.
  macros.Put(6, nullptr);
  Step();
  EXPECT_EQ(state.Number(), 0u);
  EXPECT_EQ(state.Wait(), 0);
  state.Start(6);
  state.Update(nullptr);
  EXPECT_EQ(state.Number(), 0u) << "without a macro map";
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MacroStepping, ALineThatDeletesTheMacroWhileItRunsIsSafe) {
  Put(7, {u"a", u"b"});
  // This runner empties the map from inside the update, so the update must not use its macro
  // pointer once the runner has returned.
  state.SetLineRunner([this](const std::u16string&) { macros.Clear(); });
  state.Start(7);
  Step();
  Step();
  EXPECT_EQ(state.Number(), 0u);
}

TEST(Macros, ANewMacroAndTheCopyBuffer) {
  t_MacroData macro;
  macro.SetLine(2, u"x");
  macro.m_dwValueA = 3;
  CMacroDataCl::InitNewMacro(macro, 12);
  EXPECT_EQ(macro.m_dwNumber, 12u);
  EXPECT_EQ(macro.m_dwIconGroup, 16u);
  EXPECT_EQ(macro.m_shIconNumber, 0);
  EXPECT_EQ(macro.m_dwValueA, 0u);
  EXPECT_TRUE(macro.IsLineEmpty(2));

  CMacroStateCl state;
  EXPECT_EQ(state.GetCopy(), nullptr);
  macro.SetTitle(u"copied");
  state.SetCopy(macro);
  macro.SetTitle(u"changed");
  ASSERT_NE(state.GetCopy(), nullptr);
  EXPECT_EQ(state.GetCopy()->m_Title, u"copied");
  state.ClearCopy();
  EXPECT_EQ(state.GetCopy(), nullptr);
}

}  // namespace
