#include "loopback/EffectShowcase.h"

#include "SampleEffectFamilies.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <cstdlib>

namespace loopback {

std::vector<uint8_t> EffectShowcase::AfterMove(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2],
                                               uint32_t dwFloorId) {
  if (!m_bAnswer || move.m_ushType != 66) return {};
  const int dx = static_cast<int16_t>(move.U("goal_x")) - (ashFirstCell[0] + kSpotDx);
  const int dy = static_cast<int16_t>(move.U("goal_y")) - (ashFirstCell[1] + kSpotDy);
  // Wide, so that a click a point off still lands on it.
  if (std::abs(dx) > 3 || std::abs(dy) > 2) return {};
  const uint64_t qwActor = move.U("actor_id");
  const uint32_t dwEffect = zorvtest::kFirstFamilyEffect + static_cast<uint32_t>(m_nNext);
  m_nNext = (m_nNext + 1) % zorvtest::kEffectFamilies;
  // Message 178 outside battles: floor at 16, battle 0 at 20, the character at 28;
  // record 130 plays the effect at +8 on the character at +12.
  std::vector<uint8_t> msg = GameAnswer(178, 40, 0xFFFFFFFF);
  qvk::NPutLE32(&msg[16], dwFloorId);
  qvk::NPutLE64(&msg[28], qwActor);
  uint8_t* r = AppendRecord(msg, 130, 20);
  qvk::NPutLE32(r + 8, dwEffect);
  qvk::NPutLE64(r + 12, qwActor);
  AppendRecord(msg, 0, 4);
  qvk::NPutLE16(&msg[3], static_cast<uint16_t>(msg.size()));
  qvk::NPutLE32(&msg[12], static_cast<uint32_t>(msg.size()));
  return msg;
}

}  // namespace loopback
