/*
 * Applies the records of a character state message to the client's objects: lists, gauges, status
 * words, effects, sounds and windows. Context, own actor and managers are looked up on each call,
 * and a missing one turns the call into a no-op or an empty answer. A t_CharaRef carries a battle
 * actor and a field actor, either of which may be null, and each setter decides which of them
 * takes the value. The lasting effects in m_Lasting are the state kept here between calls, by
 * actor uid.
 */
#include "CPlayStateHooksCl.h"

#include "Battle/CBtlActorCl.h"

#include "CActionBuffListCl.h"
#include "BalloonOutput.h"
#include "CActorCl.h"
#include "CCharaStatus.h"
#include "CCookingListCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CPlaySessionCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "GsRecvCommon.h"
#include "FormatWString.h"
#include "MsgText.h"
#include "Ui/CGWCookingFrame.h"
#include "Ui/CGWPlayWindows.h"
#include "Ui/CGWRegetSkill.h"
#include "Ui/CGWUISystem.h"
#include "Ui/CGWUIManager.h"

namespace {

// The lists' decoders stop at a second head, which the walk reads next.
constexpr bool kWalkOn = true;
// The effect holder that follows the character.
constexpr uint32_t kEffectHolder = 1;

// A list the own character does not keep (another character's, or the own
// one while its manager is missing): read and let go.
template <class List>
bool Scratch(CChunkRun& run, const uint8_t* pHead, bool (*decode)(CChunkRun&, const uint8_t*, List&, bool)) {
  // The decoder runs as it would for a kept list, so the run is read the same way and the walk can
  // go on to the next head; the result dies with this scope.
  List scratch;
  return decode(run, pHead, scratch, kWalkOn);
}

}  // namespace

bool CPlayStateHooksCl::HasActorManager() {
  const CGameContextCl* pContext = GsGame();
  return pContext != nullptr && pContext->HasActorManager();
}

// Both outputs are always written: without a context or session they become 0, so the caller never
// sees stale values.
void CPlayStateHooksCl::GetPlaySession(uint32_t& dwFloorId, uint64_t& qwBattleId) {
  const CGameContextCl* pContext = GsGame();
  const CPlaySessionCl* pSession = pContext != nullptr ? pContext->m_pPlaySession : nullptr;
  dwFloorId = pSession != nullptr ? pSession->m_dwFloorId : 0;
  qwBattleId = pSession != nullptr ? pSession->m_qwBattleId : 0;
}

std::u16string CPlayStateHooksCl::GetName(const t_CharaRef& chara) {
  return chara.m_pField != nullptr ? chara.m_pField->GetNameString() : std::u16string();
}

t_CharaChatInfo CPlayStateHooksCl::GetChatInfo(const t_CharaRef& chara) {
  t_CharaChatInfo info;
  const CActorCl* pOwn = GsOwnActor();
  const CActorCl* pActor = chara.m_pField;
  // A missing own actor or field actor counts as hidden. The next line relies on this: it reads
  // both pointers only when the flag is false, which proves them non-null.
  info.m_bHidden =
      pOwn == nullptr || pActor == nullptr || (pActor->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN) != 0;
  // Party id 0 means no party here, so two actors that both have 0 are not taken as members of one
  // party.
  info.m_bOwnParty = !info.m_bHidden && pOwn->m_dwPartyId != 0 && pActor->m_dwPartyId == pOwn->m_dwPartyId;
  info.m_bOwnSide = chara.m_pBattle != nullptr && chara.m_pBattle->IsOwnSide();
  return info;
}

bool CPlayStateHooksCl::IsDown(CActorCl* pActor) {
  return pActor != nullptr && pActor->IsDown();
}

