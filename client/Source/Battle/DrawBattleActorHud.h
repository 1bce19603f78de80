// What the battle scene draws over each combatant in the HUD states: its
// status gauges, below its feet, as the frame's flags ask for them, the
// circle of its charge and its one-shot sprite pair over its head.
#pragma once

#include "Battle/DrawBattleScene.h"
#include "Ui/CGWDrawContext.h"

#include <Sys_CNVec.h>
#include <d3d9.h>

#include <vector>

class CEmotionIconManager;
class CGWImageSrcManager;
struct t_BtlViewParam;

// Each combatant in turn: unless a shot is taken, the first gauge (0x40)
// 64 x 8 centred 8 units below the feet, the second (0x80) 10 pixels lower
// and the charge circle of a fighter that waits; then, shot or not, its
// sprite pair from the list at its head point, scaled by the view.
void DrawBattleActorHud(IDirect3DDevice9* pDevice, CGWDrawContext* ctx, CGWImageSrcManager* pImages,
                        const CEmotionIconManager* pPairs, const t_BtlViewParam& view,
                        const std::vector<t_BtlDrawEntry>& order, bool bShot);
// Where a combatant's head is on screen: its point moved by its plate offset
// and up by its head offset.
qvk::CNVec2 BtlHeadPoint(const t_BtlViewParam& view, const CBtlActorCl& actor);
