// The places in the battle scene's drawing where the battle screen's other
// pieces (result numbers, banner, cursor, panels, bars) draw: each draws
// what it owns through a hook registered for its place. Hooks run in the
// order they were added.
#pragma once

#include <cstddef>

class CBattleInstanceCl;
struct IDirect3DDevice9;

enum class EBattleDrawPlace : size_t {
  kForeground,  // after the background's front pass, depth test on, alpha reference 8
  kHud,         // after the damage numbers, in the HUD states (no depth, no alpha test)
  kScreen,      // the whole back buffer, before the play-screen windows
  kCount
};

// bShot: a screen shot is being taken (names, gauges and windows stay out).
using BattleDrawHook = void (*)(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, bool bShot);

// Adding a hook twice keeps one.
void AddBattleDrawHook(EBattleDrawPlace place, BattleDrawHook fnHook);
void RemoveBattleDrawHook(EBattleDrawPlace place, BattleDrawHook fnHook);
void RunBattleDrawHooks(EBattleDrawPlace place, IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, bool bShot);
