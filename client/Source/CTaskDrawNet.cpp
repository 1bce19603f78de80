/*
 * Draws the traffic counters of the game-server link on the top line of the screen. Exec queues a
 * packet, and Draw reads the counters from the network context when that packet runs, so the task
 * holds no data of its own.
 */
#include "CTaskDrawNet.h"

#include "CNetContextCl.h"
#include "DrawPackets.h"
#include "FormatWString.h"
#include "OverlayText.h"

#include <DX9_CNRenderIfaceBase.h>
#include <Gam_CNBaseGame.h>

void CTaskDrawNet::Exec(const qvk::t_NTaskFrameInfo& info) {
  const CNetContextCl* pNet = GetNetContext();
  if (info.m_bDraw && pNet != nullptr && pNet->IsStarted())
    QueueTaskDrawPacket(Draw, this, info.m_uElapsedMs != 0);
}

int32_t CTaskDrawNet::Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t*) {
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (pDevice == nullptr) return 0;
  PrepareOverlayStates(pDevice);
  // The context is fetched and tested again because the packet runs later than the check in Exec.
  CNetContextCl* pNet = GetNetContext();
  if (!qvk::NIsDebugSwitchB() || pNet == nullptr) return 0;
  // The first two entries count messages, the last two bytes.
  const struct {
    int x;
    const char16_t* pszFormat;
    int32_t nRecord;
  } kCounters[] = {{448, u"GS S:%d", CNetContextCl::kPerfGsSent},
                   {536, u"R:%d", CNetContextCl::kPerfGsRecv},
                   {600, u"S:%d", CNetContextCl::kPerfGsBytesSent},
                   {664, u"R:%d", CNetContextCl::kPerfGsBytesRecv}};
  for (const auto& counter : kCounters) {
    const qvk::t_NPerformRecord* pRecord = pNet->m_Perform.Find(counter.nRecord);
    // A counter without a record is shown as 0.
    const int nValue = pRecord != nullptr ? static_cast<int>(pRecord->m_Cur.m_u64Value) : 0;
    DrawOverlayText(pDevice, counter.x, 2, FormatWString(counter.pszFormat, nValue));
  }
  return 0;
}
