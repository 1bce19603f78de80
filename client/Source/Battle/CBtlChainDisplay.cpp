/*
 * Keeps a list of icon entries fed by battle records and draws them beside a countdown. OnRecord
 * decodes a record and hands its elements to AddElements or its break index to SpinOut; Update
 * then moves or turns the entries, and Draw renders them and passes the bar's size on. A chain
 * number and an index together tell whether an element is already listed. Icons that have spun out
 * are hidden but stay in the list until it is cleared.
 */
#include "Battle/CBtlChainDisplay.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CTechListCl.h"
#include "Ui/CGWBtlScutFrame.h"
#include "Ui/CGWUIManager.h"
#include "ViewMatrix.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>
#include <DX9_NDxStateCache.h>
#include <Net_LeBytes.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNIconManager.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpinStep = 28.0f;
constexpr float kDegree = 0.0174533f;
constexpr float kRightLimit = 728.0f;
constexpr float kHalf = 24.0f;
constexpr int32_t kViewport = 72;
constexpr uint32_t kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr float kPi = 3.14159265f;

enum EKind : uint32_t { KIND_START = 0, KIND_TIME_OUT = 1, KIND_STEP = 2, KIND_BREAK = 3, KIND_END = 4 };

struct t_Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// Rotation about the vertical axis, then the icon's scale in x and y.
D3DMATRIX IconWorld(float fAngle) {
  const float c = std::cos(fAngle * kDegree), s = std::sin(fAngle * kDegree);
  // The tangent cancels the one in Perspective: seen from 54 units, the half side of 24 becomes 24
  // * 1.5 / 54, two thirds of the 36-pixel half viewport, so an icon facing the viewer is 48
  // pixels wide.
  const float k = 1.5f * std::tan(kPi / 8.0f);
  D3DMATRIX m = Identity();
  m._11 = c * k, m._13 = -s;
  m._22 = k;
  m._31 = s * k, m._33 = c;
  return m;
}

D3DMATRIX Perspective(float fAspect) {
  const float yScale = 1.0f / std::tan(kPi / 8.0f), zNear = 1.0f, zFar = 10000.0f;
  D3DMATRIX m{};
  m._11 = yScale / fAspect;
  m._22 = yScale;
  m._33 = zFar / (zFar - zNear);
  m._34 = 1.0f;
  m._43 = -zNear * zFar / (zFar - zNear);
  return m;
}

const t_TechRecord* FindTech(const CActorCl& own, uint32_t dwValue) {
  return own.m_pTechs != nullptr ? own.m_pTechs->Find(dwValue) : nullptr;
}

CActorCl* OwnActor() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pActorManager != nullptr
             ? pContext->m_pActorManager->GetOwnActor()
             : nullptr;
}

}  // namespace

void CBtlChainDisplay::Clear() {
  m_Entries.clear();
  m_dwRemaining = 0;
  m_byActive = 0;
  m_dwElementCount = 0;
  m_byChainOpen = 0;
  m_nCurrent = -1;
}

// Reads little-endian fields: kind at 12, element count at 16, value at 20, then 4-byte elements
// from 24. The count is cut to what the bytes hold, so a count of 5 in a 32-byte record gives 2,
// and a negative count gives none.
void CBtlChainDisplay::OnRecord(const uint8_t* pRecord, size_t uSize) {
  if (pRecord == nullptr || uSize < kRecordHead) return;
  const uint32_t dwKind = qvk::NGetLE32(pRecord + 12);
  const int32_t nCount = int32_t(qvk::NGetLE32(pRecord + 16));
  const uint32_t dwValue = qvk::NGetLE32(pRecord + 20);
  // Elements the record does not hold are not read.
  const uint32_t dwCount =
      nCount <= 0 ? 0 : uint32_t(std::min<size_t>(size_t(nCount), (uSize - kRecordHead) / 4));
  switch (dwKind) {
    case KIND_START:
      m_byActive = 1;
      // The time is counted in updates, as Update takes one off per call.
      m_dwTotal = m_dwRemaining = dwValue;
      m_byChainOpen = 1;
      break;
    case KIND_TIME_OUT:
      m_dwRemaining = 0;
      break;
    case KIND_STEP:
      AddElements(pRecord + kRecordHead, dwCount);
      break;
    case KIND_BREAK:
      m_nCurrent = int32_t(dwValue);
      SpinOut(dwValue);
      break;
    case KIND_END:
      m_dwRemaining = 0;
      // Both fields are cleared before AddElements, whose test on them then drops the old list and
      // starts a new chain; without elements the record just empties the row.
      m_dwElementCount = 0;
      m_byChainOpen = 0;
      AddElements(pRecord + kRecordHead, dwCount);
      break;
    default:
      break;
  }
}

