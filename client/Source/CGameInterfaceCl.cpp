#include "CGameInterfaceCl.h"

#include "CGameCl.h"
#include "CGameGraphicsCl.h"
#include "CImageBankMap.h"
#include "CImageSrcRegistry.h"
#include "CStaticGameDataCl.h"
#include "DataKeys.h"

#include <DX9_CNRenderManager.h>
#include <Dx8_CNDxInput.h>
#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNGameSound2.h>
#include <Gam_CNPkdFileMap.h>
#include <Gam_CNSharedFileMap.h>
#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <Sys_CNAllPurposeDataMap.h>
#include <Win_CWinMsgRouter.h>
#include <Win_CWindowsIme.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNIconManager.h>
#include <ZivA_CNImageMap.h>
#include <ZivA_CNStdColorMapper.h>

CGameInterfaceCl* g_pGameInterface = nullptr;

void SetGameInterface(CGameInterfaceCl* pInterface) {
  g_pGameInterface = pInterface;
  qvk::g_pNGameInterface = pInterface;
}

namespace {
// The loader's budget: 12 MB a dispatch, 10 MB of read buffers, 256 requests,
// and the worker suspended after 180 idle frames.
constexpr float kFsMemoryRate = 0.6f;
constexpr uint32_t kFsFixMemory = 0xC00000;
constexpr uint32_t kFsReadTmpSize = 0xA00000;
constexpr uint32_t kFsRequestCount = 256;
constexpr uint32_t kFsIdleFrames = 180;
// Joystick places and the event buffers of keyboard, mouse and joysticks.
constexpr int32_t kInputJoystickMax = 64;
constexpr uint32_t kInputBufferLen = 256;

template <class T>
void DeleteService(T*& pService) {
  delete pService;
  pService = nullptr;
}
}  // namespace

CGameInterfaceCl::~CGameInterfaceCl() {
  Release();
}

void CGameInterfaceCl::CreateServices() {
  m_pBaseGame = new CGameCl;
  m_pFileSys =
      new qvk::CNFileSys(kFsMemoryRate, kFsFixMemory, kFsReadTmpSize, kFsRequestCount, kFsIdleFrames);
  m_pVrpSys = new qvk::CNVrpSys;
  m_pGraphics = new CGameGraphicsCl;
  m_pRenderMan = new qvk::CNRenderManager;
  m_pFontMan = new qvk::CNFontManager(m_pGraphics);
  m_pIconMan = new qvk::CNIconManager(m_pGraphics);
  m_pInput = new qvk::CNDxInput(kInputJoystickMax, kInputBufferLen, kInputBufferLen, kInputBufferLen);
  m_pKeyMapMan = new qvk::CNKeyMapManager;
  m_pWindowsIME = new qvk::CNWindowsIME;
  m_pWinMsgRouter = new qvk::CNWinMsgRouter;
  CreateDataServices();
}

// The file maps, the image map and the client's own resources, then the
// services are tied to the file system and the graphics.
void CGameInterfaceCl::CreateDataServices() {
  m_pPkdFileMap = new qvk::CNPkdFileMap;
  m_pSharedFileMap = new qvk::CNSharedFileMap;
  m_pImageMap = new qvk::CNImageMap;
  m_pColorMap = new qvk::CNStdColorMapper;
  m_pStaticData = new CStaticGameDataCl;
  m_pImageBankMap = new CImageBankMap;
  m_pImageSrcRegistry = new CImageSrcRegistry;
  m_pGameOption = new qvk::CNGameProperty;
  m_pSound2 = new qvk::CNGameSound2;
  m_pPkdFileMap->Create(m_pFileSys, GetArchiveKeySetting().c_str());
  m_pSharedFileMap->Create(m_pFileSys);
  m_pImageMap->Init(m_pGraphics, m_pFileSys);
  m_pImageBankMap->Init(m_pFileSys, m_pGraphics);
}

bool CGameInterfaceCl::Create(qvk::CNBaseAppWnd* pMainWnd) {
  m_pMainWnd = pMainWnd;
  try {
    CreateServices();
  } catch (...) {
    Release();
    return false;
  }
  return true;
}

// The window goes first, so that nothing deleted below reaches it through
// the interface. Services are deleted in this order: second sound, options,
// image sources, image banks, static data, colour mapper, image map, shared
// files, archives, data map, router, IME, key mappers, key maps, input,
// icons, fonts, render manager, graphics, task system, virtual processes,
// file system, game object.
void CGameInterfaceCl::Release() {
  m_pMainWnd = nullptr;
  DeleteService(m_pSound2);
  DeleteService(m_pGameOption);
  DeleteService(m_pImageSrcRegistry);
  DeleteService(m_pImageBankMap);
  DeleteService(m_pStaticData);
  DeleteService(m_pColorMap);
  DeleteService(m_pImageMap);
  DeleteService(m_pSharedFileMap);
  DeleteService(m_pPkdFileMap);
  DeleteService(m_pDataMap);
  DeleteService(m_pWinMsgRouter);
  DeleteService(m_pWindowsIME);
  DeleteService(m_pKeyMapperMan);
  DeleteService(m_pKeyMapMan);
  DeleteService(m_pInput);
  if (m_pIconMan != nullptr) m_pIconMan->SetContainer(nullptr);
  DeleteService(m_pIconMan);
  if (m_pFontMan != nullptr) m_pFontMan->SetContainer(nullptr);
  DeleteService(m_pFontMan);
  DeleteService(m_pRenderMan);
  DeleteService(m_pGraphics);
  DeleteService(m_pTaskSys);
  DeleteService(m_pVrpSys);
  DeleteService(m_pFileSys);
  DeleteService(m_pBaseGame);
}
