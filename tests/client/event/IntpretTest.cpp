/*
 * Feeds small scripts to CIntpret and checks what lies on the stack, which native calls were made
 * and when a frame is given up. Many tests go through RunToEnd, which needs the script to end
 * within a single Run; the native, wait and work tests call Run once for each frame and steer a
 * RecordingExFunc or the test clock in between. Run returns true while the script has more to do
 * and false once it has ended. Expected stacks read from the bottom slot to the top.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Event/CExScript.h"
#include "ScriptTestKit.h"

namespace {

using namespace eventtest;

// Start puts this value in the bottom slot, so a script that pops all it pushed leaves {77}.
constexpr int32_t kStart = 77;

// Runs a script to its end within one frame; the stack from the bottom (the
// start value first).
std::vector<int32_t> RunToEnd(std::unique_ptr<CScriptInfo> script) {
  CIntpret in;
  EXPECT_EQ(in.Start(script.get(), nullptr, nullptr, nullptr, kStart), CIntpret::START_OK);
  // False means the script ended; a listing that yields, waits or spends the frame's budget fails
  // here.
  EXPECT_FALSE(in.Run());
  return StackOf(in);
}

std::vector<int32_t> RunToEnd(const std::string& listing) {
  return RunToEnd(Script(listing));
}

// The operand pushed last is the left one: push 3, push 10, sub gives 10 - 3 = 7. DROP and RESERVE
// count bytes, four to a slot: drop 8 takes the two slots under the top, so 1, 2, 3 becomes 3, and
// reserve 3 rounds down to no slot. In a called routine the argument sits at l:-16 and the first
// local at l:0, with three slots between them that the call fills; return leaves the result above
// the argument, hence 6, 36.
TEST(Intpret, EachInstructionAsItsTableGives) {
  const struct {
    const char* name;
    const char* listing;
    std::vector<int32_t> stack;
  } cases[] = {
      {"end at once", "end", {kStart}},
      {"push immediate", "push 5\npush -3\nend", {kStart, 5, -3}},
      {"pop", "push 5\npop 0\nend", {kStart}},
      {"sub: the top is the left operand", "push 3\npush 10\nsub\nend", {kStart, 7}},
      {"lt with the same pushes", "push 3\npush 10\nlt\nend", {kStart, 0}},
      {"gt ge le eq ne", "push 3\npush 10\ngt\npush 3\npush 3\nge\npush 3\npush 4\nle\npush 2\npush 2\neq\npush 2\npush 2\nne\nend",
       {kStart, 1, 1, 0, 1, 0}},
      {"or xor and", "push 12\npush 10\nor\npush 12\npush 10\nxor\npush 12\npush 10\nand\nend", {kStart, 14, 6, 8}},
      {"shl by 33 shifts by 1", "push 33\npush 1\nshl\nend", {kStart, 2}},
      {"shr fills the sign", "push 1\npush -8\nshr\nend", {kStart, -4}},
      {"add wraps", "push 1\npush 2147483647\nadd\nend", {kStart, INT32_MIN}},
      {"mul keeps the low bits", "push 65536\npush 65537\nmul\nend", {kStart, 65536}},
      {"div truncates toward zero", "push 2\npush -7\ndiv\nend", {kStart, -3}},
      {"mod has the sign of a", "push 2\npush -7\nmod\nend", {kStart, -1}},
      {"div by zero gives 0", "push 0\npush 5\ndiv\nend", {kStart, 0}},
      {"mod by zero gives 0", "push 0\npush 5\nmod\nend", {kStart, 0}},
      {"min / -1 does not trap", "push -1\npush -2147483648\ndiv\npush -1\npush -2147483648\nmod\nend",
       {kStart, INT32_MIN, 0}},
      {"unary", "push 5\nbitnot\npush 0\nnot\npush 7\nnot\npush -4\nplus\npush -2147483648\nneg\nend",
       {kStart, -6, 1, 0, -4, INT32_MIN}},
      {"drop 0 leaves the stack", "push 1\npush 2\ndrop 0\nend", {kStart, 1, 2}},
      {"drop 8 keeps the top", "push 1\npush 2\npush 3\ndrop 8\nend", {kStart, 3}},
      {"reserve 3 pushes nothing", "reserve 3\nend", {kStart}},
      {"reserve 8 pushes two zeros", "reserve 8\nend", {kStart, 0, 0}},
      {"store keeps the value", ".data g 0\npush 9\nstore g:g\npush g:g\nend", {kStart, 9, 9}},
      {"inc and dec push the new value", ".data g 5\ninc g:g\ndec g:g\ndec g:g\nend", {kStart, 6, 5, 4}},
      {"jz taken", "push 0\njz @skip\npush 1\nskip: push 2\nend", {kStart, 2}},
      {"jz not taken", "push 4\njz @skip\npush 1\nskip: push 2\nend", {kStart, 1, 2}},
      {"jnz taken to a global target", "push 4\njnz skip\npush 1\nskip: push 2\nend", {kStart, 2}},
      {"jmp backward counts from its own word",
       ".data n 3\nloop: dec g:n\njz @out\njmp @loop\nout: push g:n\nend", {kStart, 0}},
      {"call and return with an argument and a local",
       "push 6\ncall @sq\nend\n"
       "sq: reserve 4\npush l:-16\nstore l:0\npop 0\npush l:0\npush l:0\nmul\nreturn",
       {kStart, 6, 36}},
      {"a target kind without an address ends the script", "push 1\njmp 12\npush 2\nend", {kStart, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunToEnd(c.listing), c.stack);
  }
}

// The switch takes its key off the stack and, on a miss, runs on into the next instruction, here
// push -1. The table lists its keys in rising order, which a binary search depends on.
TEST(Intpret, SwitchFindsItsKeyByBinarySearch) {
  const std::string body =
      ".switch t 1 one 5 five 9 nine\n"
      "switch &t 3\npush -1\nend\n"
      "one: push 1\nend\nfive: push 5\nend\nnine: push 9\nend\n";
  // 5 is the middle entry and 1 and 9 are the ends; 6 falls into a gap, 0 and 10 lie outside the
  // table.
  const struct {
    int32_t key;
    int32_t result;
  } cases[] = {{5, 5}, {1, 1}, {9, 9}, {6, -1}, {0, -1}, {10, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(RunToEnd("push " + std::to_string(c.key) + "\n" + body), (std::vector<int32_t>{kStart, c.result}));
  }
  EXPECT_EQ(RunToEnd(".switch t 4 -\npush 4\nswitch &t 1\npush -1\nend\n" "x: push 4\nend"), (std::vector<int32_t>{kStart, -1}))
      << "a target of 0xFFFFFFFF is no match";
}

// 35 and 0xFFFF have no instruction; 0x10000, 5 pushes 5 and 14 ends. If 0xFFFF swallowed the word
// after it, the push would be lost and the 5 would run as an opcode.
TEST(Intpret, UnknownOpcodesAreSkippedAsOneWord) {
  auto script = RawScript({35, 0xFFFF, 0x10000, 5, 14});
  CIntpret in;
  in.Start(script.get(), nullptr, nullptr, nullptr, kStart);
  EXPECT_FALSE(in.Run());
  EXPECT_EQ(StackOf(in), (std::vector<int32_t>{kStart, 5}));
}

TEST(Intpret, NativeCallsSeeTheirArgumentsAndYieldTheFrame) {
  auto script = Script(
      ".text hello \"hello\"\n"
      "push &hello\ncallnative 0\ndrop 4\npop 0\n"
      "push 10\npush 20\ncallnative 1\npush 99\nend");
  RecordingExFunc ex;
  // Each native call hands this back as its result, which lands above the arguments. The script
  // cleans up after native 0 itself: drop 4 removes the argument under the result, pop 0 the
  // result.
  ex.m_nNextResult = 42;
  CIntpret in;
  ASSERT_EQ(in.Start(script.get(), &ex, nullptr, nullptr, kStart), CIntpret::START_OK);
  EXPECT_TRUE(in.Run()) << "native 1 yields";
  ASSERT_EQ(ex.m_Calls.size(), 2u);
  EXPECT_EQ(ex.m_Calls[0].index, 0u);
  EXPECT_EQ(ex.m_Calls[0].text, "hello");
  EXPECT_EQ(ex.m_Calls[1].a, 10);
  EXPECT_EQ(ex.m_Calls[1].b, 20);
  EXPECT_EQ(StackOf(in), (std::vector<int32_t>{kStart, 10, 20, 42}));
  ex.m_bBusy = true;
  // The push 99 must not run yet, so the stack keeps its four values although Run is called again.
  EXPECT_TRUE(in.Run());
  EXPECT_EQ(StackOf(in).size(), 4u) << "nothing runs while the native object is busy";
  ex.m_bBusy = false;
  EXPECT_FALSE(in.Run());
  EXPECT_EQ(StackOf(in).back(), 99);
}

TEST(Intpret, AWaitHoldsTheScriptUntilTheClockPassesIt) {
  layer::UseTestClock(true);
  layer::SetTestClock(0xFFFFFF00u);  // the wait crosses the clock's wrap
  auto script = Script("callnative 2\npush 5\nend");
  RecordingExFunc ex;
  CIntpret in;
  in.Start(script.get(), &ex, nullptr, nullptr, kStart);
  EXPECT_TRUE(in.Run());
  // The wait ends at 0xFFFFFF00 + 1000, which wraps to 744. Comparing the two clock values
  // directly would take the wait as over at once; here the clock stands at 743 and the script is
  // still held.
  layer::AdvanceTestClock(999);
  EXPECT_TRUE(in.Run());
  EXPECT_EQ(StackOf(in).size(), 2u) << "nothing ran during the wait";
  layer::AdvanceTestClock(1);
  EXPECT_FALSE(in.Run());
  EXPECT_EQ(StackOf(in).back(), 5);
  // The test clock stays switched on beyond this test unless it is turned off here.
  layer::UseTestClock(false);
}

TEST(Intpret, StartResults) {
  auto script = Script("end");
  CIntpret in;
  EXPECT_EQ(in.Start(nullptr, nullptr, nullptr, nullptr, 0), CIntpret::START_NO_SCRIPT);
  RecordingExFunc refusing;
  refusing.m_bStart = false;
  EXPECT_EQ(in.Start(script.get(), &refusing, nullptr, nullptr, 0), CIntpret::START_REFUSED);
  auto importing = Script("push x:missing\nend");
  // An empty library defines no name, so the import cannot be resolved and is listed in errors. No
  // native object is passed, so a refusal cannot hide the link result.
  CExScript library;
  CExScript::ErrorList errors;
  EXPECT_EQ(in.Start(importing.get(), nullptr, &library, &errors, 0), CIntpret::START_LINK_FAILED);
  EXPECT_EQ(errors, std::vector<std::string>{"missing"});
}

// The image's last word holds no operand: instructions without one run
// there, those with one end the script before they touch the stack, and a
// global may lie in it (raw code starts at byte 32, so word i is at 32 + 4i).
TEST(Intpret, TheImagesLastWord) {
  // The image ends with the last word given: four words cover bytes 32 to 47, so a global at 44
  // just fits and one at 46 would need bytes 48 and 49. The push, store and call rows leave the 5
  // on the stack, while the switch row expects its key already taken.
  const struct {
    const char* name;
    std::vector<uint32_t> words;
    std::vector<int32_t> stack;
  } cases[] = {
      {"an add runs, then the script runs off the end", {0x10000, 5, 0x10000, 3, 26}, {kStart, 8}},
      {"a push ends the script", {0x10000, 5, 0x10000}, {kStart, 5}},
      {"a store ends the script", {0x10000, 5, 0x20002}, {kStart, 5}},
      {"a call ends the script", {0x10000, 5, 0x100009}, {kStart, 5}},
      {"a switch ends the script", {0x10000, 5, 0x01010008}, {kStart}},
      {"a global in it is read", {0x20000, 44, 14, 1234}, {kStart, 1234}},
      {"a global in it is written", {0x10000, 9, 0x20002, 60, 0x20000, 60, 14, 0}, {kStart, 9, 9}},
      {"a global across the end ends the script", {0x20000, 46, 14, 1234}, {kStart}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunToEnd(RawScript(c.words)), c.stack);
  }
}

// Hostile scripts end or give up the frame; none reads or writes outside its
// image or the stack, and none holds the frame.
TEST(Intpret, DamagedScriptsEndOrYieldWithoutTouchingOtherMemory) {
  // In the return row the call goes 8 bytes on from its own word, to the push of 999; the store at
  // l:-8 then overwrites one of the three slots the call filled, so the return meets a script id
  // that no script has.
  const struct {
    const char* name;
    std::vector<uint32_t> words;
  } cases[] = {
      {"runs off the end", {0x10000, 1}},
      {"jumps outside the image", {0x20007, 0x7FFFFFF0}},
      {"global outside the image", {0x20000, 0xFFFFFFFC}},
      {"local below the stack", {0x40000, 0x80000000}},
      {"local above the stack", {0x40002, 0x7FFFFFFC}},
      {"unlinked external", {0x200000, 5, 0, 14}},
      {"return to an unknown script", {0x100009, 8, 0x10000, 999, 0x40002, 0xFFFFFFF8, 13}},
      {"pops below the stack", {1, 0, 1, 0, 1, 0, 15, 14}},
      {"drops far more than there is", {0x1000B, 0xFFFFFFFF, 14}},
      {"reserves far more than there is", {0x1000C, 0xFFFFFFFF, 0x1000C, 0xFFFFFFFF, 14}},
      {"switch table outside the image", {0x10000, 1, 0x01010008, 0xFFFFFFF0, 100, 14}},
      {"native call without a native object", {0x1000A, 3, 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stacks are not compared; the check is RunToEnd's own, that Start accepts the script and
    // Run ends it within one frame.
    RunToEnd(RawScript(c.words));
  }
  // A jump of 0 bytes from its own word lands on itself, so just the work budget can stop the
  // frame.
  auto forever = RawScript({0x100007, 0});
  CIntpret in;
  in.Start(forever.get(), nullptr, nullptr, nullptr, kStart);
  EXPECT_TRUE(in.Run()) << "an endless loop gives up the frame";
  EXPECT_TRUE(in.Run());
  EXPECT_FALSE(in.IsEnded());
}

// A frame's work has a bound whatever the script: each instruction costs one
// unit, RESERVE and DROP one more for each slot; a frame stops once it has
// spent kWorkPerRun, overshooting by at most one instruction's cost.
TEST(Intpret, AFramesWorkIsBoundedWhateverTheScriptDoes) {
  std::string straight;
  // 500 pairs make 1,000 instructions at one unit each; the call, pop and jump that close the
  // round add the 3 in nCost.
  for (int i = 0; i < 500; ++i) straight += "push 1\npop 0\n";
  const struct {
    const char* name;
    std::string body;
    // For the first row 524,284 bytes are 131,071 slots, paid once by RESERVE and once by DROP: 2
    // + 262,142 + 3 = 262,147. DROP leaves one slot, so the next round starts from the same depth.
    int64_t nCost;  // of one round of the loop below, by the rule above
  } cases[] = {
      {"the whole stack reserved and dropped", "reserve 524284\ndrop 524284\n", 2 + 2 * 131071 + 3},
      {"long straight code between jumps", straight, 1000 + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Native 0 neither yields nor waits, so it serves as a round counter without ending the frame.
    auto script = Script("top: " + c.body + "callnative 0\npop 0\njmp @top\n");
    RecordingExFunc ex;
    CIntpret in;
    ASSERT_EQ(in.Start(script.get(), &ex, nullptr, nullptr, kStart), CIntpret::START_OK);
    EXPECT_TRUE(in.Run());
    const int64_t nWork = static_cast<int64_t>(ex.m_Calls.size()) * c.nCost;
    // The count misses a round cut off by the budget, so the lower bound leaves room for two
    // rounds; the upper one allows a last instruction that costs a whole stack.
    EXPECT_LE(nWork, CIntpret::kWorkPerRun + int64_t{CIntpret::kStackSlots});
    EXPECT_GT(nWork, CIntpret::kWorkPerRun - 2 * c.nCost) << "the frame spends its budget";
    const size_t nRounds = ex.m_Calls.size();
    EXPECT_TRUE(in.Run());
    EXPECT_GT(ex.m_Calls.size(), nRounds) << "the next frame goes on";
  }
}

}  // namespace
