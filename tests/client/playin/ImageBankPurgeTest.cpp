// The field's step frees unused image-bank textures at most every 300,000 ms:
// its first step only starts the wait, and a clock that went back restarts
// it. A purge is seen as the wait starting again at that step.
#include <gtest/gtest.h>

#include "CTaskPlayMain.h"

namespace {

TEST(ImageBankPurge, NeverTwiceWithin300000MsAndABackwardsClockRestartsTheWait) {
  CTaskPlayMain task(nullptr);
  const struct {
    uint32_t now;
    uint32_t clock;  // the wait's start afterwards
    const char* what;
  } steps[] = {
      {70000, 70000, "the first step starts the wait"},
      {369999, 70000, "299,999 ms on: no purge"},
      {370000, 370000, "300,000 ms on: a purge"},
      {370001, 370000, "not again at once"},
      {20000, 20000, "a clock that went back restarts the wait"},
      {319999, 20000, "299,999 ms from there: no purge"},
      {320000, 320000, "300,000 ms from there: a purge"},
  };
  for (const auto& s : steps) {
    task.PurgeImageBanks(s.now);
    EXPECT_EQ(task.GetPurgeClock(), s.clock) << s.what;
  }
}

}  // namespace
