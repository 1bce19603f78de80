#include "CGameCl.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CZorvAppCl.h"
#include "DataKeys.h"

#include <Bas_GNStr.h>
#include <Dx8_CNDxInput.h>
#include <Dx8_CNKeyMapManager.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNVrpSys.h>
#include <Sys_ExLogFile.h>
#include <Win_CBaseWnd.h>
#include <Win_CWindowsIme.h>

namespace {
// Every eighth process yields the rest of the time slice.
constexpr uint32_t kVrpSleepInterval = 8;
constexpr const char* kDataFolder = "data";

// A failed start-up step: logged, then shown in a box and on standard error
// with the path concerned (text in UTF-16 with one %08x for the result).
bool FailInit(const char16_t* pszFormat, int32_t result, const char* pszPath = nullptr) {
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

  if (!InitDirectInput()) return false;
  if (const int result = g_pGameInterface->m_pFileSys->Create({}, kDataFolder, nullptr); result != 0)
    return FailInit(u"ファイルシステムの初期化に失敗しました。\nhr = %08x", result, kDataFolder);
  qvk::NLogPrintf(pLog, "FileSystem Initialized.");
  InitKeyMaps();
  InitIme();

  if (!LoadData()) return FailInit(u"LoadData Initialize Failed.", 0, kDataFolder);

  SetMaxDueSteps(kMaxDueSteps);
  ResetFrameClock();
  SetRecordPerform(true);
  qvk::NLogPrintf(pLog, "Client Initialize Completed.");
  return true;
}

// The wheel comes from window messages when the option turns the device's off.
bool CGameCl::InitDirectInput() {
  constexpr int32_t kOptDirectInputWheel = 18;
  const qvk::CNGameProperty* pOption = g_pGameInterface->m_pGameOption;
  const bool bWheelByMessage = pOption != nullptr && pOption->GetInt(kOptDirectInputWheel) == 0;
  qvk::CNDxInput* pInput = g_pGameInterface->m_pInput;
  if (const int32_t result =
          pInput->Create(qvk::CNBaseWnd::m_hInst, g_pGameInterface->m_pMainWnd->GetHandle(), bWheelByMessage);
      result != 0)
    return FailInit(u"DirectInputの初期化に失敗しました。\nhr = %08x", result);
  // Acquired when the window is active.
  pInput->Unacquire();
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "DirectInput Initialized.");
  return true;
}

void CGameCl::InitKeyMaps() {
  g_pGameInterface->m_pKeyMapMan->Init(g_pGameInterface->m_pMainWnd->GetHandle(), g_pGameInterface->m_pInput);
}

void CGameCl::InitIme() {
  qvk::CNWindowsIME* pIme = g_pGameInterface->m_pWindowsIME;
  pIme->Attach(g_pGameInterface->m_pMainWnd->GetHandle());
  pIme->SetContextMode(kImeContextMode, true);
}

void CGameCl::Term() {
  if (g_pGameInterface != nullptr) {
    if (g_pGameInterface->m_pVrpSys != nullptr) g_pGameInterface->m_pVrpSys->DestroyAllProcesses();
    if (g_pGameInterface->m_pStaticData != nullptr) g_pGameInterface->m_pStaticData->Release();
    // The loader thread ends here; the game interface deletes the object.
    if (g_pGameInterface->m_pFileSys != nullptr) g_pGameInterface->m_pFileSys->Destroy();
    if (g_pGameInterface->m_pInput != nullptr) g_pGameInterface->m_pInput->Release();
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
  // Only steps that advance the clock sample the keys.
  if (elapsedMs != 0 && g_pGameInterface->m_pKeyMapMan != nullptr) g_pGameInterface->m_pKeyMapMan->Update();
  const qvk::t_NFrameInfo info{stepIndex + 1 == stepCount, stepCount, stepIndex, elapsedMs};
  g_pGameInterface->m_pVrpSys->Exec(info, kVrpSleepInterval);
}
