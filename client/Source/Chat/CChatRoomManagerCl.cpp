/*
 * Turns the player's room actions into game-server requests and applies the answers to one local
 * room, a map of which actor is in which room, and the windows behind m_pView. Create, enter and
 * settings requests go out through SendWaiting and occupy m_Link until their answer releases it;
 * leaving and face expressions are sent plain, but still refuse to go while m_Link is occupied.
 * The local room comes into being only through OnRoomInfo, and ClearRoom drops it. m_pView can be
 * null, so it is tested before use.
 */
#include "CChatRoomManagerCl.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CChatDataCl.h"
#include "CChatRoomView.h"
#include "CChunkRun.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CNetRequest.h"
#include "CStaticGameDataCl.h"
#include "GsRecvCommon.h"
#include "NameCheck.h"
#include "NetRequestLink.h"
#include "SysMsgOutput.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cmath>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr uint16_t kTypeEnter = 348, kTypeSettings = 352, kTypeLeave = 354, kTypeFace = 358;
constexpr uint16_t kChunkHead = 192, kChunkMember = 193, kChunkEnd = 194;
// Byte offsets where the chunk runs begin. The info message has its name at 32 (32 characters, 64
// bytes) and its password at 96 (8 characters, 16 bytes), so its run starts at 96 + 16 = 112.
constexpr size_t kInfoRun = 112, kUpdateRun = 124;
constexpr size_t kNameMax = 31, kPasswordMax = 7;
constexpr size_t kPasswordMin = 4, kPasswordLimit = 8;
constexpr int kChatType = 14;
constexpr uint32_t kColorId = 126;
constexpr float kReach = 96.0f;

// A wide text field of at most uCount characters, cut at its terminator.
std::u16string Field(const uint8_t* pMsg, size_t uAt, size_t uCount) {
  std::u16string text;
  for (size_t i = 0; i < uCount; ++i) {
    const char16_t ch = static_cast<char16_t>(NGetLE16(pMsg + uAt + 2 * i));
    // A field filled to its last character has no terminator; uCount ends the loop then.
    if (ch == 0) break;
    text.push_back(ch);
  }
  return text;
}

bool InReach(const CActorCl& own, const CActorCl& other, float fMargin) {
  // Only x and z count, a difference in y does not. Offsets of 60 and 70 give about 92.2, which is
  // within kReach.
  const float dx = own.m_Pos.x - other.m_Pos.x, dz = own.m_Pos.z - other.m_Pos.z;
  return std::sqrt(dx * dx + dz * dz) <= fMargin;
}

void Show(uint32_t dwMessage) { PutSysMsg(kChatType, kColorId, dwMessage); }

}  // namespace

CChatRoomManagerCl* GetChatRoomManager() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr && pGame->m_pChatData != nullptr ? pGame->m_pChatData->GetRooms() : nullptr;
}

CChatRoomManagerCl::t_ActorRoom CChatRoomManagerCl::GetActorRoom(uint64_t qwActor) const {
  const auto it = m_ActorRooms.find(qwActor);
  return it != m_ActorRooms.end() ? it->second : t_ActorRoom{};
}

std::u16string CChatRoomManagerCl::GetRoomTitle(uint32_t dwRoomId) const {
  return m_pRoom != nullptr && dwRoomId != 0 && m_pRoom->m_dwId == dwRoomId ? m_pRoom->m_Name : std::u16string();
}

void CChatRoomManagerCl::SetActorRoom(uint64_t qwActor, uint32_t dwId, uint8_t byKind) {
  // Id 0 with kind 0 is also what GetActorRoom answers for an absent actor, so erasing loses
  // nothing and keeps the map to actors with something to tell.
  if (dwId == 0 && byKind == 0)
    m_ActorRooms.erase(qwActor);
  else
    m_ActorRooms[qwActor] = {dwId, byKind};
}

