/*
 * Builds two messages for a floor: the gate's appearance, placed relative to the given cell, and
 * the time limit counted from the given time.
 */
#include "loopback/FloorGate.h"

#include "ActorMessages.h"
#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

namespace loopback {

std::vector<std::vector<uint8_t>> FloorGate::Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2],
                                                    std::time_t now) const {
  if (!m_bAnswer) return {};
  zorvtest::t_ActorBase base;
  base.kind = 2;
  base.uid = kGateId;
  base.cellX = static_cast<int16_t>(ashCell[0] + kCellsEast);
  base.cellY = ashCell[1];
  base.name = std::u16string(u"東の門");
  // A gate of one lattice point, of no effect kind, drawn at its scale.
  zorvtest::ActorRecordBytes gate(46, 52);
  gate.U32(0x08, 1).F32(0x10, 1.0f).U16(0x14, 1).U16(0x16, 1);
  std::vector<uint8_t> limit = GameAnswer(347, 28, 0xFFFFFFFF);
  // Start and length travel separately: the time now in 32 bits here, and the 3600 seconds at 20.
  qvk::NPutLE32(&limit[12], static_cast<uint32_t>(now));
  qvk::NPutLE32(&limit[16], 1);
  qvk::NPutLE32(&limit[20], kLimitSeconds);
  qvk::NPutLE16(&limit[24], 1);
  return {zorvtest::ActorAppearMessage(0, kGateId, dwFloorId, {zorvtest::ActorBaseRecord(base), gate}), limit};
}

}  // namespace loopback
