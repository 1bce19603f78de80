/*
 * Joins an image bank and a sprite animation from the game's resources and plays them step by
 * step. Load needs the global game interface, and it starts an endless loop that SetLoop can
 * change afterwards. Step polls the loading and then advances the animation by one, while Draw
 * paints it without advancing it.
 */
#include "CSkitAnim.h"

#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

#include <Gam_CNFileSys.h>

namespace {

constexpr float kDepth = 0.0f;

}  // namespace

std::unique_ptr<CSprAnimMap> CSkitAnim::MakeMap() {
  auto map = std::make_unique<CSprAnimMap>();
  if (g_pGameInterface != nullptr)
    map->Init(g_pGameInterface->m_pFileSys, g_pGameInterface->m_pPkdFileMap, false, nullptr);
  return map;
}

CSkitAnim::~CSkitAnim() {
  // The animation was given both pointers, so it is reset before their references are released.
  m_Anim.Reset();
  if (m_pData != nullptr) m_pData->Release();
  if (m_pBank != nullptr) m_pBank->Release();
}

bool CSkitAnim::Load(CSprAnimMap& map, const std::string& bank, const std::string& name, const char* pszPackage) {
  qvk::CNFileSys* pFileSys = g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr;
  CImageBankMap* pBanks = g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr;
  if (pFileSys == nullptr || pBanks == nullptr) return false;
  pBanks->Open(&m_pBank, pFileSys->GetFullPathString(("resource/" + bank).c_str()).c_str(), true, true, true, true);
  const std::string package = std::string("resource/") + pszPackage;
  map.Get(&m_pData, (name + ".amd").c_str(), pFileSys->GetFullPathString(package.c_str()).c_str(), true);
  // If just one of the two was obtained, it stays in its member and the destructor releases it.
  if (m_pBank == nullptr || m_pData == nullptr) return false;
  m_Anim.SetAnim(m_pData, m_pBank, nullptr);
  m_Anim.SetTime(0);
  SetLoop(-1);
  return true;
}

void CSkitAnim::SetLoop(int32_t nCount) {
  m_Anim.SetLoop(nCount);
  // With -1 or -2 the animation is not finite, so Step stops reporting busy as soon as loading is
  // done.
  m_bFinite = nCount >= 0;
  m_bEnded = false;
}

bool CSkitAnim::Step() {
  const int loaded = m_Anim.CheckLoaded();
  if (loaded < 0) m_bFailed = true;
  // Zero means still loading and counts as busy; a negative result is a failure and does not.
  if (loaded <= 0) return loaded == 0;
  if (m_Anim.Update(1)) m_bEnded = true;
  return m_bFinite && !m_bEnded;
}

void CSkitAnim::Draw(IDirect3DDevice9* pDevice, float x, float y, float scaleX, float scaleY) {
  const float at[3] = {x, y, kDepth};
  const float scale[2] = {scaleX, scaleY};
  m_Anim.Draw(pDevice, at, scale, 0xFFFFFFFF, 0, 0);
}
