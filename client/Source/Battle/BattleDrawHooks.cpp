/*
 * Keeps one list of function pointers per drawing place, shared by the whole program, and calls
 * them in the order they were added.
 */
#include "Battle/BattleDrawHooks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Indexed by the enum's value, so kCount must stay last and is not a place itself.
std::array<std::vector<BattleDrawHook>, static_cast<size_t>(EBattleDrawPlace::kCount)> g_Hooks;

std::vector<BattleDrawHook>& HooksOf(EBattleDrawPlace place) {
  return g_Hooks[static_cast<size_t>(place)];
}

}  // namespace

void AddBattleDrawHook(EBattleDrawPlace place, BattleDrawHook fnHook) {
  std::vector<BattleDrawHook>& hooks = HooksOf(place);
  if (fnHook != nullptr && std::find(hooks.begin(), hooks.end(), fnHook) == hooks.end()) hooks.push_back(fnHook);
}

void RemoveBattleDrawHook(EBattleDrawPlace place, BattleDrawHook fnHook) {
  std::vector<BattleDrawHook>& hooks = HooksOf(place);
  hooks.erase(std::remove(hooks.begin(), hooks.end(), fnHook), hooks.end());
}

void RunBattleDrawHooks(EBattleDrawPlace place, IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, bool bShot) {
  // A copy: a hook may remove itself.
  const std::vector<BattleDrawHook> hooks = HooksOf(place);
  // A hook removed during this run is still called in it; one added waits for the next run.
  for (BattleDrawHook fnHook : hooks) fnHook(pDevice, battle, bShot);
}
