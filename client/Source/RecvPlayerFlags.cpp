/*
 * Applies server messages about a character's visible state to its actor and prints the matching
 * system lines. The handlers find the actor by id and a second word, and change nothing on it when
 * there is none. The signboard, mode and show-flag handlers share the actor's second flag word:
 * the first two change one bit of it, while the show flags replace it whole. Some messages are
 * then passed on raw through GsToOwner, after the actor has been updated.
 */
#include "RecvPlayerFlags.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CNetPlayHooks.h"
#include "CUIRequestCl.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr int kChatSystem = 14;
constexpr uint32_t kSignBoardBit = 1u << 2;

// The text from uOffset up to its terminator or the message's end.
std::u16string TextFrom(const uint8_t* pMsg, size_t uSize, size_t uOffset) {
  // The offset check also keeps the unsigned subtraction from wrapping. The length is halved
  // because the reader counts 16-bit units, so an odd last byte is left out.
  return uOffset < uSize ? ReadWireText(pMsg + uOffset, (uSize - uOffset) / 2) : std::u16string();
}

// Reads the whole word and writes it back with one mask changed, so the other flags survive.
void SetFlags2Bit(CActorCl& actor, uint32_t dwBit, bool bOn) {
  const uint32_t dwFlags = actor.GetStatus().m_dwFlags2;
  actor.SetStatusFlags2(bOn ? dwFlags | dwBit : dwFlags & ~dwBit);
}

void RefreshOwnStatus(const CActorCl& actor, const uint8_t* pMsg, size_t uSize) {
  if (actor.m_byOwn != 0) GsToOwner(ENetOwnerMsg::StatusSignboard, pMsg, uSize);
}

// A refusal line naming the followed actor when it is known, else the line without a name.
void PutFollowRefusal(uint64_t qwFollowed, uint32_t dwColorId, uint32_t dwNamed, uint32_t dwColorUnnamed,
                      uint32_t dwUnnamed) {
  // With no actor found and dwUnnamed 0, nothing is printed at all.
  if (CActorCl* pFollowed = GsFindActor(qwFollowed)) {
    const std::u16string name = pFollowed->GetNameString();
    PutSysMsg(kChatSystem, dwColorId, dwNamed, name.c_str());
  } else if (dwUnnamed != 0) {
    PutSysMsg(kChatSystem, dwColorUnnamed, dwUnnamed);
  }
}

}  // namespace

void RecvFollowState(const uint8_t* pMsg, size_t /*uSize*/) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 20), NGetLE32(pMsg + 16));
  if (pActor == nullptr) return;
  const auto shResult = static_cast<int16_t>(NGetLE16(pMsg + 10));
  const bool bEnded = pMsg[13] != 0;
  const uint64_t qwFollowed = NGetLE64(pMsg + 28);
  // Result 0 covers both a follow that starts and one that ends; the byte at 13 tells them apart.
  if (shResult == 0 && bEnded) {
    PutSysMsg(kChatSystem, 89, 1608);
    pActor->SetFollow(0, 0);
    const POINT cell{static_cast<int16_t>(NGetLE16(pMsg + 36)), static_cast<int16_t>(NGetLE16(pMsg + 38))};
    // The cell is read as signed 16-bit values, so an x of 0xFFFF becomes -1 and the actor stays
    // where it is.
    if (cell.x >= 0) pActor->MoveTo(cell, false, false, true);
  } else if (shResult == 0) {
    pActor->SetFollow(static_cast<int8_t>(pMsg[12]), qwFollowed);
  } else if (shResult == -96) {
    // The zero for the unnamed line makes this refusal silent when the followed actor is not known
    // here.
    PutFollowRefusal(qwFollowed, 90, 1605, 0, 0);
  } else if (bEnded) {
    PutSysMsg(kChatSystem, 90, 1606);
  } else {
    PutFollowRefusal(qwFollowed, 88, 1607, 90, 1649);
  }
  // Runs after every outcome. A refusal has not called SetFollow, so the frame then simply repeats
  // the state the actor already had.
  if (CNetPlayHooks* pHooks = GsHooks()) pHooks->ShowFollowFrame(pActor->m_nFollowState == 1);
}