bool CPlayStateHooksCl::DecodeList(uint16_t ushId, bool bOwn, const t_CharaRef& chara, CChunkRun& run,
                                   const uint8_t* pHead) {
  // For another character this stays null, which sends records 73 and 173 to the scratch list and
  // keeps the own deck and recipes untouched.
  CMyCharaManagerSetCl* pSet = bOwn ? GetMyCharaManagers() : nullptr;
  CActorCl* pActor = chara.m_pField;
  switch (ushId) {
    case 73:
      if (pSet != nullptr && pSet->m_pSkillDeck != nullptr)
        return CScutDataCl::DecodeDeck(run, pHead, *pSet->m_pSkillDeck, kWalkOn);
      return Scratch<CScutDataCl>(run, pHead, &CScutDataCl::DecodeDeck);
    case 173:
      if (pSet != nullptr && pSet->m_pRecipes != nullptr)
        return CCookingListCl::Decode(run, pHead, *pSet->m_pRecipes, kWalkOn);
      return Scratch<CCookingListCl>(run, pHead, &CCookingListCl::Decode);
    case 92:
      // The Create call comes last in the condition, so it is reached only for the own character
      // with a field actor; the list is dereferenced only after it returned true. Record 97
      // follows the same pattern.
      if (bOwn && pActor != nullptr && pActor->CreateTechList())
        return CTechListCl::Decode(run, pHead, *pActor->m_pTechs, kWalkOn);
      return Scratch<CTechListCl>(run, pHead, &CTechListCl::Decode);
    case 97:
      if (bOwn && pActor != nullptr && pActor->CreateBuffList())
        return CActionBuffListCl::Decode(run, pHead, *pActor->m_pBuffs, kWalkOn);
      return Scratch<CActionBuffListCl>(run, pHead, &CActionBuffListCl::Decode);
    default:
      // Other ids count as handled, with nothing read from the run.
      return true;
  }
}

void CPlayStateHooksCl::SetOwnMoney(uint32_t dwMoney) {
  CActorCl* pOwn = GsOwnActor();
  // The money object is created on demand; the amount then replaces the old one and is not added
  // to it.
  if (pOwn == nullptr || !pOwn->CreateMoney()) return;
  pOwn->m_pMoney->m_dwAmount = dwMoney;
}

void CPlayStateHooksCl::SetOwnStatus(const uint8_t* pWords114) {
  if (CActorCl* pOwn = GsOwnActor()) pOwn->GetStatus().SetWords(pWords114);
}

void CPlayStateHooksCl::SetGauge(const t_CharaRef& chara, int nGauge, int32_t nCurrent) {
  // While a battle actor exists it alone takes the current value, and the field actor keeps its
  // own. SetGaugeMax differs: it can write to both.
  if (chara.m_pBattle != nullptr) {
    if (nGauge == GAUGE_FIRST)
      chara.m_pBattle->SetGaugeValue(nCurrent);
    else
      chara.m_pBattle->SetGauge2Value(nCurrent);
    return;
  }
  if (chara.m_pField == nullptr) return;
  if (nGauge == GAUGE_FIRST)
    chara.m_pField->SetGaugeValue(nCurrent);
  else
    chara.m_pField->SetGauge2Value(nCurrent);
}

void CPlayStateHooksCl::SetGaugeMax(const t_CharaRef& chara, int nGauge, uint32_t dwMax) {
  // The first gauge's maximum goes to the battle actor and also to the field actor below. The
  // second gauge's maximum reaches the field actor only, so a character without one ignores it.
  if (chara.m_pBattle != nullptr && nGauge == GAUGE_FIRST) chara.m_pBattle->SetGaugeMax(static_cast<int32_t>(dwMax));
  if (chara.m_pField == nullptr) return;
  if (nGauge == GAUGE_FIRST)
    chara.m_pField->SetGaugeMax(static_cast<int32_t>(dwMax));
  else
    chara.m_pField->SetGauge2Max(static_cast<int32_t>(dwMax));
}

void CPlayStateHooksCl::SetManagerValues(uint32_t dwA, uint32_t dwB) {
  if (CMyCharaManagerSetCl* pSet = GetMyCharaManagers()) pSet->SetValues(dwA, dwB);
}

namespace {

// Unlike DecodeList, this does not create the list, so HasTechList can answer false and the timer
// calls do nothing until there is one.
CTechListCl* OwnTechList() {
  CActorCl* pOwn = GsOwnActor();
  return pOwn != nullptr ? pOwn->m_pTechs.get() : nullptr;
}

CCookingListCl* OwnRecipes() {
  CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  return pSet != nullptr ? pSet->m_pRecipes.get() : nullptr;
}

}  // namespace

bool CPlayStateHooksCl::HasTechList() {
  return OwnTechList() != nullptr;
}

void CPlayStateHooksCl::ResetTechTimers() {
  if (CTechListCl* pList = OwnTechList()) pList->ResetTimers();
}

