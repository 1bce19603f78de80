// The battle HUD as the battle mode and the battle scene reach it: the
// result display's set-up, step and showing, and the HUD layer's draw.
#pragma once

#include "Battle/CBtlResultHud.h"
#include "Ui/CGWDrawContext.h"

class CBattleInstanceCl;
struct IDirect3DDevice9;

// Where the HUD layer is drawn: the screen origin of the battle view, the
// origin of the effect view and the battle view's scroll position.
struct t_BattleHudOrigin {
  float afScreen[2] = {};
  float afEffectView[2] = {};
  float afScroll[2] = {};
};

void ClearBtlResultHud();
void UpdateBtlResultHud();
void ShowBtlResultHud(const CBtlResultHud::t_Result& result);
// The result as the own battle actor holds it: both totals and its first
// five entries in key order.
CBtlResultHud::t_Result OwnBattleResult();

// The HUD layer of one battle frame, in its order: the position bar, the
// banner, the result panel and the count panel's sprite trees.
void DrawBattleHud(CGWDrawContext* ctx, const CBattleInstanceCl& battle, const t_BattleHudOrigin& origin);
// The own combatant's battle cursor, shown while its status has 0x400, at
// the top centre of the effect view.
void DrawBattleCursor(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle);
// The HUD layer as the battle scene's draw hook: the battle view's place is
// both the screen origin and the scroll position.
void DrawBattleHudLayer(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, bool bShot);
