/*
 * Holds one battle on a floor: its actors, camera, damage numbers, banner, colour fades and
 * effects. Create sets an instance up and puts it into the floor's map, which owns it; UpdateAll
 * then steps each active instance once per call. Update moves the actors before the camera,
 * derives the view from the camera's new pose and starts queued effects last. Drawing and
 * screen-to-field conversion both depend on the view that ApplyView stored.
 */
#include "Battle/CBattleInstanceCl.h"

#include "Battle/CBattleActionCl.h"
#include "Battle/CBtlBanner.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlDamageFont.h"
#include "BtlBgLayout.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSystemCl.h"

#include <Net_LeBytes.h>

#include <bit>

using qvk::NGetLE32;

namespace {

constexpr int32_t kFixedDirection = 6;
constexpr uint32_t kBattleHitMode = 2;
constexpr float kOpeningTargetX = 400.0f;
constexpr float kOpeningStartX = 1200.0f;
constexpr uint32_t kNoTint = 0xFFFFFFFF;
constexpr uint32_t kNoAdd = 0;

bool OwnInBattleScene() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pMyCharaData != nullptr && pContext->m_pMyCharaData->m_byInBattle != 0;
}

}  // namespace

// Reads 12 bytes as three little-endian floats in x, y, z order; the caller must make sure they
// are there.
qvk::CNVec3 ReadBtlVec3(const uint8_t* p) {
  return {std::bit_cast<float>(NGetLE32(p)), std::bit_cast<float>(NGetLE32(p + 4)),
          std::bit_cast<float>(NGetLE32(p + 8))};
}

// Reads bytes 4 to 39 of the record, so r must point to at least 40 bytes; the first four are not
// used here.
t_BtlEffectEntry ReadBtlEffectRecord(const uint8_t* r) {
  t_BtlEffectEntry entry;
  entry.dwEffectId = NGetLE32(r + 4);
  entry.vFirst = ReadBtlVec3(r + 8);
  entry.vSecond = ReadBtlVec3(r + 20);
  entry.dwExtra = NGetLE32(r + 32);
  entry.nDuration = static_cast<int32_t>(NGetLE32(r + 36));
  return entry;
}

CBattleInstanceCl::CBattleInstanceCl() = default;

CBattleInstanceCl::~CBattleInstanceCl() {
  Release();
  m_Pending.clear();
  m_StartedEffects.Clear();
}

CBattleInstanceCl* CBattleInstanceCl::Create(BattleMap& map, const t_BattleCreateInfo& info) {
  auto pInstance = std::make_unique<CBattleInstanceCl>();
  // A duplicate id returns null, leaves the existing battle untouched and discards the new
  // instance.
  if (!pInstance->Setup(info) || map.count(info.qwBattleId) != 0) return nullptr;
  CBattleInstanceCl* pRaw = pInstance.get();
  map.emplace(info.qwBattleId, std::move(pInstance));
  return pRaw;
}

CBattleInstanceCl* CBattleInstanceCl::Find(const BattleMap& map, uint64_t qwBattleId) {
  auto it = map.find(qwBattleId);
  return it != map.end() ? it->second.get() : nullptr;
}

bool CBattleInstanceCl::Setup(const t_BattleCreateInfo& info) {
  m_pActors = std::make_unique<CBtlActorManagerCl>();
  m_adwContext[0] = info.adwContext[0];
  m_adwContext[1] = info.adwContext[1];
  m_qwBattleId = info.qwBattleId;
  m_nBackgroundId = info.nBackgroundId;
  m_adwCreationWords[0] = info.adwCreationWords[0];
  m_adwCreationWords[1] = info.adwCreationWords[1];
  m_byFlag = info.byFlag;
  m_pActors->SetInstance(this);
  const CGameContextCl* pContext = GetGameContext();
  m_Camera.Init(pContext != nullptr ? pContext->m_pEffectSystem : nullptr, true);
  m_pDamageFont = std::make_unique<CBtlDamageFont>();
  m_pDamageFont->Init();
  m_TintFade.Reset(kNoTint);
  m_AddFade.Reset(kNoAdd);
  // Needs the camera set up above, as it reads the camera's output; this gives a usable view
  // before the first Update.
  ApplyView();
  m_pBanner = std::make_unique<CBtlBanner>();
  m_bActive = true;
  return true;
}

// Takes colours from words 0 and 2 of a request. With null, both fades head back to neutral, but
// not before a running tint fade has finished.
void CBattleInstanceCl::DriveColourFades(const uint32_t (*pRequest)[4]) {
  if (pRequest != nullptr) {
    m_TintFade.Start((*pRequest)[0], 0);
    m_AddFade.Start((*pRequest)[2], 0);
  } else if (!m_TintFade.IsActive()) {
    m_TintFade.Start(kNoTint, 0);
    m_AddFade.Start(kNoAdd, 0);
  }
  // The colours are read before the fades step, so a frame shows the state reached so far.
  m_Render.dwTint = m_TintFade.GetColour();
  m_Render.dwAdd = m_AddFade.GetColour();
  m_TintFade.Step();
  m_AddFade.Step();
}

