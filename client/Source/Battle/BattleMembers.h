// A participant record 89 becomes a battle actor of its battle (found on its
// floor without the current-battle check); the own character's actor starts
// from the own status and the field actor joins the battle with its partner.
#pragma once

#include <cstdint>

class CBtlActorCl;

CBtlActorCl* CreateBattleActor(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId, const uint8_t* pRecord,
                               bool bOwn);
