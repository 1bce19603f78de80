// The battle screen of one frame: the background's back pass with the
// effects around it, the combatants (the unmarked ones, those under the
// pointer, the target, the own combatant last), the front pass, the late
// effects, the damage numbers, the battle HUD's hooks and the windows.
#pragma once

#include <DX9_CNRenderIfaceBase.h>

#include <cstdint>
#include <vector>

class CBattleInstanceCl;
class CBtlActorCl;

// Draw-flag bits of one combatant in one frame.
enum : uint32_t {
  kBtlDrawName = 0x8,
  kBtlDrawPointed = 0x10,
  kBtlDrawTarget = 0x20,
  kBtlDrawGauge1 = 0x40,
  kBtlDrawGauge2 = 0x80,
};

struct t_BtlDrawEntry {
  CBtlActorCl* pActor = nullptr;
  uint32_t dwFlags = 0;
};

// One combatant's flags of the frame: its name when names are on, both
// gauges for the own side, name and first gauge under the pointer or as the
// own combatant's target.
uint32_t BattleActorFlags(const CBtlActorCl& actor, const CBtlActorCl* pOwn, const std::vector<CBtlActorCl*>& pointed,
                          bool bNamesOn);
// The combatants other than the own one flagged and in drawing order: those
// neither pointed at nor targeted, then the pointed, then the target.
std::vector<t_BtlDrawEntry> OrderBattleActors(const std::vector<CBtlActorCl*>& actors, const CBtlActorCl* pOwn,
                                              const std::vector<CBtlActorCl*>& pointed, bool bNamesOn);
// The pulsing grey of the pointer highlight for a clock in milliseconds.
uint32_t BattlePointerGrey(uint32_t dwMs);

// Render-packet callback; payload {task, run flag, 0}.
int32_t DrawBattleScene(int32_t nArg, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload);
