/*
 * Places ambient sounds from a map layer and decides every frame which of them may be heard. Build
 * looks up each cell's number among the definitions made in the constructor and creates the
 * matching kind of object. Update measures the distances to the listener, marks the nearest of
 * each group audible and then runs the objects whose timers are out; the marks must come first,
 * because Play reads them. The effect manager is looked up anew on each use, and without it
 * nothing is created or driven.
 */
#include "CSoundObjectManager.h"

#include "CFieldLayer.h"
#include "CFieldMapData.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "CSoundObjectLoopSe.h"
#include "CSoundObjectSometimeSe.h"

#include <Dx8_CNSeManager2.h>

#include <cmath>

namespace {

// Each row stands for three definitions, loud, middle and soft.
struct t_DefRow {
  int32_t nFirstId;
  int32_t nGroup;
  int32_t nType;
  int32_t nSoundId;
};
// Row {115, 112, 0, 285} gives ids 115, 116 and 117 in group 112 at volumes 10, 6 and 3. Rows that
// share a group, such as 112, 115 and 118, compete for the same audible places. First ids must lie
// at least 3 apart, or one row would overwrite another's definitions.
constexpr t_DefRow kDefRows[] = {
    {100, 100, 0, 292}, {103, 103, 0, 287}, {106, 106, 0, 291}, {109, 109, 1, 72},
    {112, 112, 0, 284}, {115, 112, 0, 285}, {118, 112, 0, 286}, {121, 121, 0, 288},
    {124, 121, 0, 289}, {127, 121, 0, 290}, {130, 130, 0, 79},  {133, 133, 1, 82},
    {136, 136, 1, 178}, {139, 136, 1, 158}, {142, 142, 1, 92},  {145, 100, 0, 309}};
constexpr float kRowVolumes[3] = {10.0f, 6.0f, 3.0f};

qvk::CNSeManager2* SeManager() {
  const CGameSoundCl* pSound = GetGameSound();
  return pSound != nullptr ? pSound->GetSeManager() : nullptr;
}

}  // namespace

CSoundObjectManager::CSoundObjectManager() {
  for (const t_DefRow& row : kDefRows)
    for (int32_t i = 0; i < 3; ++i)
      m_Defs[row.nFirstId + i] = {row.nFirstId + i, row.nGroup, row.nType, kRowVolumes[i], row.nSoundId, 0};
}

CSoundObjectManager::~CSoundObjectManager() {
  // Clearing the list does not stop a running loop, and its handle would be lost with the object,
  // so stopping comes first.
  StopAll();
  Clear();
}

void CSoundObjectManager::Build(const CFieldMapData* pMapData) {
  StopAll();
  Clear();
  const CFieldLayer* pLayer = pMapData != nullptr ? pMapData->FindGrid(kSoundLayerId) : nullptr;
  if (pLayer == nullptr || SeManager() == nullptr) return;
  m_pMapData = pMapData;
  const int32_t w = pMapData->GetCellWidth();
  const int32_t h = pMapData->GetCellHeight();
  // With cells 32 wide, column 3 gives x = 32 * 3 + 16 = 112.
  for (int32_t r = 0; r < pLayer->GetHeight(); ++r)
    for (int32_t c = 0; c < pLayer->GetWidth(); ++c)
      if (const int32_t v = pLayer->GetCell(c, r); v > 0)
        CreateObject(v, static_cast<float>(w * c + w / 2), static_cast<float>(h * r + h / 2), 0.0f);
}

bool CSoundObjectManager::CreateObject(int32_t nDefId, float x, float y, float z) {
  const auto def = m_Defs.find(nDefId);
  if (SeManager() == nullptr || def == m_Defs.end()) return false;
  std::unique_ptr<CSoundObjectBase> object;
  // A type other than 0 or 1 creates nothing, yet the call still returns true.
  if (def->second.nType == 0)
    object = std::make_unique<CSoundObjectLoopSe>();
  else if (def->second.nType == 1)
    object = std::make_unique<CSoundObjectSometimeSe>();
  if (object != nullptr && object->Init(this, def->second, x, y, z)) m_Objects.push_back(std::move(object));
  return true;
}

void CSoundObjectManager::StopAll() {
  qvk::CNSeManager2* pSe = SeManager();
  if (pSe == nullptr) return;
  for (const auto& object : m_Objects) object->Stop(pSe);
}

void CSoundObjectManager::Clear() { m_Objects.clear(); }

void CSoundObjectManager::Update() {
  const CGameContextCl* pContext = GetGameContext();
  const CGameSoundCl* pSound = pContext != nullptr ? pContext->m_pGameSound : nullptr;
  qvk::CNSeManager2* pSe = pSound != nullptr ? pSound->GetSeManager() : nullptr;
  if (pSe == nullptr) return;
  const bool bInBattle = pContext->m_pMyCharaData != nullptr && pContext->m_pMyCharaData->m_dwBattleScene != 0;
  if (!pSound->IsSeEnabled() || bInBattle) {
    // Stops the loops once, on the change to silence; the timers stand still until sounds are
    // allowed again.
    if (m_bActive) StopAll();
    m_bActive = false;
    return;
  }
  m_bActive = true;
  const qvk::CNVec3 listener = pSe->GetListenerPos();
  // Per group, nearest first; equal distances keep list order.
  std::map<int32_t, std::vector<CSoundObjectBase*>> groups;
  for (const auto& object : m_Objects) {
    const float dx = object->m_fX - listener.x;
    const float dy = object->m_fY - listener.y;
    const float dz = object->m_fZ - listener.z;
    object->m_fDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Cleared for every object, so one out of range or past its group's places falls silent at its
    // next Play.
    object->m_bAudible = false;
    if (object->m_fDistance >= m_fRange) continue;
    std::vector<CSoundObjectBase*>& list = groups[object->m_nGroup];
    // With 50 and 90 in the list, an object at 70 goes between them.
    auto at = list.begin();
    while (at != list.end() && (*at)->m_fDistance <= object->m_fDistance) ++at;
    list.insert(at, object.get());
  }
  for (auto& [group, list] : groups)
    for (size_t i = 0; i < list.size() && i < kAudiblePerGroup; ++i) list[i]->m_bAudible = true;
  for (const auto& object : m_Objects) {
    // A wait of 1000 ms is lowered 62 times, down to 8, and the 63rd frame plays.
    if (object->m_dwTimer > kFrameMs) {
      object->m_dwTimer -= kFrameMs;
    } else {
      // Set before Play, which may choose a new wait; if it does not, the object runs again next
      // frame.
      object->m_dwTimer = 0;
      object->Play(pSe);
    }
  }
}
