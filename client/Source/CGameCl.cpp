#include "CGameCl.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CZorvAppCl.h"
#include "DataKeys.h"

#include <Bas_GNStr.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNVrpSys.h>
#include <Sys_ExLogFile.h>

namespace {
// Every eighth process yields the rest of the time slice.
constexpr uint32_t kVrpSleepInterval = 8;
constexpr const char* kDataFolder = "data";

// A failed start-up step: logged, then shown in a box and on standard error
// with the path concerned (text in UTF-16 with one %08x for the result).
bool FailInit(const char16_t* pszFormat, int32_t result, const char* pszPath) {
  char szText[256];
  qvk::NSPrintf(szText, sizeof(szText), qvk::NToString(pszFormat).c_str(), result);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, %s\n", szText);
  return CZorvAppCl::FailStartup(qvk::NToWString(szText), u"ゲーム初期化エラー", MB_ICONHAND, pszPath);
}
}  // namespace

bool CGameCl::LoadData() {
  CGameInterfaceCl* gi = g_pGameInterface;
  return gi->m_pStaticData &&
         gi->m_pStaticData->Load(*gi->m_pFileSys, gi->m_pPkdFileMap, GetNgWordKeySetting().c_str());
}

bool CGameCl::Init() {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  if (!CNBaseGame::Init()) {
    qvk::NLogPrintf(pLog, "GameBase Initialize Failed.");
    return false;
  }
  qvk::NLogPrintf(pLog, "GameBase...Initialized.");

  if (const int result = g_pGameInterface->m_pFileSys->Create({}, kDataFolder, nullptr); result != 0)
    return FailInit(u"ファイルシステムの初期化に失敗しました。\nhr = %08x", result, kDataFolder);
  qvk::NLogPrintf(pLog, "FileSystem Initialized.");

  if (!LoadData()) return FailInit(u"LoadData Initialize Failed.", 0, kDataFolder);

  SetMaxDueSteps(kMaxDueSteps);
  ResetFrameClock();
  SetRecordPerform(true);
  qvk::NLogPrintf(pLog, "Client Initialize Completed.");
  return true;
}

void CGameCl::Term() {
  if (g_pGameInterface != nullptr) {
    if (g_pGameInterface->m_pVrpSys != nullptr) g_pGameInterface->m_pVrpSys->DestroyAllProcesses();
    if (g_pGameInterface->m_pStaticData != nullptr) g_pGameInterface->m_pStaticData->Release();
    // The loader thread ends here; the game interface deletes the object.
    if (g_pGameInterface->m_pFileSys != nullptr) g_pGameInterface->m_pFileSys->Destroy();
  }
  CNBaseGame::Term();
}

void CGameCl::OnFrameBegin() {
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr)
    g_pGameInterface->m_pFileSys->Update();
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->Flush(kLogFlushThreshold);
}

void CGameCl::FrameProcess(uint32_t stepIndex, uint32_t stepCount, uint32_t elapsedMs) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pVrpSys == nullptr) return;
  const qvk::t_NFrameInfo info{stepIndex + 1 == stepCount, stepCount, stepIndex, elapsedMs};
  g_pGameInterface->m_pVrpSys->Exec(info, kVrpSleepInterval);
}