// Gives up an outstanding request before m_Link, which it was sent with, is destroyed.
CChatRoomManagerCl::~CChatRoomManagerCl() { ReleaseRequest(); }

bool CChatRoomManagerCl::IsPending() const { return IsLinkActive(m_Link); }

void CChatRoomManagerCl::ReleaseRequest() {
  if (IsPending()) CancelNetRequest(&m_Link);
}

bool CChatRoomManagerCl::SendWaiting(const CNetRequest& request) {
  t_NetSender sender;
  // Without a ready sender m_Link is left alone, so IsPending does not change and the caller can
  // try again later.
  return sender.Ready() && sender.SendWaiting(request, &m_Link);
}

void CChatRoomManagerCl::PutRoomLine(uint64_t qwSpeaker, const std::u16string& text) {
  if (m_pRoom != nullptr && m_pView != nullptr && GsOwnActor() != nullptr) m_pView->AddRoomLine(qwSpeaker, text);
}

// ---- checks ----

int CChatRoomManagerCl::ValidateRoomInput(std::u16string& name, bool bPassword, std::u16string& password) const {
  if (name.empty()) {
    // The default name runs through the same checks as a typed one, so a long actor name can still
    // be refused.
    const CActorCl* pOwn = GsOwnActor();
    if (pOwn != nullptr) name = pOwn->GetNameString() + u"の部屋";
  }
  const int nCheck = CheckNameText(name.c_str(), 1, 1, 16, 13, true);
  if (nCheck == kNameTooLong) {
    PutSysMsg(kChatType, kColorId, 7601, 13, 16);
    return kRoomNameTooLong;
  }
  if (nCheck < 0 && nCheck >= kNameIdeographicSpace) {
    Show(7600);
    return kRoomBadName;
  }
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  // Skipped while there is no static data; the name then passes on the checks above alone.
  if (pData != nullptr && pData->CheckNgTextA(name.c_str()) < 0) {
    Show(7600);
    return kRoomBadName;
  }
  // An empty password is what marks an open room, so a password passed in with the option off has
  // to be cleared before the request is built.
  if (!bPassword) {
    password.clear();
    return 0;
  }
  if (password.size() < kPasswordMin || password.size() > kPasswordLimit) {
    PutSysMsg(kChatType, kColorId, 7604, 4, 8);
    return kRoomBadPassword;
  }
  return 0;
}

void CChatRoomManagerCl::ShowRoomError(uint32_t dwCode) {
  // These are the server's codes, with their own messages: 3 shows 7605 here, while
  // ValidateRoomInput returns 3 after showing 7600 itself. Passing its result on to this method
  // would show a second message.
  switch (dwCode) {
    case 0:
      return;
    case 3:
      return Show(7605);
    case 4:
      return Show(7607);
    case 5:
      return Show(7608);
    case 7:
      return Show(7609);
    default:
      return Show(7610);
  }
}

// ---- requests ----

int CChatRoomManagerCl::SendCreateRoom(const std::u16string& nameIn, bool bPassword, const std::u16string& pwIn) {
  const CActorCl* pOwn = GsOwnActor();
  if (IsPending() || pOwn == nullptr) return 1;
  // ValidateRoomInput can fill in the name and empty the password, so it works on copies.
  std::u16string name = nameIn, password = pwIn;
  if (const int nCode = ValidateRoomInput(name, bPassword, password); nCode != 0) return nCode;
  uint8_t buffer[108];
  CNetRequest request(buffer, kTypeEnter, sizeof buffer);
  // Room id 0 tells a create request from an enter request; both use type 348 and the same 108
  // bytes, with the name at 28 and the password at 28 + 64 = 92.
  request.U32(12, 0).U64(16, pOwn->m_qwUid).U32(24, pOwn->m_dwFloorId);
  request.Text16(28, name, kNameMax).Text16(92, password, kPasswordMax);
  return SendWaiting(request) ? 0 : 1;
}

