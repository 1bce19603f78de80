// The client's copy of the circles it asked about and the member actions of
// the own circle: found, dissolve, issue cards, expel, hand over the lead
// and switch ranks. Each action is refused locally when the own rank does
// not allow it, and one action request is outstanding at a time. Owned by
// the game context for the time of play.
#pragma once

#include "ENetOwnerMsg.h"
#include "CGuildDataCl.h"
#include "ItemKey.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CActorCl;
class CItemRecordCl;
class CNetRequest;

class CGuildManagerCl;
// The running game's circle manager, or null.
CGuildManagerCl* GetGuildManager();

// A membership card: item kind 4096 but not item 40003.
bool IsGuildCard(const CItemRecordCl& item);
// The circle id a card carries (0: not named yet).
uint32_t GetCardGuildId(const CItemRecordCl& item);
// The card worn in equipment slot 16 of the actor, or null.
CItemRecordCl* GetEquippedCard(const CActorCl& actor);

// Copies at most 31 characters of the name and a terminator into the field;
// a null name gives an empty field.
void CopyNameField(char16_t (&field)[32], const char16_t* pszName);

// Answer 385: the text unchanged as a system line; false when its flag is 0.
bool ShowGuildMessage(const uint8_t* pMsg, size_t uSize);

class CGuildManagerCl {
 public:
  enum ERequest : uint32_t { kReqNone = 0, kReqCreate, kReqDisband, kReqInfo, kReqCard, kReqKick, kReqLeader, kReqRights };
  static constexpr uint32_t kRequestTimeoutMs = 300000;
  // Rank of a rights entry that switches between member and sub-leader.
  static constexpr uint32_t kRankSwitch = 0xFFFFFFFFu;

  struct t_Rights {
    uint64_t m_qwId;
    uint32_t m_dwRank;
  };

  CGuildManagerCl() = default;
  virtual ~CGuildManagerCl() { Clear(); }
  CGuildManagerCl(const CGuildManagerCl&) = delete;
  CGuildManagerCl& operator=(const CGuildManagerCl&) = delete;

  // ---- lookups ----
  CGuildDataCl* FindGuild(uint32_t dwId) const;
  bool IsDisbanded(uint32_t dwId) const { return dwId != 0 && m_Dissolved.count(dwId) != 0; }
  bool IsIdle() const { return m_dwKind == kReqNone; }
  bool IsPending(uint32_t dwId) const { return m_Pending.count(dwId) != 0; }
  uint32_t GetRequestKind() const { return m_dwKind; }
  void SetGuild(uint32_t dwId, std::unique_ptr<CGuildDataCl> pData);
  void RemoveGuild(uint32_t dwId);
  void Clear();

  // ---- requests (true when sent, or for cards without send, allowed) ----
  bool RequestCreate(const t_ItemKey& cardKey, const std::u16string& name);
  bool RequestDisband();
  bool RequestInfo(uint32_t dwId);
  bool RequestCard(const t_ItemKey& cardKey, uint32_t dwId, uint32_t dwCount, bool bSend);
  bool RequestKick(const std::vector<uint64_t>& ids, bool bSend);
  bool RequestLeader(uint64_t qwId, bool bSend);
  bool RequestRights(const std::vector<t_Rights>& entries);

  // ---- answers (the whole message) ----
  bool OnCreateRes(const uint8_t* pMsg, size_t uSize);   // 380
  bool OnDisbandRes(const uint8_t* pMsg, size_t uSize);  // 382
  bool OnInfoRes(const uint8_t* pMsg, size_t uSize);     // 383
  bool OnCardRes(const uint8_t* pMsg, size_t uSize);     // 387
  bool OnKickRes(const uint8_t* pMsg, size_t uSize);     // 391
  bool OnLeaderRes(const uint8_t* pMsg, size_t uSize);   // 393
  bool OnRightsRes(const uint8_t* pMsg, size_t uSize);   // 395
  // A message the receive switch hands to one of this manager's operations.
  void OnOwnerMessage(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);

  // Once a frame: an action unanswered for 300 s is dropped.
  void Update();

 private:
  // What the shared tests of a member action found.
  struct t_Acting {
    CActorCl* pOwn = nullptr;
    const CItemRecordCl* pCard = nullptr;
    CGuildDataCl* pGuild = nullptr;
    const CGuildMemberCl* pSelf = nullptr;
  };
  // The tests every member action runs before its own, in their order: a
  // card key only for issuing cards, an empty list refused after the actor
  // test, a target that must not be the own character; false when one
  // refused.
  bool CheckMember(uint32_t dwKind, const t_ItemKey* pCardKey, bool bEmptyList, const uint64_t* pTarget,
                   t_Acting& acting);
  // Sends a member action and makes it the outstanding request.
  void SendAction(uint32_t dwKind, CNetRequest& request, const CActorCl& own);
  // The answer of kind dwKind (or of none) releases the outstanding request.
  void EndRequest(uint32_t dwKind);
  void StartRequest(uint32_t dwKind);

  std::map<uint32_t, std::unique_ptr<CGuildDataCl>> m_Guilds;
  std::set<uint32_t> m_Pending;
  uint32_t m_dwKind = kReqNone;
  uint32_t m_dwRequestTime = 0;
  std::set<uint32_t> m_Dissolved;
};

// The circle of the own equipped card as the circle data holds it: each
// part null (or 0) when missing.
struct t_OwnCircle {
  CActorCl* pOwn = nullptr;
  const CItemRecordCl* pCard = nullptr;
  uint32_t dwId = 0;
  CGuildDataCl* pData = nullptr;
  const CGuildMemberCl* pSelf = nullptr;
};
t_OwnCircle FindOwnCircle();
