/*
 * Starts the client, runs the steps of its frames and shuts it down, working on objects held by
 * the global game interface. Init follows a fixed order because later steps use earlier ones:
 * options choose the device's depth, the device serves the icons and the render manager, the file
 * system serves icons, sound and data, and the main process starts last. In each step the
 * processes run after the packets are reset, and RenderFrame, registered with the graphics object,
 * draws what they left. Term ends the processes first and shuts the device down only after the
 * things that use it.
 */
#include "CGameCl.h"

#include "CGameGraphicsCl.h"
#include "CGameInterfaceCl.h"
#include "CGameSndSrcData.h"
#include "CImageSrcRegistry.h"
#include "CSoundFrontCl.h"
#include "CStaticGameDataCl.h"
#include "CVrpProcessCl.h"
#include "CZorvAppCl.h"
#include "DataKeys.h"
#include "GameColorDefs.h"
#include "GameOptions.h"
#include "GraphicsCaps.h"
#include "StartupRegistration.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxDeviceObjSetContainer.h>
#include <DX9_CNRdPacketList.h>
#include <DX9_CNRenderManager.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxFormat.h>
#include <Dx8_CNDxInput.h>
#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CBaseSound.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNGameSound2.h>
#include <Gam_CNVrpSys.h>
#include <Sys_ExLogFile.h>
#include <Sys_NRand.h>
#include <Win_CBaseWnd.h>
#include <Win_CWindowsIme.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNIconManager.h>
#include <ZivA_CNStdColorMapper.h>
#include <ZivA_CNStdIcon.h>
#include <atlhost.h>
#include <winsock2.h>

#include <cstdio>

namespace {
// Every eighth process yields the rest of the time slice.
constexpr uint32_t kVrpSleepInterval = 8;
constexpr const char* kDataFolder = "data";
constexpr const char* kMainProcessName = "main";

// A failed start-up step: logged (the log ends the line itself), then shown
// in a box and on standard error with the path concerned.
bool ShowInitError(const char* pszText, const char* pszPath) {
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, %s", pszText);
  return CZorvAppCl::FailStartup(qvk::NToWString(pszText), u"ゲーム初期化エラー", MB_ICONHAND, pszPath);
}

// The same with a text in UTF-16 holding one %08x for the result.
bool FailInit(const char16_t* pszFormat, int32_t result, const char* pszPath = nullptr) {
  char szText[256];
  qvk::NSPrintf(szText, sizeof(szText), qvk::NToString(pszFormat).c_str(), result);
  return ShowInitError(szText, pszPath);
}

// A file the start-up cannot go on without: named with its absolute path on
// standard error and in the log.
void ReportUnreadable(const char16_t* pszWhat, const std::string& path) {
  const std::string line = CZorvAppCl::PrintStartupFailure(pszWhat, path.c_str());
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, %s",
                  qvk::NToString(qvk::NUtf8ToWString(line.c_str())).c_str());
}

// Installed as the graphics object's error callback. The result is handed back unchanged, so this
// only adds a log line, and a null text is logged as an empty one.
HRESULT LogDisplayError(HRESULT result, int type, const char* text) {
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "GraphicsDisplayError: hr = %08x, type = %d %s",
                  static_cast<uint32_t>(result), type, text != nullptr ? text : "");
  return result;
}

