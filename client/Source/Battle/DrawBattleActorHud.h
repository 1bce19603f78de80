// What the battle scene draws over each combatant in the HUD states: its
// status gauges, below its feet, as the frame's flags ask for them, and the
// circle of its charge.
#pragma once

#include "Battle/DrawBattleScene.h"
#include "Ui/CGWDrawContext.h"

#include <vector>

class CGWImageSrcManager;
struct t_BtlViewParam;

// Unless a shot is taken: the first gauge (0x40) 64 x 8 centred 8 units
// below the feet, the second (0x80) 10 pixels lower, and the charge circle
// of a fighter that waits.
void DrawBattleActorHud(CGWDrawContext* ctx, CGWImageSrcManager* pImages, const t_BtlViewParam& view,
                        const std::vector<t_BtlDrawEntry>& order, bool bShot);
