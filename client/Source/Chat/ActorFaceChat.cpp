/*
 * Passes actor emotes and party NPC lines on to the face chat. Both entry points look the face
 * chat up anew on each call and do nothing while the game context, the UI manager or the chat
 * manager is missing.
 */
#include "Chat/ActorFaceChat.h"

#include "CActorCl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "Chat/CFaceChatManager.h"
#include "Chat/CFaceChatOne.h"
#include "EmoteList.h"
#include "GsRecvCommon.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

namespace {

constexpr uint32_t kOwnFace = 2, kPartyFace = 4;

CFaceChatManager* FaceChat() {
  const CGameContextCl* pContext = GsGame();
  CGWChatWndManager* pChat =
      pContext != nullptr && pContext->m_pUIManager != nullptr ? pContext->m_pUIManager->GetChatManager() : nullptr;
  return pChat != nullptr ? &pChat->GetFaceChat() : nullptr;
}

bool IsOwnPartyMember(uint64_t qwId) {
  const CActorCl* pOwn = GsOwnActor();
  const CGameContextCl* pContext = GsGame();
  // Party id 0 means the own character has no party, so no member list is searched.
  if (pOwn == nullptr || pOwn->m_dwPartyId == 0 || pContext == nullptr || pContext->m_pParty == nullptr) return false;
  const CPartyDataCl* pParty = pContext->m_pParty->OwnParty();
  return pParty != nullptr && pParty->FindMember(qwId) != nullptr;
}

}  // namespace

void ExpressActorEmote(const CActorCl& actor, uint32_t dwEmote) {
  CFaceChatManager* pFaces = FaceChat();
  const t_EmoteEntry* pEmote = FindEmoteListEntry(dwEmote);
  if (pFaces == nullptr || pEmote == nullptr) return;
  const std::u16string name = actor.GetNameString();
  // The two kinds are independent: a party member with an open face of kind 2 gets the expression
  // in both. Only kind 2 is tested with HasFace here; kind 4 depends on membership alone.
  if (pFaces->HasFace(actor.m_qwUid, kOwnFace)) pFaces->Express(actor.m_qwUid, name, kOwnFace, pEmote->dwFaceExpression);
  if (IsOwnPartyMember(actor.m_qwUid)) pFaces->Express(actor.m_qwUid, name, kPartyFace, pEmote->dwFaceExpression);
}

void SpeakPartyNpcTalk(uint64_t qwId, const std::u16string& name, const std::u16string& text) {
  if (CFaceChatManager* pFaces = FaceChat())
    pFaces->Speak(qwId, name, text, kPartyFace, false, CFaceChatOne::kPlainExpression);
}