// The failed creation's result with the name of a well-known code.
std::string DescribeResult(HRESULT result) {
  struct Known {
    HRESULT hr;
    const char* name;
  };
  static const Known kKnown[] = {{D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
                                 {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
                                 {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
                                 {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"}};
  char szText[64];
  qvk::NSPrintf(szText, sizeof(szText), "hr = %08x", static_cast<uint32_t>(result));
  // The plain text stands unless the code is in the table; then it is written again with the name,
  // as in "hr = 8007000e(E_OUTOFMEMORY)". The longest name gives 38 characters, well within the 64
  // of the buffer.
  for (const Known& known : kKnown) {
    if (known.hr == result)
      qvk::NSPrintf(szText, sizeof(szText), "hr = %08x(%s)", static_cast<uint32_t>(result), known.name);
  }
  return szText;
}

void LogPresentParams(const qvk::CNDxGraphics& graphics) {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  const D3DPRESENT_PARAMETERS& pp = graphics.m_d3dpp;
  qvk::NLogPrintf(pLog, "d3dpp.Windowed = %d", pp.Windowed);
  qvk::NLogPrintf(pLog, "d3dpp.BackBufferCount = %d", pp.BackBufferCount);
  qvk::NLogPrintf(pLog, "d3dpp.MultiSampleType = %d", pp.MultiSampleType);
  qvk::NLogPrintf(pLog, "d3dpp.MultiSampleQuality = %d", pp.MultiSampleQuality);
  qvk::NLogPrintf(pLog, "d3dpp.SwapEffect = %d", pp.SwapEffect);
  qvk::NLogPrintf(pLog, "d3dpp.EnableAutoDepthStencli = %d", pp.EnableAutoDepthStencil);
  // The handle is cut to 32 bits to suit %08x; Windows handles have no more significant bits than
  // that, even in a 64-bit process.
  qvk::NLogPrintf(pLog, "d3dpp.hDeviceWindow = %08x",
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pp.hDeviceWindow)));
  qvk::NLogPrintf(pLog, "d3dpp.Flags = %08x", pp.Flags);
  qvk::NLogPrintf(pLog, "d3dpp.AutoStencilFormat = %s", qvk::NDxGetFormatName(pp.AutoDepthStencilFormat));
  qvk::NLogPrintf(pLog, "d3dpp.BackBufferWidth = %d", pp.BackBufferWidth);
  qvk::NLogPrintf(pLog, "d3dpp.BackBufferHeight = %d", pp.BackBufferHeight);
  qvk::NLogPrintf(pLog, "d3dpp.BackBufferFormat = %s", qvk::NDxGetFormatName(pp.BackBufferFormat));
  qvk::NLogPrintf(pLog, "d3dpp.FullScreen_RefreshRateInHz = %d", pp.FullScreen_RefreshRateInHz);
  qvk::NLogPrintf(pLog, "d3dpp.PresentationInterval = 0x%08x", pp.PresentationInterval);
  qvk::NLogPrintf(pLog, "BehaviorFlags = %08x", graphics.m_dwRequestedBehaviorFlags);
}

// Null is an ordinary answer here, with no game interface or no graphics object in it, and callers
// that can run in that state test for it.
qvk::CNDxGraphics* Graphics() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr;
}
}  // namespace

bool CGameCl::LoadData() {
  CGameInterfaceCl* gi = g_pGameInterface;
  // A missing static data object counts as a failed load. The files are read through m_pFileSys,
  // so Init calls this only after creating the file system.
  return gi->m_pStaticData &&
         gi->m_pStaticData->Load(*gi->m_pFileSys, gi->m_pPkdFileMap, GetNgWordKeySetting().c_str());
}

bool CGameCl::InitGraphics() {
  qvk::CNDxGraphics* pGraphics = Graphics();
  if (pGraphics == nullptr) return false;
  const qvk::CNGameProperty* pOptions = g_pGameInterface->m_pGameOption;
  // Only an option object with a non-zero value asks for 32 bits; a missing object or a value of 0
  // means 16.
  const int depth = (pOptions != nullptr && pOptions->GetInt(kOptFrameBufferDepth) != 0) ? 32 : 16;
  HWND hWnd = g_pGameInterface->m_pMainWnd != nullptr ? g_pGameInterface->m_pMainWnd->m_hWnd : nullptr;
  HINSTANCE hInstance = qvk::CNBaseWnd::m_hInst;
  // Installed before Create so that errors raised during the creation are logged too.
  pGraphics->SetDisplayErrorCallback(LogDisplayError);
  HRESULT hr = pGraphics->Create(hInstance, hWnd, kScreenWidth, kScreenHeight, depth, 0, 1, kPaletteCapacity);
  if (SUCCEEDED(hr)) {
    CheckFirstDevice();
  } else {
    // The failed attempt is taken down before the second one starts. The retry asks for 16 bits
    // whatever the option says, so a first attempt at 16 bits is simply repeated.
    pGraphics->Shutdown();
    hr = pGraphics->Create(hInstance, hWnd, kScreenWidth, kScreenHeight, 16, 0, 1, kPaletteCapacity);
    if (FAILED(hr)) {
      char szText[256];
      // Both the result and the stage reached are put into the message before Shutdown is called,
      // so they describe the second attempt and not the first.
      qvk::NSPrintf(szText, sizeof(szText),
                    qvk::NToString(u"DirectGraphicsの初期化に失敗しました。\n%s, %d").c_str(),
                    DescribeResult(hr).c_str(), pGraphics->m_nInitStage);
      ShowInitError(szText, nullptr);
      // Logged ahead of Shutdown, while the parameters of the refused attempt are still in place.
      LogPresentParams(*pGraphics);
      pGraphics->Shutdown();
      return false;
    }
  }
  pGraphics->SetRenderCallback(&CGameCl::RenderFrame);
  if (!qvk::NDxDrawInit(kDrawTriangles))
    return FailInit(u"描画ライブラリの初期化に失敗しました。\nhr = %08x", hr);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "DirectGraphics Initialized.");
  return true;
}