// The server tells the length of the cool-down that starts now, in the
// units of the technique records: it is the total and, at once, what is left.
void CPlayStateHooksCl::StartTechTimer(uint32_t dwTechId, uint32_t dwUnits) {
  // A missing list and an id that is not in the list end the same way, with no timer started.
  CTechListCl* pList = OwnTechList();
  if (t_TechRecord* pTech = pList != nullptr ? pList->Find(dwTechId) : nullptr)
    pTech->SetTimer(dwUnits, dwUnits);
}

bool CPlayStateHooksCl::HasCookingList() {
  return OwnRecipes() != nullptr;
}

t_RecipeChange CPlayStateHooksCl::SetRecipeProficiency(uint32_t dwRecipeId, float fProficiency) {
  CCookingListCl* pRecipes = OwnRecipes();
  t_CookingRecipe* pRecipe = pRecipes != nullptr ? pRecipes->Find(dwRecipeId) : nullptr;
  if (pRecipe == nullptr) return {};
  // The grade must be read before the new proficiency is set, because it is compared with the
  // grade afterwards. A rise within one grade therefore reports no change, though grade and name
  // are still returned.
  const int nBefore = pRecipe->GetGrade();
  pRecipe->SetProficiency(fProficiency);
  return {pRecipe->GetGrade() != nBefore, pRecipe->GetGrade(), pRecipe->m_Name};
}

void CPlayStateHooksCl::SetTarget(const t_CharaRef& chara, uint64_t qwBattleId, uint64_t qwTargetId) {
  // The target is stored only outside battle; a non-zero battle id leaves the field actor's target
  // as it was.
  if (qwBattleId == 0 && chara.m_pField != nullptr) chara.m_pField->m_qwTargetUid = qwTargetId;
}

void CPlayStateHooksCl::SetMotion(CActorCl* pActor, uint32_t dwMotion, uint16_t ushVariant) {
  if (pActor != nullptr) pActor->SetMotionArg(static_cast<int32_t>(dwMotion), ushVariant, false);
}

void CPlayStateHooksCl::PlaySoundAt(const t_CharaRef& chara, uint32_t dwSound) {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pGameSound != nullptr && chara.m_pField != nullptr)
    pContext->m_pGameSound->PlaySeAtActor(chara.m_pField, dwSound);
}

void CPlayStateHooksCl::StartEffect(const t_CharaRef& chara, uint32_t dwEffect) {
  // On the second holder, following the character, started at once beside
  // what runs there, and again for a repeated record.
  if (chara.m_pField != nullptr)
    chara.m_pField->StartEffect(kEffectHolder, dwEffect, true, 1, 0, qvk::CNVec3(0.0f, 24.0f, 0.0f),
                                qvk::CNVec3(1.0f, 1.0f, 1.0f), 0);
}

void CPlayStateHooksCl::SetLastingEffect(CActorCl* pActor, float fTime, uint32_t dwEffect) {
  if (pActor == nullptr) return;
  // Indexing makes an entry for an actor not seen before. The reference stays on the old values
  // until the last line, which the finish step needs to name the effect to stop.
  t_LastingEffect& lasting = m_Lasting[pActor->m_qwUid];
  // A new lasting effect replaces the one running.
  if (lasting.m_dwEffect != 0 && (fTime <= 0.0f || dwEffect != 0)) pActor->FinishEffect(kEffectHolder, lasting.m_dwEffect);
  if (fTime > 0.0f && dwEffect != 0) StartEffect(t_CharaRef{nullptr, pActor}, dwEffect);
  lasting = {fTime, dwEffect};
}

// Stopping an effect overwrites its entry and does not erase it, so a non-null result may hold a
// time of 0; null means that no lasting effect was ever set for this uid.
const CPlayStateHooksCl::t_LastingEffect* CPlayStateHooksCl::FindLastingEffect(uint64_t qwUid) const {
  const auto it = m_Lasting.find(qwUid);
  return it != m_Lasting.end() ? &it->second : nullptr;
}

namespace {

// The status word a record names: 111 the status flags, 115 the second word.
size_t StatusWordOf(uint16_t ushRecord) {
  // Every record other than 111 lands on the second word, so callers must pass only these two.
  return ushRecord == 111 ? CPlayStateHooksCl::kFlagsWord : CPlayStateHooksCl::kFlags2Word;
}

CCharaStatus* StatusOf(const t_CharaRef& chara) {
  // The battle actor's status comes first; while it exists, status and speed words do not reach
  // the field actor through this helper.
  if (chara.m_pBattle != nullptr) return &chara.m_pBattle->GetStatus();
  return chara.m_pField != nullptr ? &chara.m_pField->GetStatus() : nullptr;
}

}  // namespace

