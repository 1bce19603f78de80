// The dispatch fixture's play hooks with the client's battle builder and
// its character-state side, the own-data message's sizes and the member
// record of a battle start, for the
// folders that feed battles through the receive callback.
#pragma once

#include "Battle/BattleMembers.h"
#include "CPlayStateHooksCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <string>
#include <vector>

namespace dispatchtest {

class BattleHooks : public DispatchHooks {
 public:
  CBtlActorCl* CreateBattleMember(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId,
                                  const std::u16string& /*name*/, const uint8_t* pRecord,
                                  bool bOwn) override {
    return CreateBattleActor(dwFloorId, qwBattleId, qwId, pRecord, bOwn);
  }
  CCharaStateHooks* GetCharaStateHooks() override { return &m_State; }
  CPlayStateHooksCl m_State;
};

// The message's sizes at 3 and 12.
inline std::vector<uint8_t> Sized(nettest::WireBytes m) {
  const uint32_t n = static_cast<uint32_t>(m.bytes.size());
  m.bytes[3] = static_cast<uint8_t>(n);
  m.bytes[4] = static_cast<uint8_t>(n >> 8);
  for (int b = 0; b < 4; ++b) m.bytes[12 + b] = static_cast<uint8_t>(n >> (8 * b));
  return m.bytes;
}

// Record 89: uid 4, start cell 20/22, partner 36, x 44, facing 52, speed 56,
// gauge words 152/156, kind 180, size 184/188, passable 192, group 195.
inline void Member(nettest::WireBytes& m, uint64_t uid, uint32_t kind, uint32_t x, uint8_t group,
                   int16_t cellX, int16_t cellY, uint64_t partner) {
  const size_t at = m.bytes.size();
  m.U16(89)
      .U16(86)
      .U64(uid)
      .U32(0)
      .U32(0)
      .U16(static_cast<uint16_t>(cellX))
      .U16(static_cast<uint16_t>(cellY));
  m.U32(0).U32(0).U32(0).U64(partner).U32(x).U32(0).U32(kind == 1 ? 6 : 2).F32(3.0f).Zeros(92);
  m.U32(30).U32(30).Zeros(16).U32(0).U32(kind).U32(40).U32(80).U8(1).U8(0).U8(0).U8(group);
  m.Zeros(344 - (m.bytes.size() - at));
}

}  // namespace dispatchtest