// A 16-bit retry skips this: the warnings speak of the 32-bit device.
void CGameCl::CheckFirstDevice() {
  qvk::CNDxGraphics* pGraphics = Graphics();
  CZorvAppCl* pApp = GetZorvApp();
  if (pApp != nullptr) {
    pApp->m_iCapsResult = CheckGraphicsCaps(pApp->m_CapsWarnings, pGraphics->m_d3dCaps, *pGraphics);
    // Warnings are logged only for a negative result. The result stays in the application object
    // either way, and the start-up goes on regardless.
    if (pApp->m_iCapsResult < 0) {
      for (const std::string& warning : pApp->m_CapsWarnings)
        qvk::NLogPrintf(qvk::NGetGlobalLog(), "%s", warning.c_str());
    }
  }
  const qvk::CNGameProperty* pOptions = g_pGameInterface->m_pGameOption;
  const bool bAlways = (pApp != nullptr && pApp->m_bWin9x) ||
                       (pOptions != nullptr && pOptions->GetInt(kOptAlwaysSetDlgBoxMode) != 0);
  // The member records the mode only when the device accepted it, not when it was merely asked
  // for; Term sets it back to 0.
  if (bAlways && pGraphics->EnableDialogBoxMode(true)) m_bDialogBoxMode = 1;
}

void CGameCl::InitActiveXHost() {
  // Registers the ATL window classes that host ActiveX controls, which must happen before a window
  // of such a class is created. TermActiveXHost is the counterpart.
  AtlAxWinInit();
}

void CGameCl::TermActiveXHost() {
  AtlAxWinTerm();
}

void CGameCl::InitColorTable() {
  if (g_pGameInterface->m_pColorMap != nullptr)
    g_pGameInterface->m_pColorMap->Create(kGameColorCount, GetGameColorDefs());
}

