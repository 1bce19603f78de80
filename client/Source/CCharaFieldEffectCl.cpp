/*
 * Keeps the short-lived traces characters leave on the field: ripples and footprints as sprites
 * that play once, and water effects started through the effect manager. Init registers file names
 * under resource ids; the files are opened when a trace first needs them and are held until
 * Release. The Add methods do nothing before a successful Init; they make room by priority and
 * append a record. Update, meant to run once per frame, steps the records, drops finished ones and
 * advances the step sounds, while Draw handles only the records that have a sprite.
 */
#include "CCharaFieldEffectCl.h"

#include "CFieldView.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/EffectContext.h"

#include <Gam_CNFileSys.h>
#include <win32.h>

#include <cmath>

namespace {

constexpr char kPackage[] = "footmark_amd.pkd";
// Indexed by the direction number, in steps of 45 degrees. The order must match the nDir given to
// AddFootprint, which adds it to the base resource id.
constexpr const char* kDirNames[8] = {"down", "leftdown", "left", "leftup", "up", "rightup", "right", "rightdown"};

}  // namespace

CCharaFieldEffectCl::~CCharaFieldEffectCl() { Release(); }

bool CCharaFieldEffectCl::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap,
                               int32_t nCapacity) {
  if (pFileSys == nullptr || pBankMap == nullptr) return false;
  // Built in a local first, so a failed Init leaves the object as it was.
  auto pAnimMap = std::make_unique<CSprAnimMap>();
  if (!pAnimMap->Init(pFileSys, pPkdMap, false, nullptr)) return false;
  m_pAnimMap = std::move(pAnimMap);
  m_nCapacity = nCapacity;
  m_pFileSys = pFileSys;
  m_pPkdMap = pPkdMap;
  m_pBankMap = pBankMap;
  m_Effects.clear();
  m_bLoaded = true;
  // Needs m_pFileSys, so it comes after the members are set.
  RegisterResources();
  return true;
}

// Stores names only; LoadResource opens the files later. The sand and snow bases each need eight
// consecutive ids, one per direction.
void CCharaFieldEffectCl::RegisterResources() {
  const auto resource = [this](int32_t nId, const std::string& strAnim, const char* pszBank) {
    t_FieldEffectRes& res = m_Resources[nId];
    res.strPackage = m_pFileSys->GetFullPathString((std::string("resource/") + kPackage).c_str());
    res.strAnim = strAnim;
    res.strBank = m_pFileSys->GetFullPathString((std::string("resource/") + pszBank).c_str());
  };
  resource(kRippleRes, "hamon.amd", "footmark000.bnd");
  for (int32_t dir = 0; dir < 8; ++dir) {
    resource(kSandRes + dir, std::string("ashiato_sand_") + kDirNames[dir] + ".amd", "footmark001.bnd");
    resource(kSnowRes + dir, std::string("ashiato_snow_") + kDirNames[dir] + ".amd", "footmark002.bnd");
  }
}

// The registered resources stay open, so traces can be added again right away without another
// Init.
void CCharaFieldEffectCl::Clear() {
  for (t_StepSoundSlot& slot : m_Slots) StopStepSound(slot);
  m_Effects.clear();
}

void CCharaFieldEffectCl::Release() {
  m_bLoaded = false;
  // The sprites go first because they were set up with the animation data and banks released
  // below. The animation map goes last, after the data obtained from it.
  Clear();
  for (auto& [id, res] : m_Resources) {
    if (res.pData != nullptr) res.pData->Release();
    if (res.pBank != nullptr) res.pBank->Release();
  }
  m_Resources.clear();
  if (m_pAnimMap != nullptr) m_pAnimMap->Clear();
  m_pAnimMap.reset();
}

// When the list is over its limit, drops the oldest record of strictly lower priority, since new
// ones are appended at the back. A trace of priority 1 can thus displace one of priority 0, but
// never another of priority 1; with none to displace, the new trace is refused.
bool CCharaFieldEffectCl::MakeRoom(int32_t nPriority) {
  if (m_Effects.size() <= static_cast<size_t>(m_nCapacity)) return true;
  for (auto it = m_Effects.begin(); it != m_Effects.end(); ++it) {
    if ((*it)->nPriority < nPriority) {
      m_Effects.erase(it);
      return true;
    }
  }
  return false;
}

// Each handle is opened only while it is null, so after a partial failure the next call keeps what
// was obtained and retries just the rest.
bool CCharaFieldEffectCl::LoadResource(t_FieldEffectRes& res) {
  if (res.pBank == nullptr) m_pBankMap->Open(&res.pBank, res.strBank.c_str(), false, false, false, true);
  if (res.pData == nullptr)
    m_pAnimMap->Get(&res.pData, res.strAnim.c_str(), res.strPackage.empty() ? nullptr : res.strPackage.c_str(),
                    true);
  return res.pBank != nullptr && res.pData != nullptr;
}

// Each record is its own heap allocation, so the returned reference stays valid when the list
// grows, until that record is erased.
t_FieldEffectRec& CCharaFieldEffectCl::Append(int32_t nKind, float x, float y, bool bOwn) {
  auto rec = std::make_unique<t_FieldEffectRec>();
  rec->nKind = nKind;
  rec->nPriority = bOwn ? 1 : 0;
  rec->x = x;
  rec->y = y;
  rec->byActive = 1;
  m_Effects.push_back(std::move(rec));
  return *m_Effects.back();
}

