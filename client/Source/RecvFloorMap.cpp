/*
 * Applies attribute changes to the route lattice of a floor and reports a coordinate list in the
 * chat. The mask message is checked as a whole, record sizes included, before its first node is
 * changed; then its 172 records are written and the refresh follows as a second pass.
 */
#include "RecvFloorMap.h"

#include "CActorListCl.h"
#include "CChunkRun.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <win32.h>

#include <vector>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr const char* kSource = "RecvFloorMap";
constexpr size_t kRunStart = 24;
constexpr size_t kNodeRecordSize = 13;
constexpr int kChatSystem = 14;
constexpr uint32_t kCoordListColor = 0xFF0A0A0A;

// 13 bytes reach through the flag byte at 12, behind x at 4 and y at 8. Other ids need no minimum,
// as the walk skips them.
size_t NodeRecordMinSize(uint16_t ushId) {
  return ushId == 172 ? kNodeRecordSize : 0;
}

CFieldMapData* FloorMapData(CFloorCl& floor) {
  if (floor.m_FieldMap) return floor.m_FieldMap->GetMapData();
  return floor.m_pActorList != nullptr ? floor.m_pActorList->GetFieldMap() : nullptr;
}

}  // namespace

void RecvFloorMapMask(const uint8_t* pMsg, size_t uSize) {
  if (NGetLE32(pMsg + 12) < kRunStart) return;
  CFloorCl* pFloor = GsFindFloor(NGetLE32(pMsg + 16));
  CFieldMapData* pMap = pFloor != nullptr ? FloorMapData(*pFloor) : nullptr;
  if (pMap == nullptr || !GsCheckRun(pMsg, uSize, kRunStart, NodeRecordMinSize)) return;
  const uint32_t dwMask = NGetLE32(pMsg + 20);
  std::vector<POINT> changed;
  CChunkRun run(pMsg, uSize, kRunStart, kSource, __LINE__);
  while (const uint8_t* r = run.Next()) {
    if (t_ChunkDataHead::GetId(r) != 172) continue;
    const POINT at{static_cast<int32_t>(NGetLE32(r + 4)), static_cast<int32_t>(NGetLE32(r + 8))};
    // A set flag replaces the whole attribute by the mask; a zero flag only clears the mask's
    // bits. With attribute 7 and mask 2 the results are 2 and 5.
    const uint32_t dwAttr = r[12] != 0 ? dwMask : pMap->GetNodeAttr(at.x, at.y) & ~dwMask;
    pMap->SetNodeAttr(at.x, at.y, dwAttr);
    changed.push_back(at);
  }
  // Waits until all attributes are written, so that no neighbourhood is worked out from a
  // neighbour still to change.
  for (const POINT& at : changed) pMap->RefreshNeighbourhood(at.x, at.y);
}

void RecvFloorCoordList(const uint8_t* pMsg, size_t /*uSize*/) {
  const uint32_t dwFloor = NGetLE32(pMsg + 24);
  if (GsLookup(NGetLE64(pMsg + 16), dwFloor) == nullptr) return;
  PutSysMsgColorF(kChatSystem, kCoordListColor, u"座標リストをフロア\"%08X\"から%d件取得しました。", dwFloor,
                  static_cast<int32_t>(NGetLE16(pMsg + 32)));
  GsIgnoreOnce(qvk::t_NNetMessangerData::GetType(pMsg), "the coordinate-list window, which this client never creates");
}
