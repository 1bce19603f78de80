/*
 * Keeps a queue of invitations between the network messages and the yes/no box. OnInvite appends
 * an entry, Poll opens the box for the front one and times out old ones, and Answer, Cancel or a
 * timeout sends the reply and marks the entry answered. Marked entries are erased later, by the
 * next Poll or Cancel, while OnResult erases its entry directly. Network, box and own actor are
 * reached only through the functions in the links, each tested before it is called.
 */
#include "CInvitationList.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CNetRequest.h"
#include "FormatWString.h"
#include "MsgText.h"
#include "SysMsgOutput.h"
#include "Ui/CGWUIManager.h"

#include <NF1_CNetClToGs1.h>

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <win32.h>

namespace {

constexpr int kChatType = 14;
constexpr uint32_t kColorId = 4;
constexpr uint32_t kMsgBoxText = 9600;
constexpr uint32_t kMsgBoxTitle = 9601;
// 32 UTF-16 units fill a 64-byte text field exactly, so a text that uses the whole field needs no
// terminator.
constexpr uint32_t kFixedTextUnits = 32;

// Result texts by result 0, -1, -2, -3.
constexpr uint32_t kInviteeTexts[] = {9705, 9707, 9703, 9701};
constexpr uint32_t kInviterTexts[] = {9704, 9706, 9702, 9700};

// A NUL-terminated UTF-16LE text of at most maxUnits units from the bytes.
std::u16string ReadText(const uint8_t* pBytes, uint32_t dwBytes, uint32_t dwMaxUnits) {
  std::u16string text;
  // Both bytes of a unit must lie inside the buffer: with 5 bytes left, two units are read and the
  // odd last byte is ignored.
  for (uint32_t i = 0; i < dwMaxUnits && i * 2 + 1 < dwBytes; ++i) {
    const char16_t unit = qvk::NGetLE16(pBytes + i * 2);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

CGWUIManager* UIManager() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pUIManager : nullptr;
}

}  // namespace

// The functions capture nothing and look up the game context at each call, so the links may be
// built before the UI or actor manager exists and simply do nothing until then.
t_InvitationLinks GameInvitationLinks() {
  t_InvitationLinks links;
  links.SendToServer = [](const uint8_t* pMessage) {
    t_NetSender sender;
    if (!sender.Started() || sender.Link() == nullptr) return false;
    qvk::CNNetModBase1::SendData(sender.Link(), qvk::NETUSER_TO_SERVER, qvk::SEND_FLG_DIRECT_LOOSE, pMessage);
    return true;
  };
  links.ShowBox = [](bool bOpen, uint32_t dwId, const std::u16string& title, const std::u16string& text) {
    if (CGWUIManager* pManager = UIManager())
      pManager->ShowInvitationBox(bOpen, static_cast<int32_t>(dwId), title.c_str(), text.c_str());
  };
  links.IsBoxOpen = [] {
    const CGWUIManager* pManager = UIManager();
    return pManager != nullptr && pManager->IsInvitationBoxOpen();
  };
  links.GetOwnActorId = [](uint64_t* pId) {
    const CGameContextCl* pContext = GetGameContext();
    const CActorCl* pOwn = pContext != nullptr && pContext->m_pActorManager != nullptr
                               ? pContext->m_pActorManager->GetOwnActor()
                               : nullptr;
    // The output id is left untouched on failure, so callers must test the result first.
    if (pOwn == nullptr) return false;
    *pId = pOwn->m_qwUid;
    return true;
  };
  return links;
}

void t_Invitation::Show(const t_InvitationLinks& links) {
  if (bShown) return;
  // Set even when no box function is linked, so an entry asks for its box at most once.
  bShown = true;
  std::u16string title, text;
  if (dwKind == 1) {
    title = GetMsgText(kMsgBoxTitle);
    text = FormatWString(GetMsgText(kMsgBoxText).c_str(), strText1.c_str(), strText3.c_str());
  }
  if (links.ShowBox) links.ShowBox(true, dwId, title, text);
}

// Builds the 52-byte reply from the values received with the invitation, at the same offsets 12 to
// 44 that OnInvite reads, and puts the answer at 48. The array starts zeroed, so bytes not written
// here go out as 0.
bool t_Invitation::SendAnswer(const t_InvitationLinks& links, int32_t nAnswer) const {
  uint8_t message[CInvitationList::kAnswerSize] = {};
  qvk::NPutLE16(message + 1, CInvitationList::kTypeAnswer);
  qvk::NPutLE16(message + 3, CInvitationList::kAnswerSize);
  qvk::NPutLE32(message + 5, qvk::NNETMSG_NO_ASSIGN);
  qvk::NPutLE32(message + 12, dwWord);
  qvk::NPutLE64(message + 16, qwBattleId);
  qvk::NPutLE64(message + 24, qwInviterId);
  qvk::NPutLE64(message + 32, qwInviteeId);
  qvk::NPutLE32(message + 40, dwKind);
  qvk::NPutLE32(message + 44, dwId);
  qvk::NPutLE32(message + 48, static_cast<uint32_t>(nAnswer));
  if (links.SendToServer) links.SendToServer(message);
  return true;
}

// Cancel sends through the links, so whatever they reach must still be usable when the list is
// destroyed.
CInvitationList::~CInvitationList() {
  Cancel(0);
  m_Entries.clear();
}

bool CInvitationList::OnInvite(const uint8_t* pMessage, uint32_t dwSize) {
  // This check covers the fixed fields up to byte 175 and keeps the subtraction dwSize - 176 below
  // from wrapping round. A message of exactly 176 bytes gives an empty third text.
  if (pMessage == nullptr || dwSize < kArriveFixedSize) return false;
  t_Invitation entry;
  entry.dwWord = qvk::NGetLE32(pMessage + 12);
  entry.qwBattleId = qvk::NGetLE64(pMessage + 16);
  entry.qwInviterId = qvk::NGetLE64(pMessage + 24);
  entry.qwInviteeId = qvk::NGetLE64(pMessage + 32);
  entry.dwKind = qvk::NGetLE32(pMessage + 40);
  entry.dwId = qvk::NGetLE32(pMessage + 44);
  entry.strText1 = ReadText(pMessage + 48, 64, kFixedTextUnits);
  entry.strText2 = ReadText(pMessage + 112, 64, kFixedTextUnits);
  // The third text runs to the end of the message. Passing dwSize as the unit limit leaves the
  // byte count as the real bound, since there are only half as many units as bytes.
  entry.strText3 = ReadText(pMessage + 176, dwSize - 176, dwSize);
  entry.dwArrival = timeGetTime();
  m_Entries.push_back(std::move(entry));
  return true;
}

bool CInvitationList::OnResult(const uint8_t* pMessage, uint32_t dwSize) {
  if (pMessage == nullptr || dwSize < kResultFixedSize) return false;
  uint64_t qwOwnId = 0;
  // Without an own actor neither side can be told apart, so the message counts as handled and the
  // queue is left as it is.
  if (!m_Links.GetOwnActorId || !m_Links.GetOwnActorId(&qwOwnId)) return true;
  // Done before the result is checked, so a result outside the known range still drops the
  // invitation and closes its box.
  Remove(qvk::NGetLE32(pMessage + 44));
  const int32_t nResult = static_cast<int32_t>(qvk::NGetLE32(pMessage + 48));
  if (nResult > 0 || nResult < -3) return true;
  const std::u16string text1 = ReadText(pMessage + 52, 64, kFixedTextUnits);
  const std::u16string text2 = ReadText(pMessage + 116, 64, kFixedTextUnits);
  const std::u16string text3 = ReadText(pMessage + 180, dwSize - 180, dwSize);
  // The range check above keeps the row within 0 to 3. Result -2 gives row 2: text 9703 for the
  // invitee, 9702 for the inviter.
  const int32_t row = -nResult;
  if (qvk::NGetLE64(pMessage + 32) == qwOwnId) {
    PutSysMsg(kChatType, kColorId, kInviteeTexts[row], text1.c_str(), text3.c_str());
  } else if (qvk::NGetLE64(pMessage + 24) == qwOwnId) {
    // The inviter's texts for results 0 and -1 take three arguments, those for -2 and -3 only two;
    // the argument list must match the message text.
    if (row < 2)
      PutSysMsg(kChatType, kColorId, kInviterTexts[row], text2.c_str(), text1.c_str(), text3.c_str());
    else
      PutSysMsg(kChatType, kColorId, kInviterTexts[row], text2.c_str(), text3.c_str());
  }
  return true;
}

// Only marks the entry and does not erase it, so Poll and Cancel can call it while they hold an
// iterator to it.
void CInvitationList::Close(t_Invitation& entry, int32_t nAnswer) {
  entry.SendAnswer(m_Links, nAnswer);
  entry.bAnswered = true;
  if (m_Links.ShowBox) m_Links.ShowBox(false, entry.dwId, u"", u"");
}

void CInvitationList::RemoveAnswered() {
  m_Entries.remove_if([](const t_Invitation& entry) { return entry.bAnswered; });
}

void CInvitationList::Poll() {
  const uint32_t dwNow = timeGetTime();
  for (auto it = m_Entries.begin(); it != m_Entries.end();) {
    if (it->bAnswered) {
      it = m_Entries.erase(it);
      continue;
    }
    // Unsigned subtraction stays right when timeGetTime wraps: arrival 0xFFFFFF00 and now 0x100
    // give 512 ms. An entry closed here is erased by the next call.
    if (dwNow - it->dwArrival >= kTimeout) Close(*it, -2);
    ++it;
  }
  // Only the front entry is offered, so those behind it get their box after it has left the list.
  if (!m_Entries.empty() && !(m_Links.IsBoxOpen && m_Links.IsBoxOpen())) m_Entries.front().Show(m_Links);
}

// Acts on the first entry with the id and sends nothing if that one is already answered, so a
// repeated click cannot send a second reply. The box is not closed from here, unlike in Close.
void CInvitationList::Answer(uint32_t dwId, int32_t nAnswer) {
  for (t_Invitation& entry : m_Entries) {
    if (entry.dwId != dwId) continue;
    if (!entry.bAnswered) {
      entry.SendAnswer(m_Links, nAnswer);
      entry.bAnswered = true;
    }
    return;
  }
}

void CInvitationList::Cancel(uint64_t qwBattleId) {
  for (auto it = m_Entries.begin(); it != m_Entries.end();) {
    if (it->bAnswered) {
      it = m_Entries.erase(it);
      continue;
    }
    if (qwBattleId == 0 || it->qwBattleId == qwBattleId) Close(*it, -1);
    ++it;
  }
  // Drops the entries the loop has just closed, so that none of them is left for Poll.
  RemoveAnswered();
}

// Sends no answer. The return right after the erase matters, as the iterator is no longer valid
// then.
void CInvitationList::Remove(uint32_t dwId) {
  for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
    if (it->dwId != dwId) continue;
    if (m_Links.ShowBox) m_Links.ShowBox(false, dwId, u"", u"");
    m_Entries.erase(it);
    return;
  }
}