// Stops at the first step that fails and does not undo the earlier ones itself. StartMainProcess
// can also leave by throwing an int, so a caller has two forms of failure to handle, false and the
// exception.
bool CGameCl::Init() {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  WSADATA wsaData;
  // Asks for Winsock 1.1. A successful WSAStartup must be paired with a WSACleanup, which is the
  // last call in Term.
  if (WSAStartup(MAKEWORD(1, 1), &wsaData) != 0) return false;
  if (!CNBaseGame::Init()) {
    qvk::NLogPrintf(pLog, "GameBase Initialize Failed.");
    return false;
  }
  qvk::NLogPrintf(pLog, "GameBase...Initialized.");
  InitActiveXHost();
  InitColorTable();
  LoadOptions();
  if (!InitGraphics()) return false;
  if (!InitDirectInput()) return false;
  if (const int result = g_pGameInterface->m_pFileSys->Create({}, kDataFolder, nullptr); result != 0)
    return FailInit(u"ファイルシステムの初期化に失敗しました。\nhr = %08x", result, kDataFolder);
  qvk::NLogPrintf(pLog, "FileSystem Initialized.");
  if (!InitIcons()) return false;
  SetupSound();
  if (!InitRenderManager()) return false;
  InitKeyMaps();
  InitIme();

  if (!LoadData()) {
    // Only the log line and standard error: the start-up's own box follows.
    qvk::NLogPrintf(pLog, "Error, LoadData Initialize Failed.");
    CZorvAppCl::PrintStartupFailure(u"LoadData Initialize Failed.", kDataFolder);
    return false;
  }
  InitImageSources();
  // The seed is the number of milliseconds since Windows started, so it differs from run to run.
  // It is set before the main process exists, so that the game's code finds the generator seeded.
  qvk::NSeedGlobalRand(timeGetTime());
  if (!StartMainProcess()) return false;

  SetMaxDueSteps(kMaxDueSteps);
  ResetFrameClock();
  SetRecordPerform(true);
  qvk::NLogPrintf(pLog, "Client Initialize Completed.");
  return true;
}

// The process "main" runs the game; a process that cannot start throws the
// start-up's int.
bool CGameCl::StartMainProcess() {
  qvk::CNVrpSys* pVrpSys = g_pGameInterface->m_pVrpSys;
  if (!pVrpSys->ResetProcessId()) return false;
  // The process belongs to this method until CreateProcess accepts it, so both failure paths call
  // OnKill and delete it. After acceptance it must not be touched here.
  auto* pProcess = new CVrpProcessCl;
  if (!pProcess->Create() || !pProcess->Start(false, -1, false, nullptr, nullptr)) {
    pProcess->OnKill();
    delete pProcess;
    throw -1;
  }
  // A non-zero return is the success here, the reverse of the file system's and the input's
  // Create, where 0 means success.
  if (pVrpSys->CreateProcess(kMainProcessName, pProcess) != 0) return true;
  pProcess->OnKill();
  delete pProcess;
  return false;
}

// Before the device: the options choose its colour depth.
void CGameCl::LoadOptions() {
  qvk::CNGameProperty* pOptions = g_pGameInterface->m_pGameOption;
  if (pOptions == nullptr) return;
  RegisterGameOptions(*pOptions);
  LoadGameOptions(*pOptions);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Property Loaded.");
}

// Written back when changed, or when the file is missing so that the user
// finds every key to edit.
void CGameCl::SaveOptions() {
  qvk::CNGameProperty* pOptions = g_pGameInterface->m_pGameOption;
  if (pOptions == nullptr || (!pOptions->IsModified() && GameOptionFileExists())) return;
  SaveGameOptions(*pOptions);
}