void CCharaFieldEffectCl::AddSprite(int32_t nRes, int32_t nKind, float x, float y, bool bOwn) {
  if (!m_bLoaded || !MakeRoom(bOwn ? 1 : 0)) return;
  const auto found = m_Resources.find(nRes);
  if (found == m_Resources.end() || !LoadResource(found->second)) return;
  auto pSprite = std::make_unique<CSprAnim>();
  pSprite->SetAnim(found->second.pData, found->second.pBank, nullptr);
  pSprite->SetTime(0);
  // One pass; Update removes the record once the loop counter reaches the count.
  pSprite->SetLoop(1);
  Append(nKind, x, y, bOwn).pSprite = std::move(pSprite);
}

void CCharaFieldEffectCl::AddRipple(float x, float y, bool bOwn) { AddSprite(kRippleRes, kKindRipple, x, y, bOwn); }

void CCharaFieldEffectCl::AddFootprint(float x, float y, bool bSnow, int32_t nDir, uint32_t dwStep, bool bOwn) {
  // The direction turns the offset by 45 degrees per step, and odd steps add half a turn, putting
  // left and right feet on opposite sides. Direction 0 gives (x + 10, y) for an even step and (x -
  // 10, y) for an odd one; direction 2 gives (x, y + 10) for an even step.
  const float a = static_cast<float>(nDir) * 0.785398f + static_cast<float>(dwStep & 1u) * 3.141592f;
  AddSprite((bSnow ? kSnowRes : kSandRes) + nDir, kKindFootprint, x + std::cos(a) * 10.0f,
            y + std::sin(a) * 10.0f, bOwn);
}

int32_t CCharaFieldEffectCl::WaterEffectId(int32_t nGround) {
  switch (nGround) {
    case 1:
      return 1500300;
    case 2:
      return 1500500;
    case 6:
      return 1500800;
    case 8:
      return 1500700;
    case 9:
      return 1500400;
    default:
      return 0;
  }
}

void CCharaFieldEffectCl::AddWaterEffect(float x, float y, int32_t nGround, bool bOwn) {
  const int32_t nEffect = WaterEffectId(nGround);
  // The id is tested before MakeRoom, so ground without a water effect cannot push out an existing
  // record.
  if (!m_bLoaded || nEffect == 0 || !MakeRoom(bOwn ? 1 : 0)) return;
  t_FieldEffectRec& rec = Append(kKindWater, x, y, bOwn);
  rec.nEffectId = nEffect;
  CEffectManagerCl* pEffects = GetEffectManager();
  // The record just appended then holds no effect, and the next Update removes it.
  if (pEffects == nullptr) return;
  // Field y runs along negative z at height 0: the field point (100, 50) becomes (100, 0, -50).
  const qvk::CNVec3 at(x, 0.0f, -y);
  const CEffectPosParamRef pos(new CEffectPosParamFixed(at, {}, 6));
  const CEffectPosParamRef pos2(new CEffectPosParamFixed(at, {}, 6));
  rec.effects.Add(pEffects->StartEffect(static_cast<uint32_t>(nEffect), pos, pos2, 1, 0), 0, 0, 0);
}

void CCharaFieldEffectCl::Update() {
  if (!m_bLoaded) return;
  const uint32_t dwNow = timeGetTime();
  // The first call only notes the time and counts the frame; nothing is stepped yet.
  if (m_dwLastUpdate == 0) {
    m_dwLastUpdate = dwNow;
    ++m_dwFrame;
    return;
  }
  m_dwLastUpdate = dwNow;
  std::erase_if(m_Effects, [](const std::unique_ptr<t_FieldEffectRec>& rec) {
    if (rec->byActive == 0) return false;
    // A water effect goes once its effect has finished (or never started).
    if (rec->pSprite == nullptr) {
      rec->effects.RemoveFinished();
      return rec->effects.GetCount() == 0;
    }
    const CSprAnimTime& time = rec->pSprite->GetTime();
    // Tested before the step, so a sprite that has just finished stays in the list until the
    // following Update and can still be drawn. A loop count of -2 exempts a sprite from removal.
    if (time.m_nLoopCounter == time.m_nLoopCount && time.m_nLoopCount != -2) return true;
    rec->pSprite->Update(1);
    rec->pSprite->CheckLoaded();
    return false;
  });
  // Sounds advance by a fixed frame length, as sprites do by one frame, whatever time really
  // passed between calls.
  UpdateStepSounds(kFrameMs);
  ++m_dwFrame;
}

void CCharaFieldEffectCl::Draw(IDirect3DDevice9* pDevice, const CFieldView& view, int32_t nLayer) {
  // Places the traces between whole layers: layer 2 gives 2.6, above 2 and below 3.
  const float fLayer = static_cast<float>(nLayer) + 0.6f;
  for (const auto& rec : m_Effects) {
    // Water records have no sprite and are skipped here.
    if (rec->byActive == 0 || rec->pSprite == nullptr || !view.IsVisible(rec->x, rec->y)) continue;
    const float sy = view.ScreenY(rec->y);
    const float pos[3] = {view.ScreenX(rec->x), sy, static_cast<float>(view.DepthAt(fLayer, sy))};
    const float scale[2] = {view.m_fZoom, view.m_fZoom};
    rec->pSprite->Draw(pDevice, pos, scale, 0xFFFFFFFF, 0, 0);
  }
}
