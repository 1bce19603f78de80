// The headless session played round after round for a span of game time
// under the test clock: ZORV_SOAK_MINUTES game minutes (1 by default, so that
// the suite stays quick; scripts/soak runs 30). Each round walks east and
// back, opens and closes the status window by its key, says a chat line, and
// the second round and every fifth after it fights the loopback server's
// battle. The resident memory
// is sampled every game minute and may not grow past the first minutes; the
// client's log takes no error line.
#include "../DirectPlayIn.h"
#include "../HeadlessClient.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWUISystem.h"
#include "ChunkWriter.h"
#include "GameModes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr int kFramesPerMinute = 60 * 1000 / 16;
// Past these minutes the allocator's caches have filled; later growth is a leak.
constexpr int kWarmUpMinutes = 5;
// What later minutes may add to the most memory the warm-up held.
constexpr long kGrowthAllowance = 16L << 20;
constexpr uint32_t kStatusWindow = 20;

int SoakMinutes() {
  const char* text = std::getenv("ZORV_SOAK_MINUTES");
  const int minutes = text != nullptr ? std::atoi(text) : 1;
  return std::max(minutes, 1);
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Lines of the client's log that report a failure.
std::vector<std::u16string> ErrorLines(const std::u16string& log) {
  static const std::u16string kMarks[] = {u"Error", u"error", u"failed", u"Failed", u"dropped", u"失敗", u"エラー"};
  std::vector<std::u16string> found;
  for (size_t at = 0; at < log.size();) {
    const size_t end = std::min(log.find(u'\n', at), log.size());
    const std::u16string line = log.substr(at, end - at);
    if (std::any_of(std::begin(kMarks), std::end(kMarks),
                    [&](const std::u16string& mark) { return line.find(mark) != std::u16string::npos; }))
      found.push_back(line);
    at = end + 1;
  }
  return found;
}

class HeadlessSoak : public HeadlessClient {
 protected:
  // Frames until `done`, the resident memory sampled every game minute.
  bool UntilSampled(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      Frame();
      if (steps >= nextSample) {
        samples.push_back(ResidentBytes());
        nextSample += kFramesPerMinute;
      }
    }
    return done();
  }
  // A key of the keyboard device with a modifier held, as a hand presses it.
  void Chord(BYTE modifier, BYTE key) {
    for (BYTE dik : {modifier, key}) {
      layer::headless::DeviceKey(dik, true);
      UntilSampled([] { return false; }, 2);
    }
    for (BYTE dik : {key, modifier}) {
      layer::headless::DeviceKey(dik, false);
      UntilSampled([] { return false; }, 2);
    }
  }
  bool StatusShown() const {
    const CGWBase* status = Context()->m_pUISystem->FindTopLevelByCtrlID(kStatusWindow);
    return status != nullptr && (status->GetStyle() & GWS_VISIBLE) != 0;
  }
  size_t Count(const std::vector<loopback::t_ClientMessage>& log, uint16_t type) { return Sent(log, type).size(); }

  void Walk(int x) {
    const size_t walks = Count(servers->m_Game.m_Log, 66);
    Click({"ground", 0, x, 300, kAnyColour});
    ASSERT_TRUE(UntilSampled([&] { return Count(servers->m_Game.m_Log, 66) > walks; })) << "walk asked for";
    CActorManagerCl& actors = *Context()->m_pActorManager;
    ASSERT_TRUE(UntilSampled([&] { return !actors.GetOwnActor()->IsMoving(); })) << "walk ended";
  }
  void ToggleStatus(bool shown) {
    Chord(DIK_LMENU, DIK_S);
    ASSERT_TRUE(UntilSampled([&] { return StatusShown() == shown; }, 120)) << "status window " << shown;
  }
  // A line of its own each round: the same line is said only three times in 10 s.
  void SayLine(int round) {
    const size_t said = Count(servers->m_Game.m_Log, 81);
    Key(VK_RETURN, DIK_RETURN);
    Type("soak" + std::to_string(round));
    Key(VK_RETURN, DIK_RETURN);
    ASSERT_TRUE(UntilSampled([&] { return Count(servers->m_Game.m_Log, 81) > said; }, 300)) << "chat line said";
  }
  void FightBattle() {
    servers->m_Game.m_Battle.Start(-1, -1);
    ASSERT_TRUE(UntilSampled([&] { return Mode() == kModeBattle; }, 600)) << "battle opened";
    ASSERT_TRUE(UntilSampled([&] { return Mode() == kModePlayMain; }, 6000)) << "battle ended";
  }
  void Round(int round) {
    ASSERT_NO_FATAL_FAILURE(Walk(464));
    ASSERT_NO_FATAL_FAILURE(Walk(336));
    ASSERT_NO_FATAL_FAILURE(ToggleStatus(true));
    ASSERT_NO_FATAL_FAILURE(ToggleStatus(false));
    ASSERT_NO_FATAL_FAILURE(SayLine(round));
    if (round % 5 == 1) {
      ASSERT_NO_FATAL_FAILURE(FightBattle());
    }
    // The servers' records of what they got are the test's, not the client's.
    servers->m_Game.m_Log.clear();
    servers->m_Master.m_Log.clear();
  }

  std::vector<long> samples;
  int nextSample = 0;
};

TEST_F(HeadlessSoak, RoundsOfPlayHoldTheirMemoryAndLogNoError) {
  const int minutes = SoakMinutes();
  ASSERT_TRUE(Until([&] { return Mode() == kModeFirstTitle; }));
  ASSERT_TRUE(EnterFieldDirectly(*servers, [&](const std::function<bool()>& done) { return Until(done); }));
  nextSample = steps;
  const int end = steps + minutes * kFramesPerMinute;
  for (int round = 0; steps < end; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_NO_FATAL_FAILURE(Round(round));
  }
  std::printf("[soak] %d game minutes, resident MB by minute:", minutes);
  for (long bytes : samples) std::printf(" %.1f", double(bytes) / (1 << 20));
  std::printf("\n");
  if (samples.size() > size_t(kWarmUpMinutes) + 1) {
    const long warm = *std::max_element(samples.begin(), samples.begin() + kWarmUpMinutes + 1);
    const long later = *std::max_element(samples.begin() + kWarmUpMinutes + 1, samples.end());
    EXPECT_LE(later - warm, kGrowthAllowance) << "memory grew after the first " << kWarmUpMinutes << " minutes";
  }
  app->m_Log.Flush(0);
  for (const std::u16string& line : ErrorLines(zorvtest::ReadUtf16File(folder.Path() / "log" / "client_0.log")))
    ADD_FAILURE() << "log: " << zorvtest::Utf8(line);
}

}  // namespace