void CChatRoomManagerCl::SendEnterRoom(uint32_t dwRoomId, const char16_t* pszPassword) {
  const CActorCl* pOwn = GsOwnActor();
  if (IsPending() || pOwn == nullptr) return;
  uint8_t buffer[108];
  CNetRequest request(buffer, kTypeEnter, sizeof buffer);
  request.U32(12, dwRoomId).U64(16, pOwn->m_qwUid).U32(24, pOwn->m_dwFloorId);
  // A null password leaves this field unset, as JoinActorRoom wants for an open room.
  if (pszPassword != nullptr) request.Text16(92, pszPassword, kPasswordMax);
  SendWaiting(request);
}

void CChatRoomManagerCl::SendRoomSettings(uint32_t dwRoomId, const std::u16string& nameIn, bool bPassword,
                                          const std::u16string& pwIn, uint64_t qwOwner) {
  const CActorCl* pOwn = GsOwnActor();
  if (IsPending() || dwRoomId == 0 || pOwn == nullptr) return;
  std::u16string name = nameIn, password = pwIn;
  // The input is checked first and shows its own message; a new owner that is not among the known
  // actors ends the call silently.
  if (ValidateRoomInput(name, bPassword, password) != 0 || GsFindActor(qwOwner) == nullptr) return;
  uint8_t buffer[116];
  CNetRequest request(buffer, kTypeSettings, sizeof buffer);
  // The owner's eight bytes at 28 push the text fields back by 8 against the create request: name
  // at 36, password at 100, end at 116.
  request.U32(12, dwRoomId).U64(16, pOwn->m_qwUid).U32(24, pOwn->m_dwFloorId).U64(28, qwOwner);
  request.Text16(36, name, kNameMax).Text16(100, password, kPasswordMax);
  SendWaiting(request);
}

void CChatRoomManagerCl::ChangeSettings(uint32_t dwRoomId, const std::u16string& name, bool bPassword,
                                        const std::u16string& password) {
  if (m_pRoom != nullptr) SendRoomSettings(dwRoomId, name, bPassword, password, m_pRoom->m_qwOwner);
}

void CChatRoomManagerCl::PassAuthority(uint32_t dwRoomId, uint64_t qwMember) {
  // Repeats the stored name and password so that only the owner changes. Both pass
  // ValidateRoomInput again, and a refusal there stops the transfer.
  if (m_pRoom != nullptr)
    SendRoomSettings(dwRoomId, m_pRoom->m_Name, !m_pRoom->m_Password.empty(), m_pRoom->m_Password, qwMember);
}

bool CChatRoomManagerCl::SendFaceExpression(uint32_t dwExpression) {
  const CActorCl* pOwn = GsOwnActor();
  if (IsPending() || m_pRoom == nullptr || pOwn == nullptr) return false;
  // The actor map and m_pRoom must name the same room, or no expression is sent.
  const uint32_t dwOwnRoom = GetActorRoom(pOwn->m_qwUid).m_dwId;
  if (dwOwnRoom == 0 || dwOwnRoom != m_pRoom->m_dwId) return false;
  t_NetSender sender;
  if (!sender.Ready()) return false;
  uint8_t buffer[32];
  CNetRequest request(buffer, kTypeFace, sizeof buffer);
  request.U32(12, dwOwnRoom).U32(16, pOwn->m_dwFloorId).U64(20, pOwn->m_qwUid).U32(28, dwExpression);
  sender.SendPlain(request);
  return true;
}

uint32_t CChatRoomManagerCl::SendLeaveRoom() {
  const CActorCl* pOwn = GsOwnActor();
  if (IsPending() || m_pRoom == nullptr || pOwn == nullptr) return 1;
  t_NetSender sender;
  // The request reads the room's id, so it must be built before ClearRoom destroys the room.
  // Without a ready sender the room is still dropped locally and the result is 0.
  if (sender.Ready()) {
    uint8_t buffer[28];
    CNetRequest request(buffer, kTypeLeave, sizeof buffer);
    request.U32(12, m_pRoom->m_dwId).U64(16, pOwn->m_qwUid).U32(24, pOwn->m_dwFloorId);
    sender.SendPlain(request);
  }
  ClearRoom();
  return 0;
}

