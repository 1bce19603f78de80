// The battle scene's drawing order: the unmarked combatants, then those
// under the pointer, then the target (the own combatant is drawn apart,
// last); their flags; the pointer's pulsing grey; the HUD hooks.
#include <gtest/gtest.h>

#include <vector>

#include "Battle/BattleDrawHooks.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/DrawBattleScene.h"

namespace {

// Only x is set, as the order does not come from the position here. A party of 0 means none, so
// such a combatant does not count as a party mate of the own one.
t_BtlActorCreateInfo Info(uint64_t uid, int32_t x, bool bOwn = false, uint32_t dwParty = 0) {
  t_BtlActorCreateInfo info;
  info.qwUid = uid;
  info.dwKind = bOwn ? 1 : 2;
  info.anPos[0] = x;
  info.bOwn = bOwn;
  info.dwPartyId = dwParty;
  return info;
}

TEST(BattleDrawOrder, UnmarkedThenPointedThenTargetOwnApart) {
  CBtlActorManagerCl actors;
  CBtlActorCl* own = actors.Create(Info(1, 500, true, 7));
  CBtlActorCl* a = actors.Create(Info(2, 100));
  CBtlActorCl* b = actors.Create(Info(3, 200));
  CBtlActorCl* c = actors.Create(Info(4, 300));
  CBtlActorCl* d = actors.Create(Info(5, 400, false, 7));
  own->SetTargetUid(2);
  std::vector<CBtlActorCl*> all;
  actors.CopyActors(all);
  // The combatant a is both the own target (uid 2) and under the pointer. It must appear once, in
  // the target's place, which leaves four entries for five combatants.
  const std::vector<t_BtlDrawEntry> order = OrderBattleActors(all, own, {c, a}, false);
  ASSERT_EQ(order.size(), 4u) << "the own combatant is not in the list";
  EXPECT_EQ(order[0].pActor, b);
  EXPECT_EQ(order[1].pActor, d);
  EXPECT_EQ(order[2].pActor, c) << "under the pointer";
  EXPECT_EQ(order[3].pActor, a) << "the target last, though under the pointer too";
  EXPECT_EQ(order[0].dwFlags, 0u);
  EXPECT_EQ(order[1].dwFlags, 0xC0u) << "a party member shows both gauges";
  // 0x58 is 0x40 + 0x10 + 0x08; being the target as well adds 0x20 and makes 0x78.
  EXPECT_EQ(order[2].dwFlags, 0x58u);
  EXPECT_EQ(order[3].dwFlags, 0x78u);
  // With names on even b, whose flags were 0 above, gets both gauges (0xC0) and the name (0x08).
  const std::vector<t_BtlDrawEntry> named = OrderBattleActors(all, own, {}, true);
  for (const t_BtlDrawEntry& e : named) EXPECT_EQ(e.dwFlags & 0xC8u, 0xC8u) << "names on";
}

TEST(BattleDrawOrder, PointerGreyPulses) {
  // A cycle lasts 664 ms: dark for the first 332, then up for 166 and down for 166. At 400 ms, 68
  // ms into the rise, the value is 52 and 85 percent of it, cut to a whole number, is 44.
  const struct {
    uint32_t ms, grey;
  } cases[] = {{0, 0},           {331, 0},
               {332, 0},         {400, 52 * 85 / 100},  // (68 * 0.7710843) = 52
               {497, 127 * 85 / 100},                   // 165 * 0.771 = 127.2
               {498, 128 * 85 / 100},                   // the peak: 108
               {663, 0},                                // (256 - 165 * 1.542) / 2 = 0.77 -> 0
               {664 + 498, 108}};
  for (const auto& c : cases) {
    const uint32_t v = c.grey;
    // The same grey goes into red, green and blue, so the peak of 108 gives 0x6C6C6C.
    EXPECT_EQ(BattlePointerGrey(c.ms), v << 16 | v << 8 | v) << c.ms;
  }
}

// Shared by the hooks, which are plain functions without an object to record into; a test has to
// clear it before it counts calls.
std::vector<int> g_Calls;
void HookA(IDirect3DDevice9*, CBattleInstanceCl&, bool) { g_Calls.push_back(1); }
void HookB(IDirect3DDevice9*, CBattleInstanceCl&, bool bShot) { g_Calls.push_back(bShot ? 20 : 2); }

TEST(BattleDrawHooks, RunInOrderOncePerPlace) {
  g_Calls.clear();
  AddBattleDrawHook(EBattleDrawPlace::kHud, HookA);
  AddBattleDrawHook(EBattleDrawPlace::kHud, HookB);
  // Adding a hook again at the same place must not make it run twice: the expected calls are 1
  // from HookA and 20 from HookB, which was told of a screen shot.
  AddBattleDrawHook(EBattleDrawPlace::kHud, HookA);
  CBattleInstanceCl battle;
  RunBattleDrawHooks(EBattleDrawPlace::kHud, nullptr, battle, true);
  RunBattleDrawHooks(EBattleDrawPlace::kScreen, nullptr, battle, false);
  EXPECT_EQ(g_Calls, (std::vector<int>{1, 20}));
  // Registrations do not belong to the battle object, so the test takes its own back. One removal
  // is enough for HookA though it was added twice, and the count staying at 2 proves it.
  RemoveBattleDrawHook(EBattleDrawPlace::kHud, HookA);
  RemoveBattleDrawHook(EBattleDrawPlace::kHud, HookB);
  RunBattleDrawHooks(EBattleDrawPlace::kHud, nullptr, battle, false);
  EXPECT_EQ(g_Calls.size(), 2u);
}

}  // namespace