// The font and icon managers stand in the graphics object's high container,
// which passes device loss on to the fonts and the item icons.
bool CGameCl::InitIcons() {
  constexpr int kIconSetItem = 1;
  constexpr int kIconPageSize = 512;
  constexpr int kIconPageLimit = 4;
  qvk::CNIconManager* pIconMan = g_pGameInterface->m_pIconMan;
  // Graphics() is used unchecked because Init gets here only after InitGraphics has found it
  // non-null. The containers are set before the icon set is loaded and added.
  g_pGameInterface->m_pFontMan->SetContainer(Graphics()->m_pDeviceObjHighContainer);
  pIconMan->SetContainer(Graphics()->m_pDeviceObjHighContainer);
  auto* pIconSet = new qvk::CNStdIcon(Graphics());
  // The counted reference holds the new set from here on, so the failure return below needs no
  // delete.
  qvk::TNref_ptr<qvk::CNIconSet> iconSet(pIconSet);
  const std::string path = g_pGameInterface->m_pFileSys->GetFullPathString("resource/icon_item.icd");
  if (pIconSet->Load(path.c_str(), kIconPageSize, kIconPageSize, kIconPageLimit) != 0) {
    ReportUnreadable(u"Item icons cannot be read", path);
    return false;
  }
  pIconMan->AddIconSet(kIconSetItem, iconSet);
  return true;
}

// The wheel comes from window messages when the option turns the device's off.
bool CGameCl::InitDirectInput() {
  const qvk::CNGameProperty* pOption = g_pGameInterface->m_pGameOption;
  // Only an option value of 0 moves the wheel to window messages; with no option object it stays
  // with DirectInput.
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

// Without sound hardware the front is still made: the effects stay silent
// and the start-up goes on, so the result is not looked at. The user hears
// nothing and is told why, once, on standard error and in the log.
void CGameCl::SetupSound() {
  constexpr uint32_t kSeSlots = 10;
  // The front and the set-up object live no longer than this call, so nothing set up here may keep
  // a pointer to them.
  CSoundFrontCl front(g_pGameInterface->m_pSound2);
  CGameSndSrcData().Setup(&front, g_pGameInterface->m_pMainWnd->GetHandle(),
                          g_pGameInterface->m_pFileSys->GetRootPath(), kSeSlots, 0);
  // A missing sound object, a missing base sound and a base sound without a device all lead to the
  // same notice.
  const CBaseSound* pBase = g_pGameInterface->m_pSound2 != nullptr ? g_pGameInterface->m_pSound2->m_pBaseSound : nullptr;
  if (pBase != nullptr && pBase->HasDevice()) return;
  constexpr char kNoSound[] = "Zorv_CL: no sound device was found; the game runs without sound.";
  std::fprintf(stderr, "%s\n", kNoSound);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "%s", kNoSound);
}

bool CGameCl::InitRenderManager() {
  constexpr uint32_t kPacketMemory = 0x10000;
  qvk::CNRenderManager* pMan = g_pGameInterface->m_pRenderMan;
  // The null test comes first, so neither the interface object nor the packet list, which is given
  // pMan, is made without a manager.
  const bool created =
      pMan != nullptr &&
      pMan->Create(Graphics(), qvk::TNref_ptr<qvk::CNRenderIfaceBase>(new qvk::CNRenderIfaceBase),
                   qvk::TNref_ptr<qvk::CNRdPacketListBase>(new qvk::CNRdPacketList<3>(pMan)), kPacketMemory);
  // Create answers only yes or no, so there is no result to pass on; 0 fills the argument and this
  // text has no %08x to show it.
  if (!created) return FailInit(u"レンダーマネージャーの初期化に失敗しました。", 0);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "RenderSystem Initialized.");
  return true;
}

// The common image sources; the game runs without them, so a refusal only logs.
void CGameCl::InitImageSources() {
  CImageSrcRegistry* pRegistry = g_pGameInterface->m_pImageSrcRegistry;
  if (pRegistry == nullptr || !RegisterCommonImageSources(*pRegistry, g_pGameInterface->m_pImageBankMap))
    qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, ImageSrcManager Initialize Failed.");
}

void CGameCl::InitKeyMaps() {
  // The key maps are handed the input object, so Init calls this after InitDirectInput has created
  // it.
  g_pGameInterface->m_pKeyMapMan->Init(g_pGameInterface->m_pMainWnd->GetHandle(), g_pGameInterface->m_pInput);
}

