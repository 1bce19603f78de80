/*
 * Steps and draws one sprite animation and holds a use of its data and bank while the player
 * exists. SetPlayer takes the uses, OnUpdate starts the loop once loading is done, and ClearPlayer
 * gives them back.
 */
#include "CGWVMBAnimation.h"

#include <DX9_CNDxGraphics.h>

#include "CImageBankHandle.h"
#include "CSprAnimData.h"

CGWVMBAnimation::~CGWVMBAnimation() {
  if (IsCreated()) DestroyWindow();
  ClearPlayer();
}

void CGWVMBAnimation::ClearPlayer() {
  m_pPlayer.reset();
  if (m_pData != nullptr) m_pData->Release();
  if (m_pBank != nullptr) m_pBank->Release();
  m_pData = nullptr;
  m_pBank = nullptr;
  m_bStarted = false;
}

bool CGWVMBAnimation::SetPlayer(CSprAnimData* pData, CImageBankHandle* pBank) {
  ClearPlayer();
  // Both are stored before the null test so that ClearPlayer releases a lone one; the caller has
  // nothing left to release either way.
  m_pData = pData;
  m_pBank = pBank;
  if (pData == nullptr || pBank == nullptr) {
    ClearPlayer();
    return false;
  }
  m_pPlayer = std::make_unique<CSprAnim>();
  m_pPlayer->SetAnim(pData, pBank, nullptr);
  return true;
}

int CGWVMBAnimation::OnUpdate() {
  if (m_pPlayer != nullptr && m_pPlayer->CheckLoaded() == 1) {
    // Time and loop are set once, after loading, so later updates do not restart the animation.
    if (!m_bStarted) {
      m_pPlayer->SetTime(0);
      m_pPlayer->SetLoop(-1);
      m_bStarted = true;
    }
    m_pPlayer->Update(1);
  }
  return CGWBase::OnUpdate();
}

int CGWVMBAnimation::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (m_pPlayer == nullptr || !ClientShown(ctx)) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  const float pos[3] = {float(c.left + c.right) / 2.0f, float(c.top + c.bottom) / 2.0f, 1.0f};
  const float scale[2] = {1.0f, 1.0f};
  m_pPlayer->Draw(ctx->GetD3DDevice(), pos, scale, 0xFFFFFFFF, 0, SPRANIM_KEEP_DEPTH);
  return GW_RESULT_HANDLED;
}
