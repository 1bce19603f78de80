/*
 * Shows one looping background between two black bands. Show loads it, Remove sets a flag, and
 * IsBusy carries out the removal, steps the animation and drops it if loading failed. Create has
 * to come first, since Show does nothing without the animation map.
 */
#include "CSkitBgPart.h"

#include "CSprAnimMap.h"

#include <DX9_NDxDraw.h>

namespace {

constexpr char kBgBank[] = "skitbg.bnd";
constexpr char kBgPackage[] = "skitbg_amd.pkd";
constexpr int32_t kBandHeight = 44;
constexpr RECT kTopBand{0, 0, 800, 44};
constexpr RECT kBottomBand{0, 556, 800, 600};
constexpr D3DCOLOR kBlack = 0xFF000000;

}  // namespace

CSkitBgPart::CSkitBgPart() = default;
CSkitBgPart::~CSkitBgPart() = default;

bool CSkitBgPart::Create() {
  m_pMap = CSkitAnim::MakeMap();
  return true;
}

void CSkitBgPart::Show(const std::string& name) {
  if (m_pAnim != nullptr || m_pMap == nullptr) return;
  auto anim = std::make_unique<CSkitAnim>();
  // A background that cannot be had shows nothing and holds nothing.
  if (anim->Load(*m_pMap, kBgBank, name, kBgPackage)) m_pAnim = std::move(anim);
  m_bRemove = false;
}

bool CSkitBgPart::IsBusy() {
  if (m_bRemove) Clear();
  if (m_pAnim == nullptr) return false;
  // The loop is endless, so Step is true only while loading, and a playing background does not
  // count as busy.
  const bool bLoading = m_pAnim->Step() && !m_pAnim->IsFailed();
  if (m_pAnim->IsFailed()) m_pAnim.reset();
  return bLoading;
}

void CSkitBgPart::Clear() {
  m_pAnim.reset();
  m_bRemove = false;
}

void CSkitBgPart::Draw(IDirect3DDevice9* pDevice, int32_t nOriginX, int32_t nOriginY) {
  if (m_pAnim == nullptr) return;
  qvk::NDxFillRectR(pDevice, &kTopBand, 0.0f, kBlack);
  // The background starts 44 pixels down, below the top band. The bands keep their fixed screen
  // position whatever the origin, and the lower one is drawn last to cover what reaches past y =
  // 556.
  m_pAnim->Draw(pDevice, static_cast<float>(nOriginX), static_cast<float>(nOriginY + kBandHeight));
  qvk::NDxFillRectR(pDevice, &kBottomBand, 0.0f, kBlack);
}