void CGameCl::InitIme() {
  qvk::CNWindowsIME* pIme = g_pGameInterface->m_pWindowsIME;
  pIme->Attach(g_pGameInterface->m_pMainWnd->GetHandle());
  pIme->SetContextMode(kImeContextMode, true);
  // The callback is static and finds the graphics object through the global interface, so it needs
  // no user value and 0 is passed.
  pIme->m_UI = {&CGameCl::OnImeWindow, 0};
}

// Showing the composition window pushes the dialog box mode and hiding it pops the mode, so the
// two calls have to come in pairs. Other kinds of IME window leave the mode alone.
void CGameCl::OnImeWindow(int32_t nKind, bool bShown, uintptr_t /*user*/) {
  qvk::CNDxGraphics* pGraphics = Graphics();
  if (nKind != qvk::CNWindowsIME::kUIComposition || pGraphics == nullptr) return;
  if (bShown)
    pGraphics->PushDialogBoxMode();
  else
    pGraphics->PopDialogBoxMode();
}

// Takes things down before what they depend on: processes first, then sound, images, icons and
// fonts, then the render manager and the file system, and the device after them. The interface and
// its members are tested because parts of it may be absent.
void CGameCl::Term() {
  qvk::CNDxGraphics* pGraphics = Graphics();
  if (pGraphics != nullptr) {
    // Pausing and marking the close come before anything is released, since a frame draws from
    // objects that go away below.
    pGraphics->SetPause(true);
    pGraphics->SetClosing();
  }
  if (g_pGameInterface != nullptr) {
    if (g_pGameInterface->m_pVrpSys != nullptr) g_pGameInterface->m_pVrpSys->DestroyAllProcesses();
    // Saved after the processes are gone, so option changes made while they are destroyed still
    // reach the file.
    SaveOptions();
    if (g_pGameInterface->m_pStaticData != nullptr) g_pGameInterface->m_pStaticData->Release();
    if (g_pGameInterface->m_pSound2 != nullptr) g_pGameInterface->m_pSound2->Term();
    if (g_pGameInterface->m_pImageSrcRegistry != nullptr) g_pGameInterface->m_pImageSrcRegistry->Clear();
    if (qvk::CNIconManager* pIconMan = g_pGameInterface->m_pIconMan) {
      // The managers let go of the container before releasing their contents, because it belongs
      // to the graphics object, which is shut down further below.
      pIconMan->SetContainer(nullptr);
      pIconMan->ReleaseAll();
    }
    if (qvk::CNFontManager* pFontMan = g_pGameInterface->m_pFontMan) {
      pFontMan->SetContainer(nullptr);
      pFontMan->ReleaseAll();
    }
    m_bDialogBoxMode = 0;
    if (g_pGameInterface->m_pRenderMan != nullptr) g_pGameInterface->m_pRenderMan->Term();
    // The loader thread ends here; the game interface deletes the object.
    if (g_pGameInterface->m_pFileSys != nullptr) g_pGameInterface->m_pFileSys->Destroy();
  }
  // The drawing library was set up after the device was created, so it ends before the device
  // does.
  qvk::NDxDrawTerm();
  if (pGraphics != nullptr) pGraphics->Shutdown();
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pInput != nullptr)
    g_pGameInterface->m_pInput->Release();
  TermActiveXHost();
  CNBaseGame::Term();
  WSACleanup();
}

void CGameCl::OnFrameBegin() {
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr)
    g_pGameInterface->m_pFileSys->Update();
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->Flush(kLogFlushThreshold);
}