void CPlayStateHooksCl::SetStatusWord(const t_CharaRef& chara, uint16_t ushRecord, uint32_t dwValue) {
  if (CCharaStatus* pStatus = StatusOf(chara)) pStatus->SetWord(StatusWordOf(ushRecord), dwValue);
}

void CPlayStateHooksCl::SetSpeedWords(const t_CharaRef& chara, uint32_t dwA, uint32_t dwB) {
  CCharaStatus* pStatus = StatusOf(chara);
  if (pStatus == nullptr) return;
  pStatus->SetWord(kSpeedWordA, dwA);
  pStatus->SetWord(kSpeedWordB, dwB);
}

void CPlayStateHooksCl::PlayUiSound(uint32_t dwSound) {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pUISystem != nullptr)
    pContext->m_pUISystem->PlayUISound(static_cast<int>(dwSound));
}

// The re-learn window, while open, asks for its list again.
void CPlayStateHooksCl::RequestRelearnList() {
  CGameContextCl* pContext = GsGame();
  CGWUIManager* pUI = pContext != nullptr ? pContext->m_pUIManager : nullptr;
  // The cast gives null both for a window that does not exist and for one of another type, so the
  // single check below covers both.
  auto* pRelearn = pUI != nullptr ? dynamic_cast<CGWRegetSkill*>(pUI->GetPlayWindow(kWndRegetSkill)) : nullptr;
  if (pRelearn != nullptr && pRelearn->IsWindowVisible(false)) pRelearn->RequestList();
}

void CPlayStateHooksCl::EndCooking() {
  CGameContextCl* pContext = GsGame();
  CGWCookingFrame* pCooking = pContext != nullptr && pContext->m_pUIManager != nullptr
                                  ? pContext->m_pUIManager->GetCookingFrm()
                                  : nullptr;
  if (pCooking != nullptr) pCooking->EndCooking();
}

void CPlayStateHooksCl::RefreshOwnWindows(uint32_t dwFlags) {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pUIManager != nullptr)
    pContext->m_pUIManager->UpdateOwnCharaWindows(GsOwnActor(), dwFlags);
}

void CPlayStateHooksCl::UpdateStatusWindow() {
  CGameContextCl* pContext = GsGame();
  // The update consists of dropping the stat allocation in the UI manager; no status value is
  // passed along.
  if (pContext != nullptr && pContext->m_pUIManager != nullptr) pContext->m_pUIManager->ClearStatAllocation();
}

void CPlayStateHooksCl::ShowInfoIcon(uint32_t dwIcon) {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pUIManager != nullptr) pContext->m_pUIManager->ShowInfoIcon(dwIcon);
}

namespace {

// Colours of the notice's three lines; it shows for the default time and closes by itself.
constexpr uint32_t kNoticeColours[3] = {122, 123, 124};
constexpr int32_t kNoticeCountdown = -1;

// A message formatted with the two names and the text; the server's texts
// are only arguments.
std::u16string NoticeLine(uint32_t dwMessage, const std::u16string& first, const std::u16string& second,
                          const std::u16string& text) {
  const std::u16string format = GetMsgText(dwMessage);
  // A message without text gives an empty line, and formatting is skipped.
  if (format.empty()) return {};
  return FormatWString(format.c_str(), first.c_str(), second.c_str(), text.c_str());
}

}  // namespace

void CPlayStateHooksCl::ShowMessageBalloon(CActorCl* pActor, uint32_t dwFirstMessage, const std::u16string& first,
                                           const std::u16string& second, const std::u16string& text) {
  if (pActor == nullptr) return;
  std::u16string lines[3];
  // The three lines are consecutive messages: a first id of 500 reads 500, 501 and 502. Each gets
  // the same three arguments in the same order, so the texts must agree on their placeholders.
  for (uint32_t i = 0; i < 3; ++i) lines[i] = NoticeLine(dwFirstMessage + i, first, second, text);
  PutActorMsgBalloon(pActor->m_qwUid, lines[0].c_str(), kNoticeColours[0], lines[1].c_str(), kNoticeColours[1],
                     lines[2].c_str(), kNoticeColours[2], kNoticeCountdown, true);
}