// Elements already listed keep their place and state, and only new indices are added. If 2 are
// listed and 3 arrive, just index 2 is appended, with target 96 and speed (434 - 96) / 15, about
// 22.5. Dividing by 15 makes a slide last about 15 updates whatever its length.
void CBtlChainDisplay::AddElements(const uint8_t* pValues, uint32_t dwCount) {
  if (m_dwElementCount == 0 && m_byChainOpen == 0) {
    m_Entries.clear();
    m_byActive = 0;
    m_nCurrent = -1;
    ++m_dwChain;
  }
  m_dwElementCount = dwCount;
  for (uint32_t i = 0; i < dwCount; ++i) {
    const bool bListed = std::any_of(m_Entries.begin(), m_Entries.end(), [&](const t_BtlChainEntry& e) {
      return e.dwChain == m_dwChain && e.dwIndex == i;
    });
    if (bListed) continue;
    t_BtlChainEntry entry;
    entry.dwValue = qvk::NGetLE32(pValues + 4 * i);
    entry.afPos[0] = kStartX;
    entry.afTarget[0] = kSlotWidth * float(i);
    entry.fSpeed = std::hypot(entry.afTarget[0] - entry.afPos[0], entry.afTarget[1] - entry.afPos[1]) / 15.0f;
    entry.dwChain = m_dwChain;
    entry.dwIndex = i;
    m_Entries.push_back(entry);
  }
}

void CBtlChainDisplay::SpinOut(uint32_t dwIndex) {
  for (t_BtlChainEntry& e : m_Entries) {
    // An icon already spinning or gone is left alone, so a repeated break does not restart it.
    if (e.dwChain != m_dwChain || e.dwIndex != dwIndex || e.dwState < 1 || e.dwState > 3) continue;
    e.dwState = t_BtlChainEntry::STATE_SPINNING;
    // Puts an icon that is still sliding into its slot first, as Update no longer moves a spinning
    // one.
    e.afPos[0] = e.afTarget[0], e.afPos[1] = e.afTarget[1];
    e.nSpinCounter = kSpinFrames;
    e.fAngle = 0.0f;
  }
}

void CBtlChainDisplay::Update() {
  if (m_dwRemaining > 0) --m_dwRemaining;
  for (t_BtlChainEntry& e : m_Entries) {
    if (e.dwState == 1 || e.dwState == 2) {
      float dx = e.afTarget[0] - e.afPos[0], dy = e.afTarget[1] - e.afPos[1];
      const float fDistance = std::hypot(dx, dy);
      if (fDistance != 0.0f) dx /= fDistance, dy /= fDistance;
      if (e.fSpeed >= fDistance) {
        e.afPos[0] = e.afTarget[0], e.afPos[1] = e.afTarget[1];
        e.dwState = t_BtlChainEntry::STATE_IN_PLACE;
      } else {
        e.afPos[0] += dx * e.fSpeed, e.afPos[1] += dy * e.fSpeed;
      }
    } else if (e.dwState == t_BtlChainEntry::STATE_SPINNING) {
      --e.nSpinCounter;
      e.fAngle += kSpinStep;
      // From a count of 40 this comes on the 41st update. The entry stays in the list so that
      // AddElements still finds its index and does not slide the icon in again.
      if (e.nSpinCounter < 0) {
        e.dwState = t_BtlChainEntry::STATE_GONE;
        e.byVisible = 0;
      }
    }
  }
}

void CBtlChainDisplay::GiveBarToBattleBar() const {
  const CGameContextCl* pContext = GetGameContext();
  CGWBase* pWnd = pContext != nullptr && pContext->m_pUIManager != nullptr
                      ? pContext->m_pUIManager->GetPlayWindow(kWndBtlScut)
                      : nullptr;
  if (auto* pBar = dynamic_cast<CGWBtlScutFrame*>(pWnd)) pBar->SetChainInfo(RECT{0, 0, GetBarWidth(), 10});
}

int32_t CBtlChainDisplay::GetBarWidth() const {
  if (m_byShowBar == 0 || m_dwTotal == 0) return 0;
  // Widened to 64 bits so that the product cannot overflow; 150 of 300 left gives 217.
  return int32_t(uint64_t(kStartX) * m_dwRemaining / m_dwTotal);
}