void CChatRoomManagerCl::LeaveAndReset() {
  if (m_pRoom != nullptr) SendLeaveRoom();
  // SendLeaveRoom hides the main window only if it gets as far as ClearRoom, and does not touch
  // the password window, so both are hidden here.
  if (m_pView != nullptr) {
    m_pView->ShowMainWindow(false);
    m_pView->ShowPasswordWindow(false, 0);
  }
}

void CChatRoomManagerCl::JoinActorRoom(uint64_t qwActor) {
  const CActorCl* pActor = GsFindActor(qwActor);
  const CActorCl* pOwn = GsOwnActor();
  if (pActor == nullptr || pOwn == nullptr) return;
  const t_ActorRoom room = GetActorRoom(qwActor);
  // Ends without a message when the other actor is in no room or the own actor is already in one.
  if (room.m_dwId == 0 || GetActorRoom(pOwn->m_qwUid).m_dwId != 0) return;
  if (!InReach(*pOwn, *pActor, kReach)) return Show(7608);
  // An open room is entered at once, a password room asks first. Kind 0 matches neither branch, so
  // nothing happens.
  if (room.m_byKind == kRoomOpen) {
    SendEnterRoom(room.m_dwId, nullptr);
  } else if (room.m_byKind == kRoomPassword && m_pView != nullptr) {
    m_pView->ShowPasswordWindow(true, room.m_dwId);
  }
}

// ---- server messages ----

void CChatRoomManagerCl::CreateRoom(uint32_t dwId, uint64_t qwOwner, const char16_t* pszName,
                                    const char16_t* pszPassword) {
  m_pRoom = std::make_unique<CChatRoom>();
  m_pRoom->m_dwId = dwId;
  m_pRoom->m_Name = std::u16string(pszName).substr(0, kNameMax);
  m_pRoom->m_Password = std::u16string(pszPassword).substr(0, kPasswordMax);
  m_pRoom->m_qwOwner = qwOwner;
  // The own actor is in the room from now on; its kind follows the password.
  if (const CActorCl* pOwn = GsOwnActor())
    SetActorRoom(pOwn->m_qwUid, dwId, m_pRoom->m_Password.empty() ? kRoomOpen : kRoomPassword);
  // The main window opens while the member list is still empty; OnRoomInfo fills the list next and
  // then calls RefreshMembers.
  if (m_pView != nullptr) {
    m_pView->ShowMainWindow(true);
    m_pView->ShowPasswordWindow(false, 0);
  }
}

void CChatRoomManagerCl::ReadMembers(const uint8_t* pMsg, size_t uSize, size_t uFirst, bool bGrouped, int nLine,
                                     std::vector<uint64_t>& members) {
  CChunkRun run(pMsg, uSize, uFirst, "CChatRoomManagerCl", nLine);
  // An ungrouped run collects from its first record, a grouped one waits for a head. Grouped
  // records member 10, head, member 11, end, member 12 leave just 11 in the list.
  bool bCollecting = !bGrouped;
  while (const uint8_t* pRec = run.Next()) {
    const uint16_t ushId = NGetLE16(pRec);
    // The record's second field must be at least 3 before the eight-byte id at offset 4 is read;
    // shorter member records are skipped.
    if (ushId == kChunkMember && bCollecting && NGetLE16(pRec + 2) >= 3) {
      members.push_back(NGetLE64(pRec + 4));
    } else if (bGrouped && ushId == kChunkHead) {
      bCollecting = true;
      members.clear();
    } else if (bGrouped && ushId == kChunkEnd) {
      bCollecting = false;
    }
  }
}