void CBattleInstanceCl::Release() {
  // Keeps UpdateAll away from the instance, because Update uses the actors and the banner without
  // a check.
  m_bActive = false;
  m_qwBattleId = 0;
  m_pActors.reset();
  m_pDamageFont.reset();
  m_pBanner.reset();
}

void CBattleInstanceCl::UpdateAll(BattleMap& map) {
  for (auto& [qwId, pInstance] : map)
    if (pInstance->m_bActive) pInstance->Update();
}

void CBattleInstanceCl::Update() {
  m_pActors->Update();
  if (m_pDamageFont != nullptr) m_pDamageFont->Update();
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pMyCharaData != nullptr)
    m_Camera.SetEffectCamera(pContext->m_pMyCharaData->m_bySkillCamera != 0);
  m_Camera.Update();
  ApplyView();
  m_pBanner->Update();
  PlayPendingEffects();
}

void CBattleInstanceCl::ApplyView() {
  const t_BtlCamPose& pose = m_Camera.GetOutput();
  // The pose goes into the view first, since the render parameters below are built from its
  // matrix.
  m_View.SetAndApply(pose, true);
  const float fPlane = m_pBackground != nullptr ? m_pBackground->fPlaneDepth : t_BtlBgLayout::kDefaultPlaneDepth;
  // m_anView holds left, top, width and height, while RECT wants edges: 10, 20, 800, 600 becomes
  // 10, 20, 810, 620.
  SetBtlViewParam(m_Render.View, m_View.m_matView, pose.fCentreX, fPlane,
                  RECT{m_anView[0], m_anView[1], m_anView[0] + m_anView[2], m_anView[1] + m_anView[3]});
}

void CBattleInstanceCl::ClearAll(BattleMap& map) {
  // Destroys the instances, so pointers obtained from Create or Find are dead afterwards.
  map.clear();
}

void CBattleInstanceCl::QueueEffect(const t_BtlEffectEntry& entry) {
  m_Pending.push_back(entry);
}

void CBattleInstanceCl::PlayPendingEffects() {
  // Pruning comes before the early return so that it happens on every update, even with nothing
  // queued.
  m_StartedEffects.Prune(nullptr);
  // Entries stay queued until the own character is in the battle scene, then all start together.
  if (m_Pending.empty() || !OwnInBattleScene()) return;
  for (const t_BtlEffectEntry& entry : m_Pending)
    PlayEffect(entry.dwEffectId, entry.vFirst, entry.vSecond, entry.dwExtra, entry.nDuration);
  m_Pending.clear();
}

void CBattleInstanceCl::PlayEffect(uint32_t dwEffectId, const qvk::CNVec3& first, const qvk::CNVec3& second,
                                   uint32_t /*dwExtra*/, int32_t nDuration) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pEffectManager == nullptr) return;
  const int32_t nClass =
      pContext->m_pEffectSrcManager != nullptr ? pContext->m_pEffectSrcManager->GetEffectClass(dwEffectId) : 0;
  // Effects of this class or above are dropped, not kept for later.
  if (nClass >= kMaxPlayedClass) return;
  CEffectPosParamRef pos(new CEffectPosParamFixed(first, qvk::CNVec3(0, 0, 0), kFixedDirection));
  pos->SetHeight(0.0f);
  CEffectPosParamRef pos2(new CEffectPosParamFixed(second, qvk::CNVec3(0, 0, 0), kFixedDirection));
  CEffectObjRef ref(pContext->m_pEffectManager->StartEffect(dwEffectId, pos, pos2, 0, nDuration));
  if (!ref) return;
  uint32_t adwWords[4];
  // Effects queued for the battle itself have no single target, so the uid is 0, and they are
  // filed under key 0.
  BtlEffectWords(adwWords, kBattleHitMode, 0);
  m_StartedEffects.Add(0, ref, 0, adwWords);
}

size_t CBattleInstanceCl::CollectRunningEffects(std::vector<CEffectCtrlList::t_Snapshot>& out) const {
  // Emptied first, so the returned size counts this battle's effects alone.
  out.clear();
  m_StartedEffects.CollectRunning(out);
  return out.size();
}

void CBattleInstanceCl::StartCamera() {
  // The camera starts at x 1200 and heads for 400; applying the view at once keeps the old pose
  // from being used until the next update.
  m_Camera.SetStart(kOpeningTargetX, kOpeningStartX);
  ApplyView();
}

qvk::CNVec2 CBattleInstanceCl::ScreenToField(int32_t x, int32_t y) const {
  // Converts with the view last applied, so the result fits the pose of the latest update.
  return BtlScreenToView(m_Render.View, static_cast<float>(x), static_cast<float>(y));
}
