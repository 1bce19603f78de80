/*
 * Runs one field floor from its description to its teardown. Build takes the map from the owner's
 * cache or loads it, then sets up what depends on a finished map: quad tree, route searchers, mini
 * map and sounds. Update ages the tile bank and advances actors, battles, the disaster effect,
 * sounds and scrolling layers. SetDisaster swaps the disaster row in the draw context, and the
 * next Update starts that row's effect. Clear releases the map and actor list, and the destructor
 * runs it again.
 */
#include "CFloorCl.h"

#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/EffectContext.h"

#include "ActorReconcile.h"
#include "CActorListCl.h"
#include "CFieldMapData.h"
#include "CFloorManagerCl.h"
#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CImageBankHandle.h"
#include "CStaticGameDataCl.h"
#include "GameOptions.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNGameProperty.h>

namespace {

constexpr uint32_t kShortAgeSeconds = 60;
constexpr uint32_t kLongAgeSeconds = 600;

const t_DisasterRow* FindDisaster(uint32_t dwId) {
  // Null when the game interface, the static data, the table or the row is absent. The row belongs
  // to the table, so callers copy it.
  const CStaticGameDataCl* data = g_pGameInterface ? g_pGameInterface->m_pStaticData : nullptr;
  const CFloorColorTable* table = data ? data->GetFloorColorTable() : nullptr;
  return table ? table->Find(dwId) : nullptr;
}

// The player asked to keep as little as possible cached.
bool IsMinimumCacheMode() {
  const qvk::CNGameProperty* options = g_pGameInterface ? g_pGameInterface->m_pGameOption : nullptr;
  return options && options->GetInt(kOptMinimumCacheMode) != 0;
}

}  // namespace

CFloorCl::CFloorCl(CFloorManagerCl* pOwner) : m_pOwner(pOwner) {}

// The members then go in reverse order: markers, draw context, searchers,
// map reference, names.
CFloorCl::~CFloorCl() {
  // Clear tests the actor list and the map for null, so it can also run on a floor that was never
  // built or is already cleared.
  Clear();
}

bool CFloorCl::Build(const t_FloorDesc& desc) {
  m_pFileSys = desc.pFileSys;
  m_pGraphics = desc.pGraphics;
  m_pSharedFileMap = desc.pSharedFileMap;
  m_pImageBankMap = desc.pImageBankMap;
  m_dwFloorId = desc.dwFloorId;
  m_dwAltMapId2 = desc.dwAltMapId2;
  m_dwWord3 = desc.dwWord3;
  m_dwWord4 = desc.dwWord4;
  m_dwFlags = desc.dwFlags;
  m_dwAltMapId1 = desc.dwAltMapId1;
  m_dwDisasterId = desc.dwDisasterId;
  m_dwMusicVolume = desc.dwMusicVolume;
  m_strName = desc.strName;
  m_strMapData = desc.strMapData;
  m_strImageInfo = desc.strImageInfo;
  m_strImageBank = desc.strImageBank;
  m_strMusic = desc.strMusic;
  m_strFifth = desc.strFifth;
  m_pActorList = std::make_unique<CActorListCl>();

  m_FieldMap = m_pOwner->FindCachedMap(m_dwFloorId);
  if (m_FieldMap) {
    // The server's passage changes of the last visit do not hold any more.
    if (CFieldMapData* data = m_FieldMap->GetMapData()) data->ResetDynamicBlocks();
  } else {
    m_FieldMap = qvk::TNref_ptr<CFieldMapCl>(new CFieldMapCl);
    // The map is cached only when one of the two mode bits is set and the player has not asked for
    // a minimal cache. Otherwise the floor's own reference is what keeps it.
    if ((m_pOwner->GetCacheMode() & (CFloorManagerCl::MODE_CACHE_2 | CFloorManagerCl::MODE_CACHE_3)) &&
        !IsMinimumCacheMode())
      m_pOwner->CacheMap(m_dwFloorId, m_FieldMap);
    if (!m_FieldMap->Load(m_pSharedFileMap, m_strMapData.c_str(), m_strImageInfo.c_str(),
                          m_strImageBank.c_str(), m_dwFloorId)) {
      Clear();
      return false;
    }
  }
  m_pActorList->Init(m_dwFloorId, m_FieldMap->GetMapData(), desc.pActorManager);
  if (m_dwDisasterId != 0)
    if (const t_DisasterRow* row = FindDisaster(m_dwDisasterId)) m_DrawCtx.m_DisasterRow = *row;
  // From here on a false return leaves the map and actor list in place; the destructor's Clear
  // releases them.
  m_bBuilt = true;
  if (m_FieldMap->PollLoad() < 1) {
    m_FieldMap->IsError();
    return false;
  }
  // A map that waited in the cache before it was ready is built on its first use.
  if (!m_FieldMap->IsBuilt() && !m_FieldMap->Build()) return false;
  CFieldMapData* data = m_FieldMap->GetMapData();
  // The quad tree waits until here because the map must be built first, while the list itself was
  // set up before that.
  if (!m_pActorList->BuildQuadTree()) return false;
  m_RoutePool.Init(data, &kRouteRect, kSearchers);
  m_DrawCtx.m_DrawBatch.Init(kArenaBytes);
  // Init must come before the mini map's Build, since it drops the texture. Build then tries the
  // floor's own id before the two alternatives.
  m_DrawCtx.m_MiniMap.Init(static_cast<float>(data->GetPixelWidth()),
                           static_cast<float>(data->GetPixelHeight()));
  m_DrawCtx.m_MiniMap.Build(m_pGraphics, *m_FieldMap, m_dwFloorId, m_dwAltMapId1, m_dwAltMapId2);
  m_SoundObjects.Build(data);
  return true;
}

