/*
 * Collects timing samples and draws them as two lines of text. AddSamples writes three rings that
 * share one write position and one count, and GetAverage and PercentOfStep turn them into figures.
 * Draw runs later from the queued packet and gets the task back through the payload, so the task
 * must still exist at that point.
 */
#include "CTaskDrawFps.h"

#include "CGameCl.h"
#include "CGameInterfaceCl.h"
#include "DrawPackets.h"
#include "FormatWString.h"
#include "OverlayText.h"

#include <Bas_GNStr.h>

#include <DX9_CNDxEnumeration.h>
#include <DX9_CNDxGraphics.h>
#include <DX9_CNRenderIfaceBase.h>
#include <DX9_NDxFormat.h>
#include <Gam_CNBaseGame.h>

#include <numeric>

CTaskDrawFps::CTaskDrawFps() {
  // The rings have their full size and hold zeros from the start, which GetAverage relies on.
  for (auto& ring : m_Samples) ring.assign(kSamples, 0);
}

void CTaskDrawFps::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs != 0) AddSamples();
  if (info.m_bDraw) QueueTaskDrawPacket(Draw, this, info.m_uElapsedMs != 0);
}

void CTaskDrawFps::AddSamples() {
  qvk::CNBaseGame* pGame = g_pGameInterface != nullptr ? g_pGameInterface->m_pBaseGame : nullptr;
  if (pGame == nullptr) return;
  for (int32_t nId = 1; nId <= 3; ++nId) {
    const qvk::t_NPerformRecord* pRecord = pGame->FindPerformRecord(nId);
    // A missing record is stored as 0, which keeps the three rings in step.
    m_Samples[nId - 1][m_nNext] = pRecord != nullptr ? pRecord->m_Cur.m_u64Value : 0;
  }
  // After index 1799 the position returns to 0, and the oldest sample is overwritten.
  m_nNext = (m_nNext + 1) % kSamples;
  if (m_nCount < kSamples) ++m_nCount;
}

double CTaskDrawFps::GetAverage(int32_t nRecordId) const {
  if (m_nCount == 0 || nRecordId < 1 || nRecordId > 3) return 0.0;
  const auto& ring = m_Samples[nRecordId - 1];
  // The whole ring is summed but divided by the samples taken; unused places add 0. Two samples of
  // 4 and 6 give 10 / 2 = 5.
  const uint64_t sum = std::accumulate(ring.begin(), ring.end(), uint64_t{0});
  return static_cast<double>(sum) / static_cast<double>(m_nCount);
}

double CTaskDrawFps::PercentOfStep(double dAverageMs, uint32_t dwStepRate) {
  // Whole-number division: a rate of 60 gives a period of 16 ms, so an average of 8 ms is 50 per
  // cent. A rate above 1000 gives a period of 0, which the next line keeps out of the division.
  const uint32_t dwPeriod = dwStepRate != 0 ? 1000 / dwStepRate : 0;
  return dwPeriod != 0 ? dAverageMs / dwPeriod * 100.0 : 0.0;
}

int32_t CTaskDrawFps::Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload) {
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (pDevice == nullptr) return 0;
  PrepareOverlayStates(pDevice);
  qvk::CNDxGraphics* pGraphics = g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr;
  if (!qvk::NIsDebugSwitchA() || pGraphics == nullptr) return 0;
  const auto* pTask = reinterpret_cast<const CTaskDrawFps*>(pPayload[0]);
  const uint32_t dwStepRate = qvk::NGetGameFps();
  // The interface pointer needs no test here, since pGraphics could only come from a non-null one.
  auto* pGame = static_cast<CGameCl*>(g_pGameInterface->m_pBaseGame);
  const int nGameFps = pGame != nullptr ? static_cast<int>(pGame->GetFps()) : 0;
  // The shift by 20 turns bytes into megabytes: 268435456 becomes 256.
  DrawOverlayText(pDevice, 2, 2,
                  FormatWString(u"%.1f fps (%d, %d, %.1f%%, %.1f%%) LeftTexMem: %d MB",
                                static_cast<double>(qvk::NGetMeasuredFps()), static_cast<int>(dwStepRate),
                                nGameFps, PercentOfStep(pTask->GetAverage(2), dwStepRate),
                                PercentOfStep(pTask->GetAverage(3), dwStepRate),
                                static_cast<int>(pDevice->GetAvailableTextureMem() >> 20)));
  const qvk::t_NDxEnumAdapterInfo* pAdapter = pGraphics->GetSettings().AdapterInfo();
  const char* pszAdapter = pAdapter != nullptr ? pAdapter->AdapterIdentifier.Description : "";
  DrawOverlayText(
      pDevice, 2, 20,
      FormatWString(u"(%d x %d) %s %s", static_cast<int>(pGraphics->m_d3dsdBackBuffer.Width),
                    static_cast<int>(pGraphics->m_d3dsdBackBuffer.Height),
                    qvk::NToWString(pszAdapter).c_str(),
                    qvk::NToWString(qvk::NDxGetFormatName(pGraphics->m_d3dsdBackBuffer.Format)).c_str()));
  return 0;
}