void CBtlChainDisplay::Draw(CGWDrawContext* ctx, int32_t nOriginX, int32_t nOriginY) {
  if (ctx == nullptr || OwnActor() == nullptr) return;
  // Comes before the empty test because the bar can run while no icon is listed.
  if (m_byShowBar != 0) GiveBarToBattleBar();
  if (m_Entries.empty()) return;
  IDirect3DDevice9* pDevice = ctx->m_pd3dDevice;
  // A turning icon shows its back, which culling could hide.
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, TRUE);
  for (const t_BtlChainEntry& e : m_Entries)
    if (e.byVisible != 0 && e.afPos[0] <= kRightLimit) DrawIcon(ctx, e, nOriginX, nOriginY);
  qvk::NDxSetRenderState(pDevice, D3DRS_LIGHTING, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 1);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  // DrawIcon leaves its own matrices set, so identity replaces them for whatever is drawn next.
  const D3DMATRIX identity = Identity();
  pDevice->SetTransform(D3DTS_WORLD, &identity);
  pDevice->SetTransform(D3DTS_VIEW, &identity);
  pDevice->SetTransform(D3DTS_PROJECTION, &identity);
}

void CBtlChainDisplay::DrawIcon(CGWDrawContext* ctx, const t_BtlChainEntry& entry, int32_t nOriginX,
                                int32_t nOriginY) {
  const CActorCl* pOwn = OwnActor();
  const t_TechRecord* pTech = pOwn != nullptr ? FindTech(*pOwn, entry.dwValue) : nullptr;
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  qvk::CNIconSet* pSet =
      game != nullptr && game->m_pIconMan != nullptr ? game->m_pIconMan->GetIconSet(1) : nullptr;
  qvk::t_IconImageInfo icon{};
  if (pTech == nullptr || pSet == nullptr || !pSet->GetIcon(&icon, int(pTech->m_dwIconIndex), 0, false) ||
      icon.m_pTexture == nullptr)
    return;
  IDirect3DDevice9* pDevice = ctx->m_pd3dDevice;
  // Each icon gets a viewport of its own, so the perspective is centred on it and a spin looks
  // alike in different slots; the saved one is put back after the draw.
  D3DVIEWPORT9 saved{};
  pDevice->GetViewport(&saved);
  // The part left of or above the screen is cut off.
  int32_t nLeft = int32_t(float(nOriginX) + entry.afPos[0] - 36.0f);
  int32_t nTop = int32_t(float(nOriginY) + entry.afPos[1] - 36.0f);
  int32_t nWidth = kViewport, nHeight = kViewport;
  if (nLeft < 0) nWidth += nLeft, nLeft = 0;
  if (nTop < 0) nHeight += nTop, nTop = 0;
  if (nWidth <= 0 || nHeight <= 0) return;
  const D3DVIEWPORT9 view{DWORD(nLeft), DWORD(nTop), DWORD(nWidth), DWORD(nHeight), 0.0f, 1.0f};
  pDevice->SetViewport(&view);
  const D3DMATRIX world = IconWorld(entry.fAngle);
  D3DMATRIX look;
  // The up vector points along negative y, so y grows downwards on screen and the quad's first
  // corner is the top left.
  MatLookAtLH(&look, qvk::CNVec3(0, 0, 54), qvk::CNVec3(0, 0, 0), qvk::CNVec3(0, -1, 0));
  const D3DMATRIX projection = Perspective(float(nHeight / nWidth));
  pDevice->SetTransform(D3DTS_WORLD, &world);
  pDevice->SetTransform(D3DTS_VIEW, &look);
  pDevice->SetTransform(D3DTS_PROJECTION, &projection);
  const float tw = float(icon.m_pTexture->GetWidth()), th = float(icon.m_pTexture->GetHeight());
  const float l = icon.m_fLeft / tw, t = icon.m_fTop / th, r = icon.m_fRight / tw, b = icon.m_fBottom / th;
  const t_Vertex quad[4] = {{-kHalf, -kHalf, 0, 0xFFFFFFFF, l, t},
                            {kHalf, -kHalf, 0, 0xFFFFFFFF, r, t},
                            {-kHalf, kHalf, 0, 0xFFFFFFFF, l, b},
                            {kHalf, kHalf, 0, 0xFFFFFFFF, r, b}};
  qvk::NDxSetTexture(pDevice, 0, icon.m_pTexture->GetD3DTexture());
  qvk::NDxSetFVF(pDevice, kFvf);
  pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(t_Vertex));
  pDevice->SetViewport(&saved);
}