void RecvSignBoard(const uint8_t* pMsg, size_t uSize) {
  const bool bAnswer = qvk::t_NNetMessangerData::GetType(pMsg) == 244;
  // The answer settles the pending request before the actor is looked up, so the request is
  // released even if the character is gone. The message is stored ahead of the release.
  if (bAnswer) {
    CGameContextCl* pGame = GsGame();
    CUIRequestCl* pRequest = pGame != nullptr ? pGame->m_pUIRequest : nullptr;
    if (pRequest == nullptr) return;
    if (pRequest->m_SignBoardLink.GetPtr() != nullptr) {
      GsStoreAnswer(pMsg, uSize, 0);
      pRequest->ReleaseSignBoardReq();
    }
  }
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20));
  if (pActor == nullptr) return;
  // The answer carries its state two bytes later than the notice. The text follows directly, at 28
  // or at 26.
  const size_t uState = bAnswer ? 26 : 24;
  const auto shState = static_cast<int16_t>(NGetLE16(pMsg + uState));
  if (bAnswer) {
    if (NGetLE16(pMsg + 10) != 0) PutSysMsg(kChatSystem, 4, 9000);
    // An answer that repeats the known state stops here, leaving flag, label and chat as they are.
    // A notice has no such test and sets the label again.
    if (pActor->m_shSignBoard == shState) return;
    const bool bShown = pMsg[24] != 0;
    SetFlags2Bit(*pActor, kSignBoardBit, bShown);
    PutSysMsg(kChatSystem, 4, bShown ? 1670 : 1671);
  }
  pActor->m_shSignBoard = shState;
  pActor->SetLabel(0, TextFrom(pMsg, uSize, uState + 2));
  RefreshOwnStatus(*pActor, pMsg, uSize);
}

void RecvPlayerMode(const uint8_t* pMsg, size_t /*uSize*/) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20));
  if (pActor == nullptr) return;
  const uint32_t dwChanged = NGetLE32(pMsg + 24);
  const uint32_t dwValues = NGetLE32(pMsg + 28);
  // One mode per message, the first one first.
  struct Mode {
    uint32_t dwBit;
    uint32_t dwOn;
    uint32_t dwOff;
  };
  // The values are masks, not bit numbers. With dwChanged 3 and dwValues 2, the first entry
  // matches, its value bit is clear, so 1651 is printed and bit 0 cleared; the change to mask 2 is
  // not applied.
  for (const Mode& mode : {Mode{1, 1650, 1651}, Mode{2, 1662, 1663}}) {
    if ((dwChanged & mode.dwBit) == 0) continue;
    const bool bOn = (dwValues & mode.dwBit) != 0;
    PutSysMsg(kChatSystem, 4, bOn ? mode.dwOn : mode.dwOff);
    SetFlags2Bit(*pActor, mode.dwBit, bOn);
    return;
  }
}

void RecvShowFlags(const uint8_t* pMsg, size_t uSize) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 16), NGetLE32(pMsg + 12));
  if (pActor == nullptr) return;
  // The word at 32 is the complete new state. The two masks read further down only choose which
  // lines to print.
  pActor->SetStatusFlags2(NGetLE32(pMsg + 32));
  GsToOwner(ENetOwnerMsg::StatusFlag, pMsg, uSize);
  static constexpr struct {
    int nBit;
    uint32_t dwOn;
    uint32_t dwOff;
  } kLines[] = {{0, 1650, 1651},  {3, 1652, 1653},  {2, 1670, 1671},  {7, 1676, 1677},  {8, 1654, 1655},
                {9, 1656, 1657},  {10, 1658, 1659}, {11, 1664, 1665}, {14, 1674, 1675}};
  const uint32_t dwOn = NGetLE32(pMsg + 24);
  const uint32_t dwOff = NGetLE32(pMsg + 28);
  // Several lines may come from one message, in table order. A bit set in both masks prints its
  // "on" line; for example dwOn 0x8 matches nBit 3 and prints 1652.
  for (const auto& line : kLines) {
    const uint32_t dwBit = 1u << line.nBit;
    if ((dwOn & dwBit) != 0)
      PutSysMsg(kChatSystem, 4, line.dwOn);
    else if ((dwOff & dwBit) != 0)
      PutSysMsg(kChatSystem, 4, line.dwOff);
  }
}

void RecvActorStateFlags(const uint8_t* pMsg, size_t uSize) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 16), NGetLE32(pMsg + 12));
  if (pActor == nullptr) return;
  // Stored before the test, so whoever receives the owner message already sees the new state word.
  pActor->m_dwStateWord = NGetLE32(pMsg + 24);
  if ((pActor->m_dwStateWord & 4u) != 0) GsToOwner(ENetOwnerMsg::ReturnHomeHide, pMsg, uSize);
}
