// What the battle scene lays under and over its combatants besides their
// bodies and gauges: the shadows on the ground, the names over their heads
// and the bobbing marker over the own combatant's target.
#pragma once

#include "Battle/DrawBattleScene.h"
#include "t_BtlScreenMap.h"

#include <d3d9.h>

#include <vector>

class CBlinkCounter;
class CCharaShadow;
class CTextEntryList;
struct t_BtlViewParam;

// Names stand this far above the label height, the marker further up.
constexpr int32_t kBtlNameRise = 36;
constexpr int32_t kBtlMarkerRise = 56;
constexpr size_t kBtlNameMax = 32;

// The battle view's mapping of battle positions onto the screen.
t_BtlScreenMap BtlScreenMapOf(const t_BtlViewParam& view);
// Every combatant's shadow, its size word x 0.025 ground units across.
void DrawBattleShadows(IDirect3DDevice9* pDevice, CCharaShadow* pShadow, const std::vector<t_BtlDrawEntry>& order);
// Unless a shot is taken, one white name (at most 32 characters) per
// combatant flagged for it.
void QueueBattleNames(CTextEntryList& labels, const t_BtlViewParam& view, const std::vector<t_BtlDrawEntry>& order,
                      bool bShot);
// The marker over a target, its label height plus the rise up.
void DrawBtlTargetMarker(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const CBtlActorCl& target,
                         CBlinkCounter* pMarker);
