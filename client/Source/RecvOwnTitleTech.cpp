/*
 * Applies the server's changes to titles, techniques, relearning and the skill deck, then passes
 * most of the raw messages on to the owner of the window concerned. The data is changed before
 * GsToOwner is called, so the owner finds the new state. A missing actor, list or manager ends a
 * handler early, without a word to the owner. Record-based messages share t_Run, which hands the
 * decoder both the run and its first record.
 */
#include "RecvOwnTitleTech.h"

#include "CActorCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleStateCl.h"
#include "CChunkRun.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "GsRecvCommon.h"
#include "RecordFields.h"
#include "SysMsgOutput.h"

#include <Net_LeBytes.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr size_t kRunAt = 28;
constexpr size_t kTitleListAt = 32;

// The title state of the own actor when it has the id at 16. The play-in
// data's titles are the floor-connect answer's and stay as they came: the
// actor took its copy at floor construction.
CCharaTitleStateCl* OwnTitles(const uint8_t* pMsg) {
  CActorCl* pOwn = GsOwnActor();
  // Null as well when the own actor has no title state, so callers need just one test.
  return pOwn != nullptr && pOwn->m_qwUid == NGetLE64(pMsg + 16) ? pOwn->m_pTitles.get() : nullptr;
}

// The message's record run from 28 with its first record (null when it ends at once).
struct t_Run {
  t_Run(const uint8_t* pMsg, size_t uSize, const char* pszSource)
      : run(pMsg, uSize, kRunAt, pszSource, __LINE__), pFirst(run.Next()) {}
  // Must stay declared ahead of pFirst: members are initialised in declaration order, and pFirst
  // is fetched from this run.
  CChunkRun run;
  const uint8_t* pFirst;
};

}  // namespace

void RecvCharaTitleAdd(const uint8_t* pMsg, size_t uSize) {
  CCharaTitleStateCl* pTitles = OwnTitles(pMsg);
  const uint32_t dwAdded = NGetLE32(pMsg + 28);
  // A title already owned ends the handler, so a repeated message neither adds it again nor
  // changes the selection.
  if (pTitles == nullptr || pTitles->IsOwned(dwAdded)) return;
  pTitles->AddTitle(dwAdded, NGetLE32(pMsg + 32), NGetLE32(pMsg + 36));
  pTitles->Select(NGetLE32(pMsg + 24));
  if (CGameContextCl* pGame = GsGame(); pGame->m_pCharaTitles != nullptr)
    pGame->m_pCharaTitles->Require(dwAdded);
  GsToOwner(ENetOwnerMsg::StatusName, pMsg, uSize);
}

void RecvCharaTitleSet(const uint8_t* pMsg, size_t uSize) {
  CCharaTitleStateCl* pTitles = OwnTitles(pMsg);
  if (pTitles == nullptr) return;
  const uint64_t qwPersonal = NGetLE64(pMsg + 24);
  // Zero removes the personal title. Any other value is split into its low and high 32 bits:
  // 0x0000000500000002 passes 2 and 5. The selection is made afterwards in both cases, when the
  // title list is up to date.
  if (qwPersonal == 0) {
    pTitles->RemoveTitle(CCharaTitleStateCl::kPersonalTitle);
  } else {
    using recfield::TextN;
    pTitles->SetPersonal(static_cast<uint32_t>(qwPersonal), static_cast<uint32_t>(qwPersonal >> 32),
                         TextN(pMsg, uSize, 96, 14), TextN(pMsg, uSize, 32, 32), 0, 0,
                         TextN(pMsg, uSize, 124, 4));
  }
  pTitles->Select(NGetLE32(pMsg + 132));
  GsToOwner(ENetOwnerMsg::StatusName, pMsg, uSize);
}

void RecvCharaTitleList(const uint8_t* pMsg, size_t uSize) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 20), NGetLE32(pMsg + 16));
  CCharaTitleStateCl titles;
  if (pActor == nullptr) return;
  // Decoded into a local first, so a message that fails to decode leaves the actor's present
  // titles untouched.
  if (!titles.SetFromChunk(pMsg + kTitleListAt, uSize - kTitleListAt)) {
    GsLog("game server: message 430 of %zu bytes dropped, no title list at %zu\n", uSize, kTitleListAt);
    return;
  }
  pActor->CreateTitleData();
  pActor->SetTitleData(titles);
  GsToOwner(ENetOwnerMsg::StatusName, pMsg, uSize);
}