void CGameCl::FrameProcess(uint32_t stepIndex, uint32_t stepCount, uint32_t elapsedMs) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pVrpSys == nullptr) return;
  // Only steps that advance the clock yield and sample the keys.
  if (elapsedMs != 0) {
    if (YieldsBeforeStep(stepIndex, stepCount)) Sleep(0);
    if (g_pGameInterface->m_pKeyMapMan != nullptr) g_pGameInterface->m_pKeyMapMan->Update();
  }
  // Packets are reset before every step, so in a catch-up of several steps those left to draw are
  // the last step's.
  if (g_pGameInterface->m_pRenderMan != nullptr) g_pGameInterface->m_pRenderMan->ResetPackets();
  // The first field marks the last step of the frame: with three steps, index 2 gives 2 + 1 == 3
  // and sets it, while indexes 0 and 1 do not.
  const qvk::t_NFrameInfo info{stepIndex + 1 == stepCount, stepCount, stepIndex, elapsedMs};
  g_pGameInterface->m_pVrpSys->Exec(info, kVrpSleepInterval);
}

// A long catch-up with one process gives the rest of its time slice away at
// every even step inside the run, so that the loader thread gets its turn.
bool CGameCl::YieldsBeforeStep(uint32_t stepIndex, uint32_t stepCount) {
  // With six steps, indexes 2 and 4 yield. With five, only 2 does, because 4 is the last step.
  // Fewer than four steps never yield.
  constexpr uint32_t kMinYieldSteps = 4;
  return g_pGameInterface->m_pVrpSys->GetProcessCount() == 1 && stepCount >= kMinYieldSteps &&
         stepIndex % 2 == 0 && stepIndex != 0 && stepIndex + 1 != stepCount;
}

void CGameCl::OnFrameEnd() {
  qvk::NUpdateFpsMeter();
  qvk::CNDxGraphics* pGraphics = Graphics();
  // RestoreLostDevice is called only for an active graphics object, and success ends the work
  // here. What follows is for a device that could not be brought back: the main window is told to
  // close.
  if (pGraphics == nullptr || !pGraphics->m_bActive || SUCCEEDED(pGraphics->RestoreLostDevice())) return;
  // Cleared before the message is posted, so the flag is already off when the window handles the
  // close. Posting queues the message, so the close is not handled inside this call.
  if (CZorvAppCl* pApp = GetZorvApp()) pApp->m_bConfirmClose = 0;
  HWND hWnd = g_pGameInterface->m_pMainWnd != nullptr ? g_pGameInterface->m_pMainWnd->m_hWnd : nullptr;
  PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

bool CGameCl::SkipFrameWait() {
  qvk::CNDxGraphics* pGraphics = Graphics();
  // Asking the question is what presents the frame, so it should be called once a frame. Only an
  // exact S_OK gives true; a failure, another success code or a missing graphics object gives
  // false.
  return pGraphics != nullptr && pGraphics->Present() == S_OK;
}

// Returns a refresh rate, not a measured frame rate, and 0 without a device, which callers must
// expect. The display mode's rate is returned as it is, even 50. The minimum of 60 applies only to
// the fallbacks used when that rate is 0: a full-screen parameter of 0 or 50 becomes 60, while 75
// stays 75.
uint32_t CGameCl::GetFps() {
  qvk::CNDxGraphics* pGraphics = Graphics();
  if (pGraphics == nullptr || pGraphics->m_pd3dDevice == nullptr) return 0;
  uint32_t rate = pGraphics->m_d3dDisplayMode.RefreshRate;
  if (rate != 0) return rate;
  rate = pGraphics->m_d3dpp.Windowed ? static_cast<uint32_t>(GetDeviceCaps(nullptr, VREFRESH))
                                     : pGraphics->m_d3dpp.FullScreen_RefreshRateInHz;
  return rate < 60 ? 60 : rate;
}

// The frame's packets; the draw-begin task's packet clears the screen first.
HRESULT CGameCl::RenderFrame(qvk::CNDxGraphics*) {
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pRenderMan != nullptr)
    g_pGameInterface->m_pRenderMan->Render(nullptr);
  // Success is reported even when there was no render manager to draw with, so the graphics object
  // does not take that for a device error.
  return S_OK;
}
