#include "CGameCl.h"

#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"

#include <Gam_CNVrpSys.h>
#include <Sys_ExLogFile.h>

namespace {
// Every eighth process yields the rest of the time slice.
constexpr uint32_t kVrpSleepInterval = 8;
}  // namespace

bool CGameCl::Init() {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  if (!CNBaseGame::Init()) {
    qvk::NLogPrintf(pLog, "GameBase Initialize Failed.");
    return false;
  }
  qvk::NLogPrintf(pLog, "GameBase...Initialized.");

  SetMaxDueSteps(kMaxDueSteps);
  ResetFrameClock();
  SetRecordPerform(true);
  qvk::NLogPrintf(pLog, "Client Initialize Completed.");
  return true;
}

void CGameCl::Term() {
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pVrpSys != nullptr)
    g_pGameInterface->m_pVrpSys->DestroyAllProcesses();
  CNBaseGame::Term();
}

void CGameCl::OnFrameBegin() {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->Flush(kLogFlushThreshold);
}

void CGameCl::FrameProcess(uint32_t stepIndex, uint32_t stepCount, uint32_t elapsedMs) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pVrpSys == nullptr) return;
  const qvk::t_NFrameInfo info{stepIndex + 1 == stepCount, stepCount, stepIndex, elapsedMs};
  g_pGameInterface->m_pVrpSys->Exec(info, kVrpSleepInterval);
}
