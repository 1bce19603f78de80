/*
 * Builds the messages around one creator NPC: one that places it beside a given cell, and a pair
 * that answers a check of it. Both use kCreatorId, so only a check naming that id opens a visit.
 */
#include "loopback/GrowthCreatorVisit.h"

#include "loopback/ActorCheckAnswer.h"
#include "loopback/GrowthAnswers.h"
#include "loopback/ShopAnswers.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr size_t kCheckSize = 48;
constexpr uint32_t kCheckDone = 0;  // a check answer kind that only ends the check
constexpr int16_t kCellsAside = 3;

}  // namespace

std::vector<std::vector<uint8_t>> GrowthCreatorVisit::Appear(uint32_t dwFloorId,
                                                             const int16_t (&ashCell)[2]) const {
  if (!m_bAnswer) return {};
  // The creator stands kCellsAside off on both axes: for the cell (100, 100) it is put at (97,
  // 103).
  return {StandingNpcMessage(kCreatorId, u"グロウクリエイタ", dwFloorId,
                             static_cast<int16_t>(ashCell[0] - kCellsAside),
                             static_cast<int16_t>(ashCell[1] + kCellsAside))};
}

std::vector<std::vector<uint8_t>> GrowthCreatorVisit::OpenFor(const std::vector<uint8_t>& check,
                                                              uint32_t dwFloorId) const {
  if (!m_bAnswer || check.size() < kCheckSize || qvk::NGetLE64(&check[24]) != kCreatorId) return {};
  std::vector<uint8_t> done = ActorCheckAnswer(check, dwFloorId, 0);
  // The word at 12 is overwritten, so the check ends whatever kind ActorCheckAnswer put there.
  qvk::NPutLE32(&done[12], kCheckDone);
  return {done, GrowthAnswers::OpenMessage(qvk::NGetLE64(&check[12]), kCreatorId)};
}

}  // namespace loopback
