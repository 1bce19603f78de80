/*
 * Loads one sprite animation with its image bank and draws it at a fixed offset from a point. Load
 * builds everything; until it has run, Draw does nothing. After that each Draw polls the loading,
 * and a visible one also advances the animation.
 */
#include "CHelpSprite.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

#include <Gam_CNFileSys.h>

namespace {

constexpr float kDrop = 168.0f;
constexpr float kDepth = 0.9999f;

}  // namespace

CHelpSprite::CHelpSprite() = default;

CHelpSprite::~CHelpSprite() {
  // The animation was given the data and the bank, so it goes before both are released; the cache
  // goes after the data it supplied.
  m_pAnim.reset();
  if (m_pData) m_pData->Release();
  m_pCache.reset();
  if (m_pBank) m_pBank->Release();
}

void CHelpSprite::Load(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap) {
  if (pFileSys == nullptr) return;
  m_pCache = std::make_unique<CSprAnimMap>();
  m_pCache->Init(pFileSys, pPkdMap, false, nullptr);
  m_pCache->Get(&m_pData, "help_01.amd", pFileSys->GetFullPathString("resource/battlefont_amd.pkd").c_str(),
                true);
  if (pBankMap)
    pBankMap->Open(&m_pBank, pFileSys->GetFullPathString("resource/help.bnd").c_str(), true, true, true,
                   true);
  m_pAnim = std::make_unique<CSprAnim>();
  m_pAnim->SetAnim(m_pData, m_pBank, nullptr);
}

void CHelpSprite::Draw(IDirect3DDevice9* pDevice, const float pos[2]) {
  if (!m_pAnim) return;
  // Comes before the visibility test so that loading goes on while the sprite is hidden.
  m_pAnim->CheckLoaded();
  if (!m_bVisible) return;
  m_pAnim->Update(1);
  const float at[3] = {pos[0], pos[1] + kDrop, kDepth};
  const float scale[2] = {1.0f, 1.0f};
  m_pAnim->Draw(pDevice, at, scale, 0xFFFFFFFF, 0, 0);
}
