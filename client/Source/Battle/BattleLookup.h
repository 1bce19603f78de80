// Where the receive side and the battle scene find a battle: on a floor of
// the floor manager, by battle id; with the check, only the play session's
// current floor and battle.
#pragma once

#include <cstdint>

class CBattleInstanceCl;
class CBtlActorCl;
class CFloorCl;

CBattleInstanceCl* FindBattleInstance(uint32_t dwFloorId, uint64_t qwBattleId, bool bCheck);
CBtlActorCl* FindBattleActor(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwUid, bool bCheck);
// The battle leaves its floor's map (a start that failed).
void DropBattle(uint32_t dwFloorId, uint64_t qwBattleId);
// The battle the battle scene shows (the own data's floor and battle), and
// its own battle actor; null when absent.
CBattleInstanceCl* FindSceneBattle();
CBtlActorCl* FindOwnBattleActor();
