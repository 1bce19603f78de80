/*
 * Loads and plays one animation at a time out of a table of entries. Init makes the cache, AddAnim
 * fills the table, and SetAnim or the first Update opens the current entry's bank and data and
 * gives them to the player, which Update then advances and Draw paints. The entries hold the
 * references, so the player is reset or destroyed before they are released.
 */
#include "CVimmickManager.h"

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNFileSys.h>

namespace {
constexpr int kDrawFailed = static_cast<int>(0x80000000u);
constexpr char kPackage[] = "resource/vimmick_amd.pkd";
constexpr char kBank[] = "resource/vimmick.bnd";
}  // namespace

CVimmickManager::CVimmickManager() = default;

CVimmickManager::~CVimmickManager() {
  Release();
}

// The current id becomes 1 while the table is still empty. No player is made here, so the first
// Update sets it up once the entries are in. On failure the cache is gone but the service pointers
// stay.
bool CVimmickManager::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap) {
  Release();
  m_nCurrent = 1;
  m_pFileSys = pFileSys;
  m_pPkdMap = pPkdMap;
  m_pBankMap = pBankMap;
  m_pCache = std::make_unique<CSprAnimMap>();
  if (m_pCache->Init(pFileSys, pPkdMap, true, nullptr)) return true;
  m_pCache.reset();
  return false;
}

bool CVimmickManager::AddAnim(int32_t nId, const char* pszPackage, const char* pszAnim, const char* pszBank,
                              int32_t nLoop) {
  if (m_Anims.count(nId) != 0) return false;
  t_Entry& entry = m_Anims[nId];
  entry.m_strPackage = pszPackage != nullptr ? pszPackage : "";
  entry.m_strAnim = pszAnim != nullptr ? pszAnim : "";
  entry.m_strBank = pszBank != nullptr ? pszBank : "";
  entry.m_nLoop = nLoop;
  return true;
}

void CVimmickManager::SetAnim(int32_t nId) {
  if (nId == m_nCurrent) return;
  m_nCurrent = nId;
  SetUpPlayer();
}

void CVimmickManager::SetUpPlayer() {
  if (m_pPlayer == nullptr) m_pPlayer = std::make_unique<CSprAnim>();
  const auto found = m_Anims.find(m_nCurrent);
  if (found == m_Anims.end()) {
    m_pPlayer->Reset();
    return;
  }
  t_Entry& entry = found->second;
  m_pPlayer->Reset();
  // An entry shown before still holds its bank and data; they are released first so that opening
  // them again does not overwrite held pointers.
  Drop(entry);
  if (m_pBankMap != nullptr && m_pFileSys != nullptr)
    m_pBankMap->Open(&entry.m_pBank, m_pFileSys->GetFullPathString(entry.m_strBank.c_str()).c_str(), true, false,
                     false, true);
  if (m_pCache != nullptr)
    m_pCache->Get(&entry.m_pData, entry.m_strAnim.c_str(),
                  entry.m_strPackage.empty() ? nullptr : entry.m_strPackage.c_str(), true);
  // With either one missing the player stays reset, and since it now exists Update does not set it
  // up again; a change of id does.
  if (entry.m_pData == nullptr || entry.m_pBank == nullptr) return;
  m_pPlayer->SetAnim(entry.m_pData, entry.m_pBank, nullptr);
  m_pPlayer->SetTime(0);
  m_pPlayer->SetLoop(entry.m_nLoop);
}

bool CVimmickManager::Update() {
  if (m_nCurrent != 0 && m_pPlayer == nullptr) SetUpPlayer();
  if (m_pPlayer == nullptr || m_pPlayer->CheckLoaded() != 1) return false;
  return m_pPlayer->Update(1);
}

int CVimmickManager::Draw(qvk::CNDxGraphics* pGraphics, POINT pt, uint32_t dwArgb) {
  // Nothing to show counts as success. This is tested first, so a null pGraphics fails only when
  // there is a player and the id is not 0.
  if (m_pPlayer == nullptr || m_nCurrent == 0) return 1;
  if (pGraphics == nullptr) return kDrawFailed;
  const float pos[3] = {float(pt.x), float(pt.y), 1.0f};
  const float scale[2] = {1.0f, 1.0f};
  return m_pPlayer->Draw(pGraphics->GetD3DDevice(), pos, scale, dwArgb, 0, SPRANIM_KEEP_DEPTH) < 0 ? kDrawFailed : 1;
}

void CVimmickManager::Drop(t_Entry& entry) {
  if (entry.m_pData != nullptr) entry.m_pData->Release();
  entry.m_pData = nullptr;
  if (entry.m_pBank != nullptr) entry.m_pBank->Release();
  entry.m_pBank = nullptr;
}

void CVimmickManager::Release() {
  m_pPlayer.reset();
  for (auto& [id, entry] : m_Anims) Drop(entry);
  m_Anims.clear();
  if (m_pCache != nullptr) m_pCache->Clear();
  m_pCache.reset();
}

bool RegisterVimmickAnims(CVimmickManager& layer) {
  static const struct {
    int32_t id;
    const char* anim;
    int32_t loop;
  } kAnims[] = {{1, "vimmick_00.amd", -1}, {2, "vimmick_01.amd", -1}, {3, "vimmick_02.amd", -1},
                {4, "vimmick_03.amd", -1}, {5, "vimmick_04.amd", -1}, {6, "vimmick_05.amd", -1},
                {7, "vimmick_06.amd", 1},  {8, "vimmick_07.amd", -1}};
  // An id already in the layer ends the loop, and the entries added before it stay.
  for (const auto& a : kAnims)
    if (!layer.AddAnim(a.id, kPackage, a.anim, kBank, a.loop)) return false;
  return true;
}
