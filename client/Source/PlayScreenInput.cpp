/*
 * Gives the windows first claim on a step's input. RunPlayScreenInput updates the UI manager from
 * the window key mapper, wipes whatever the windows used from the play key mapper and returns it
 * as flags. SetPlayInputBytes takes such flags and writes them into the own data.
 */
#include "PlayScreenInput.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "KeyMapperDefs.h"
#include "Ui/CGWUIManager.h"

#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNTask.h>

#include <initializer_list>

namespace {

// The key class of the play keys that typing into a text field uses.
constexpr uint32_t kTypingKeys = 1;

void ClearMaps(qvk::CNKeyMapper* pMapper, std::initializer_list<uint16_t> ids) {
  // Without a play key mapper there is nothing to wipe, but the windows still get their input.
  if (pMapper == nullptr) return;
  for (const uint16_t id : ids) pMapper->ClearKeyMapState(id);
}

}  // namespace

uint32_t RunPlayScreenInput(const qvk::t_NTaskFrameInfo& info, bool bBlocked) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr) return 0;
  CGameContextCl& context = *pContext;
  qvk::CNKeyMapperManager* pMappers = context.m_pKeyMapperMan;
  qvk::CNKeyMapper* pUiKeys = pMappers != nullptr ? pMappers->GetKeyMapper(kKeyMapperWindow) : nullptr;
  qvk::CNKeyMapper* pPlayKeys = pMappers != nullptr ? pMappers->GetKeyMapper(kKeyMapperPlay) : nullptr;
  if (context.m_pUIManager == nullptr || pUiKeys == nullptr) return 0;
  const uint32_t dwResult = context.m_pUIManager->Update(pUiKeys, !info.m_bForeground, bBlocked, 0);
  // A failed update counts as nothing taken, and the play keys stay as they are.
  if (dwResult == CGWUIManager::kUpdateFailed) return 0;
  uint32_t dwTook = 0;
  if (dwResult & CGWUIManager::kUpdateTookInput) {
    dwTook |= kPlayInputTookPointer;
    ClearMaps(pPlayKeys, {0, 1, 2});  // the three mouse buttons
  }
  if (dwResult & CGWUIManager::kUpdateTextInput) {
    dwTook |= kPlayInputTookKeys;
    // The mask resets the whole typing class at once; the arrows are cleared by id on top of it.
    if (pPlayKeys != nullptr) pPlayKeys->ResetByMask(kTypingKeys);
    ClearMaps(pPlayKeys, {6, 7, 8, 9});  // the arrow keys
  }
  return dwTook;
}

void SetPlayInputBytes(CMyCharaDataCl* pOwn, bool bBlocked, bool bForeground, uint32_t dwTook) {
  if (pOwn == nullptr) return;
  // All four bytes are rewritten on each call, so nothing lingers from an earlier step. A dwTook
  // of 2 gives pointer 0 and keys 1.
  pOwn->m_abyBattleInput[CMyCharaDataCl::INPUT_BLOCKED] = bBlocked ? 1 : 0;
  pOwn->m_abyBattleInput[CMyCharaDataCl::INPUT_FOREGROUND] = bForeground ? 1 : 0;
  pOwn->m_abyBattleInput[CMyCharaDataCl::INPUT_UI_POINTER] = (dwTook & kPlayInputTookPointer) != 0 ? 1 : 0;
  pOwn->m_abyBattleInput[CMyCharaDataCl::INPUT_UI_KEYS] = (dwTook & kPlayInputTookKeys) != 0 ? 1 : 0;
}
