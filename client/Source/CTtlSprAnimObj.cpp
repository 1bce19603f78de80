/*
 * Plays one sprite animation at the scene's time, built from cached animation data and an image
 * bank that Start acquires and the destructor releases. The names must be set before the first
 * Start or Update, since m_bStarted blocks a second attempt. Loading is polled through
 * CheckLoaded, and nothing is drawn until it returns 1.
 */
#include "CTtlSprAnimObj.h"

#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"
#include "ModeHelpers.h"

#include <Sys_CNRect.h>

CTtlSprAnimObj::~CTtlSprAnimObj() {
  // The instance was given both held pointers, so it is reset before they are released.
  m_Anim.Reset();
  if (m_pHeldBank != nullptr) m_pHeldBank->Release();
  if (m_pHeldData != nullptr) m_pHeldData->Release();
}

void CTtlSprAnimObj::Start(int, int b) {
  if (m_bStarted) return;
  m_bStarted = true;
  if (m_pAnimCache != nullptr && !m_strAnim.empty())
    m_pAnimCache->Get(&m_pHeldData, m_strAnim.c_str(), m_strPackage.empty() ? nullptr : m_strPackage.c_str(),
                      true);
  if (m_pBankMap != nullptr) m_pBankMap->Open(&m_pHeldBank, m_strBank.c_str(), true, false, b != 0, true);
  if (m_pHeldData == nullptr || m_pHeldBank == nullptr) return;
  m_Anim.SetAnim(m_pHeldData, m_pHeldBank, nullptr);
  m_Anim.Preload(g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr);
}

void CTtlSprAnimObj::Update(int time) {
  // Starts an object that nobody started; on later steps m_bStarted makes this return at once.
  Start(0, 0);
  m_Anim.CheckLoaded();
  m_Anim.SetTime(time);
}

void CTtlSprAnimObj::Draw(IDirect3DDevice9* pDevice, const float origin[3], const RECT& clip, float alpha) {
  if (m_Anim.CheckLoaded() != 1) return;
  const float pos[3] = {m_fPos[0] + origin[0], m_fPos[1] + origin[1], 1.0f};
  // The visibility test assumes an 800 x 600 box from the position, not the frame's real size.
  const RECT dst{static_cast<LONG>(pos[0]), static_cast<LONG>(pos[1]), static_cast<LONG>(pos[0]) + kClipWidth,
                 static_cast<LONG>(pos[1]) + kClipHeight};
  qvk::CNRect met;
  if (!met.IntersectRect(&dst, &clip)) return;
  const float scale[2] = {1.0f, 1.0f};
  m_Anim.Draw(pDevice, pos, scale, ScaleColorAlpha(0xFFFFFFFF, m_fAlpha * alpha), 0, SPRANIM_KEEP_DEPTH);
}

bool CTtlSprAnimObj::IsLoaded() {
  if (!m_bStarted) return false;
  // Missing or failed resources count as loaded, so that the scene does not wait for them forever.
  if (m_pHeldData == nullptr || m_pHeldBank == nullptr || m_pHeldData->IsFailed() ||
      m_pHeldBank->m_dwError != IMGBNK_ERR_NONE)
    return true;
  return m_Anim.CheckLoaded() == 1;
}