void RecvCharaTitleName(const uint8_t* pMsg, size_t uSize) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20));
  if (pActor == nullptr) return;
  pActor->m_dwTitleNameValue = NGetLE32(pMsg + 24);
  pActor->m_TitleName = recfield::Text(pMsg, uSize, 30);
  pActor->m_ushTitleNameLength = NGetLE16(pMsg + 28);
  // The name is stored for any actor that was found, but the owner hears only of the own one.
  if (pActor->m_byOwn != 0) GsToOwner(ENetOwnerMsg::StatusName, pMsg, uSize);
}

void RecvCharaTitleAddRes(const uint8_t* pMsg, size_t /*uSize*/) {
  // A non-zero word at 10 reports failure; success prints nothing.
  if (GsLookup(NGetLE64(pMsg + 16), NGetLE32(pMsg + 12)) != nullptr && NGetLE16(pMsg + 10) != 0)
    PutSysMsgF(14, 33, u"指定称号(%d)を追加できませんでした。", static_cast<int32_t>(NGetLE32(pMsg + 32)));
}

void RecvTechUpdate(const uint8_t* pMsg, size_t uSize) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr || NGetLE32(pMsg + 12) <= kRunAt) return;
  t_Run run(pMsg, uSize, "RecvTechUpdate");
  // Byte 24 selects the list: zero the first, any other value the second, the one
  // RecvSkillRelearnList fills.
  CTechListCl* pList = pMsg[24] == 0 ? pOwn->m_pTechs.get() : pOwn->m_pTechs2.get();
  if (CTechListCl::UpdateTech(run.run, run.pFirst, NGetLE32(pMsg + 20), pList, false))
    GsToOwner(ENetOwnerMsg::SkillDescription, pMsg, uSize);
}

void RecvSkillRelearnState(const uint8_t* pMsg, size_t uSize) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  if (pOwnData == nullptr) return;
  // Zero closes relearning and tells no owner. Otherwise the open state is set first, and the word
  // at 12 decides who is told; values other than 0 and 1 open it silently.
  if (pMsg[16] == 0) {
    pOwnData->ClearSkillRelearnOpen();
    return;
  }
  pOwnData->SetSkillRelearnOpen();
  switch (NGetLE32(pMsg + 12)) {
    case 0:
      GsToOwner(ENetOwnerMsg::TechFrameShow, pMsg, uSize);
      return;
    case 1:
      GsToOwner(ENetOwnerMsg::RelearnRefresh, pMsg, uSize);
      return;
    default:
      return;
  }
}

void RecvSkillRelearnList(const uint8_t* pMsg, size_t uSize) {
  CActorCl* pOwn = GsOwnActor();
  // CreateTechList2 stands last so that the list is created only when the other tests pass. Its
  // success is what permits the dereference of m_pTechs2 below.
  if (pOwn == nullptr || NGetLE32(pMsg + 24) <= kRunAt || !pOwn->CreateTechList2()) return;
  t_Run run(pMsg, uSize, "RecvSkillRelearnList");
  CTechListCl::Decode(run.run, run.pFirst, *pOwn->m_pTechs2, false);
  GsToOwner(ENetOwnerMsg::RelearnAddTech, pMsg, uSize);
}

void RecvSkillDeck(const uint8_t* pMsg, size_t uSize) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  // Each link down to the deck is tested, because the decoder is given the deck by reference.
  if (GsOwnActor() == nullptr || pOwnData == nullptr || pOwnData->m_pManagerSet == nullptr ||
      pOwnData->m_pManagerSet->m_pSkillDeck == nullptr)
    return;
  t_Run run(pMsg, uSize, "RecvSkillDeck");
  CScutDataCl::DecodeDeck(run.run, run.pFirst, *pOwnData->m_pManagerSet->m_pSkillDeck, false);
  GsToOwner(ENetOwnerMsg::SkillDeckSlots, pMsg, uSize);
}