bool CChatRoomManagerCl::OnRoomInfo(const uint8_t* pMsg, size_t uSize) {
  if (!IsPending()) return false;
  // Released before the result is looked at, so that a refused request also frees the link for the
  // next try.
  ReleaseRequest();
  const uint32_t dwResult = NGetLE32(pMsg + 12);
  if (dwResult != 0) {
    ShowRoomError(dwResult);
    return false;
  }
  const uint32_t dwId = NGetLE32(pMsg + 16);
  // An existing room is not replaced by a late or repeated answer; it has to be cleared first.
  if (dwId == 0 || m_pRoom != nullptr) return false;
  CreateRoom(dwId, NGetLE64(pMsg + 20), Field(pMsg, 32, 32).c_str(), Field(pMsg, 96, 8).c_str());
  ReadMembers(pMsg, uSize, kInfoRun, false, 125, m_pRoom->m_Members);
  if (m_pView != nullptr) m_pView->RefreshMembers();
  return true;
}

void CChatRoomManagerCl::OnRoomUpdate(const uint8_t* pMsg, size_t uSize) {
  // Accepts only the room the player is in. No outstanding request is needed, and m_Link stays as
  // it is.
  if (m_pRoom == nullptr || m_pRoom->m_dwId != NGetLE32(pMsg + 16)) return;
  m_pRoom->m_qwOwner = NGetLE64(pMsg + 24);
  m_pRoom->m_Name = Field(pMsg, 32, kNameMax);
  m_pRoom->m_Password = Field(pMsg, 96, kPasswordMax);
  // The old list is emptied by the head record, not here, so an update without a head keeps the
  // members as they were.
  ReadMembers(pMsg, uSize, kUpdateRun, true, 526, m_pRoom->m_Members);
  if (m_pView != nullptr) m_pView->RefreshMembers();
}

void CChatRoomManagerCl::OnSettingsResult(const uint8_t* pMsg, size_t) {
  // Needs no test of its own, since ReleaseRequest does nothing without an active link. Until this
  // runs, the other senders keep refusing.
  ReleaseRequest();
  if (m_pView != nullptr) m_pView->HideFrame();
  Show(7611);
  ShowRoomError(NGetLE32(pMsg + 12));
}

bool CChatRoomManagerCl::OnRoomLeft(const uint8_t* pMsg, size_t) {
  if (NGetLE32(pMsg + 12) != 0) return false;
  // When SendLeaveRoom has already dropped the room, this second pass finds none to destroy and no
  // map entry to erase.
  ClearRoom();
  return true;
}

uint32_t CChatRoomManagerCl::ClearRoom() {
  const CActorCl* pOwn = GsOwnActor();
  // Tested before anything changes, so result 1 means that the windows, the room and the actor map
  // are as they were.
  if (pOwn == nullptr) return 1;
  if (m_pView != nullptr) {
    m_pView->ShowMainWindow(false);
    m_pView->HideFrame();
  }
  m_pRoom.reset();
  SetActorRoom(pOwn->m_qwUid, 0, 0);
  return 0;
}

bool CChatRoomManagerCl::OnFaceExpression(const uint8_t* pMsg, size_t) {
  const CActorCl* pOwn = GsOwnActor();
  // The message has the layout SendFaceExpression writes: room at 12, floor at 16, actor at 20,
  // expression at 28. Room and floor must both match the player's own.
  if (m_pRoom == nullptr || pOwn == nullptr || GetActorRoom(pOwn->m_qwUid).m_dwId == 0 ||
      NGetLE32(pMsg + 16) != pOwn->m_dwFloorId || NGetLE32(pMsg + 12) != m_pRoom->m_dwId)
    return false;
  if (m_pView != nullptr) m_pView->ShowMemberExpression(NGetLE64(pMsg + 20), NGetLE32(pMsg + 28));
  return true;
}
