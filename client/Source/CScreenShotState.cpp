/*
 * Carries one picture request from Request to the written file and draws the strip that goes into
 * it. Init binds one of two image sources, and Request, Update and DrawOverlay do nothing until it
 * has succeeded. Request arms the state, StepFrame counts drawn frames and Update reads that count
 * to decide when to write, so a request ends only if the caller keeps running both. The strip's
 * alpha ties them together: Request raises it, Update lowers it after the write and DrawOverlay
 * applies it.
 */
#include "CScreenShotState.h"

#include "ApproachValue.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "ModeHelpers.h"
#include "ScreenShotWriter.h"

#include <DX9_CNSprite.h>
#include <Gam_CNFileSys.h>
#include <ZivA_CNImageMap.h>

namespace {

constexpr char kBank[] = "resource/ttlbe.bnd";
constexpr char kBankImage[] = "copyright.tga";
constexpr char kImageFile[] = "title/tex/copyright.tga";
constexpr uint32_t kFramesBeforeShot = 2;
constexpr uint32_t kMaxFrameCount = 2147483647;
constexpr float kFadeStep = 1.0f / 60.0f;
constexpr int32_t kStripWidth = 800, kStripHeight = 64;

// The fallback image of the file below the file system's root; null when it
// cannot be had.
qvk::CNImage* GetFallbackImage() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pImageMap == nullptr ||
      g_pGameInterface->m_pFileSys == nullptr)
    return nullptr;
  char szPath[MAX_PATH];
  if (!g_pGameInterface->m_pFileSys->MakeFullPath(szPath, MAX_PATH, kImageFile)) return nullptr;
  qvk::t_NDxTexParam param;
  param.Init(D3DFMT_A8R8G8B8, 0);
  return g_pGameInterface->m_pImageMap->GetImage(szPath, &param, false, true);
}

}  // namespace

bool CScreenShotState::Init(CImageBankMap* pBankMap) {
  // A second call keeps the first binding and ignores the map it is given; Term has to run before
  // another source can be bound.
  if (m_bEnabled) return true;
  m_pBankMap = pBankMap;
  if (pBankMap != nullptr) {
    pBankMap->Open(&m_pBank, kBank, false, false, true, true);
    if (m_pBank == nullptr) return false;
    // A negative index does not fail Init: DrawOverlay skips it, so requests still run but no
    // strip is drawn.
    m_nImage = m_pBank->FindImage(kBankImage);
    m_bEnabled = true;
    return true;
  }
  m_pImage = GetFallbackImage();
  m_bEnabled = m_pImage != nullptr;
  return m_bEnabled;
}

void CScreenShotState::Term() {
  if (m_pImage != nullptr) m_pImage->Release();
  m_pImage = nullptr;
  if (m_pBank != nullptr) m_pBank->Release();
  m_pBank = nullptr;
  m_nImage = -1;
  m_dwState = kIdle;
  m_dwFrameCount = 0;
  m_strFolder.clear();
  m_fOverlayAlpha = 0.0f;
  m_bEnabled = false;
  m_pBankMap = nullptr;
}

bool CScreenShotState::Request(const char* pszFolder) {
  if (!m_bEnabled || m_dwState != kIdle) return false;
  m_fOverlayAlpha = 1.0f;
  m_dwFrameCount = 0;
  m_dwState = kRequested;
  m_strFolder = pszFolder != nullptr ? pszFolder : "";
  return true;
}

void CScreenShotState::StepFrame() {
  if (m_dwFrameCount != kMaxFrameCount) ++m_dwFrameCount;
}

void CScreenShotState::Update() {
  if (!m_bEnabled) return;
  // Request sets the count to 0, so the third StepFrame after it (3 > 2) lets the write happen.
  if (m_dwState == kRequested && m_dwFrameCount > kFramesBeforeShot) {
    // A failed write is the writer's to report: the request ends all the same.
    SaveScreenShot(m_strFolder.c_str());
    // Going idle here lets the same call reach the fade below, so the strip starts to fade in the
    // update that wrote the picture.
    m_dwState = kIdle;
    m_strFolder.clear();
  }
  if (m_dwState == kRequested) {
    ApproachValue(m_fOverlayAlpha, 1.0f, 1.0f);
    return;
  }
  ApproachValue(m_fOverlayAlpha, 0.0f, kFadeStep);
}

void CScreenShotState::DrawOverlay(IDirect3DDevice9* pDevice, float x, float y) {
  if (!m_bEnabled) return;
  qvk::CNDxStdTexture* pTexture = nullptr;
  if (m_pBank != nullptr && m_nImage >= 0) {
    pTexture = m_pBank->GetTexture(m_nImage, 0, true);
  } else if (m_pImage != nullptr) {
    // The engine image may not have its texture yet: this call only moves the load on, and a later
    // one draws.
    if (m_pImage->m_pTexture == nullptr) {
      m_pImage->UpdateLoad();
      return;
    }
    pTexture = m_pImage->m_pTexture;
  }
  if (pTexture == nullptr) return;
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = pTexture;
  param.m_SrcRect[2] = kStripWidth;
  param.m_SrcRect[3] = kStripHeight;
  param.m_fPos[0] = x;
  param.m_fPos[1] = y;
  param.m_fPos[2] = 1.0f;
  param.m_Diffuse[0] = ScaleColorAlpha(0xFFFFFFFF, m_fOverlayAlpha);
  qvk::CNSprite::Draw(param, pDevice, nullptr);
}