uint32_t CFloorCl::GetPurgeFrames() const {
  IDirect3DDevice9* device = m_pGraphics ? m_pGraphics->m_pd3dDevice : nullptr;
  // The texture memory is in bytes, so the shift turns it into megabytes. Without a device, memory
  // counts as sufficient.
  const bool low =
      IsMinimumCacheMode() || (device && (device->GetAvailableTextureMem() >> 20) < kLowTextureMemoryMb);
  const uint32_t mode = m_pOwner->GetCacheMode();
  uint32_t seconds = kShortAgeSeconds;
  if (mode & CFloorManagerCl::MODE_PURGE_WHEN_LOW) {
    // In this mode nothing is purged while memory suffices; when it is low, the short age applies.
    if (!low) return 0;
  } else if (!low && (mode & CFloorManagerCl::MODE_LONG_AGE)) {
    seconds = kLongAgeSeconds;
  }
  // The age becomes frames at the current rate: 60 seconds at 30 frames per second are 1800
  // frames.
  return seconds * qvk::NGetGameFps();
}

void CFloorCl::Update() {
  if (!m_bBuilt) return;
  if (CImageBankHandle* bank = m_FieldMap ? m_FieldMap->GetBank() : nullptr) {
    // The bank's clock advances before the purge, so ages are measured against the current frame.
    // A frame count of 0 skips the purge.
    bank->AdvanceUseTick();
    if (const uint32_t frames = GetPurgeFrames()) bank->PurgeUnused(frames);
  }
  // In the battle scene the field's actors go on, but the keys and the
  // pointer belong to the battle.
  if (m_pActorList != nullptr) m_pActorList->Update(!IsBattleMode());
  CBattleInstanceCl::UpdateAll(m_Battles);
  KeepDisasterEffect();
  m_SoundObjects.Update();
  if (CFieldMapData* data = m_FieldMap->GetMapData()) data->UpdateLayerScroll();
}

void CFloorCl::KeepDisasterEffect() {
  // Finished effects leave first, so that the search by tag below misses an effect that has ended
  // and it is started again.
  m_Effects.RemoveFinished();
  const uint32_t dwEffect = m_DrawCtx.m_DisasterRow.dwEffectId;
  if (m_dwDisasterId == 0 || m_bDisasterEffectFailed || dwEffect == 0) return;
  if (m_Effects.FindByTag(dwEffect)) return;
  CEffectManagerCl* pEffects = GetEffectManager();
  const CEffectPosParamRef pos(new CEffectPosParamFixed({}, {}, 6));
  const CEffectPosParamRef pos2(new CEffectPosParamFixed({}, {}, 6));
  const CEffectCtrlObjRef started =
      pEffects != nullptr ? pEffects->StartEffect(dwEffect, pos, pos2, 1, 0) : CEffectCtrlObjRef();
  if (started) {
    m_Effects.Add(started, dwEffect, 0, 0);
  } else {
    // A missing effect manager counts as a failed start too. Without this flag every update would
    // try again.
    m_bDisasterEffectFailed = true;
  }
}

void CFloorCl::Clear() {
  m_bBuilt = false;
  CBattleInstanceCl::ClearAll(m_Battles);
  // The actors must be unlinked while the list still exists; it is destroyed at the end.
  if (m_pActorList != nullptr) m_pActorList->UnlinkAll();
  m_Effects.Clear(true);
  m_dwFloorId = 0;
  m_dwAltMapId2 = 0;
  if (CImageBankHandle* bank = m_FieldMap ? m_FieldMap->GetBank() : nullptr)
    bank->PurgeUnused(kClearPurgeFrames);
  // This gives up only the floor's reference, so a cached map lives on. The purge above has to
  // come first because the bank is reached through the map.
  m_FieldMap.Release();
  m_RoutePool.Release();
  m_pActorList.reset();
}

void CFloorCl::SetDisaster(uint32_t dwId) {
  if (dwId == m_dwDisasterId) return;
  // The old row is still needed here, as its effect id is the tag under which the running effect
  // is found.
  if (const uint32_t dwEffect = m_DrawCtx.m_DisasterRow.dwEffectId; dwEffect != 0) {
    if (const CEffectObjRef& running = m_Effects.FindByTag(dwEffect)) running->Finish();
    m_Effects.RemoveFinished();
  }
  if (m_pActorList != nullptr) m_pActorList->RemoveDisasterObjectsExcept(dwId);
  m_dwDisasterId = dwId;
  // Resetting first means that an id without a table row leaves the neutral row, not the previous
  // disaster's colours.
  ResetDisasterRow(m_DrawCtx.m_DisasterRow);
  if (dwId != 0)
    if (const t_DisasterRow* row = FindDisaster(dwId)) m_DrawCtx.m_DisasterRow = *row;
  // Crisis music while a disaster is in force, the floor's own otherwise.
  if (CGameSoundCl* pSound = GetGameSound()) pSound->PlayFieldBgm();
}

void CFloorCl::AddMarker(int32_t x, int32_t y, uint64_t qwId, int32_t nShown, int32_t nFlag2) {
  // With an id already present, emplace changes nothing: a second call with new coordinates keeps
  // the old position.
  m_Markers.emplace(qwId, t_FloorMarker{qwId, x, y, nShown, nFlag2});
}
