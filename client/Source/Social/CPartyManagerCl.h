// The client's picture of parties: every party the server described, the
// own party's requests (one outstanding at a time), the invitations to the
// own character, and the lookups the actors, battles and windows use. Owned
// by the game context for the time of play. Texts go to the chat window as
// system lines.
#pragma once

#include "ENetOwnerMsg.h"
#include "CLotItemListCl.h"
#include "CPartyDataCl.h"

#include <Net_CNetMessanger.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CActorCl;
class CNetRequest;

class CPartyManagerCl;
// The running game's party manager, or null.
CPartyManagerCl* GetPartyManager();

// A player character's id: 1100 binary in the top four bits of the high word.
bool IsPlayerCharaId(uint32_t dwLow, uint32_t dwHigh);
bool IsPlayerCharaId(uint64_t qwId);

class CPartyManagerCl {
 public:
  enum ERequest : int { kReqNone = 0, kReqCreate, kReqInvite, kReqDisband, kReqSet, kReqName, kReqRankData, kReqRanks };
  enum ESetKind : uint32_t { kSetLeader = 1, kSetKick = 2, kSetExpMode = 3, kSetLootMode = 4, kSetFollowMode = 5 };
  enum EInviteAnswer : uint16_t { kAnswerNone = 0, kAnswerAccept = 1, kAnswerDecline = 2 };
  // The checks' refusals.
  static constexpr int kNoActor = -1;
  static constexpr int kNoParty = -2;
  static constexpr int kNotLeader = -3;
  static constexpr int kInBattle = -4;
  static constexpr int kBusy = -5;
  static constexpr int kInParty = -6;
  static constexpr int kInvitePending = -7;
  static constexpr int kNoRename = -8;
  static constexpr uint32_t kInviteTimeoutMs = 15000;

  CPartyManagerCl() = default;
  ~CPartyManagerCl() { Reset(); }
  CPartyManagerCl(const CPartyManagerCl&) = delete;
  CPartyManagerCl& operator=(const CPartyManagerCl&) = delete;

  // ---- lookups ----
  CPartyDataCl* FindParty(uint32_t dwNumber) const;
  CPartyDataCl* FindPartyOfMember(uint64_t qwId) const;
  uint64_t GetOtherMemberId(uint32_t dwNumber, uint64_t qwSelf, int n) const;
  // The own actor's party record, or null.
  CPartyDataCl* OwnParty() const;
  // Both actors in the same party and the other listed in it.
  bool IsPartyMate(const CActorCl& self, const CActorCl& other) const;
  // Members other than the own character (1-based, list order) for the chat
  // commands; -1 without own actor or for no member.
  int GetMemberIndex(uint64_t qwId) const;
  // The name of the n-th member (1-based) of the own party other than the
  // own character; empty when there is none.
  std::u16string GetPartyMemberName(int n) const;
  // The actor's party moves together: follow mode 1, the actor follows
  // nobody itself and two or more members stand in its area.
  bool IsFollowingParty(const CActorCl& actor) const;
  bool IsRequestIdle() const { return !IsLinkBusy(); }
  bool IsInvitePending() const { return m_Invite.m_dwWord != 0; }
  bool IsInviteOutstanding() const { return m_byInviteOut != 0; }
  int GetRequestKind() const { return m_nKind; }
  CLotItemListCl& GetLotList() { return m_Lots; }
  const std::map<uint32_t, std::unique_ptr<CPartyDataCl>>& Parties() const { return m_Parties; }

  // ---- checks (0 allowed) ----
  int CheckCreate() const;
  int CheckDisband() const;
  int CheckInvite() const;
  int CheckLeaderOp() const;
  int CheckRename() const;
  int CheckRankData() const;
  int CheckRankSet() const;
  // The party window's button bits.
  uint32_t GetMenuState() const;

  // ---- requests (true when sent) ----
  bool SendCreate(const std::u16string& name);
  bool SendDisband();
  bool SendInvite(uint64_t qwId);
  bool SendInviteAnswer(uint16_t ushAnswer);
  bool SendSet(uint32_t dwKind, uint64_t qwMember, uint32_t dwValue);
  bool SendRename(const std::u16string& name);
  bool SendRankDataReq();
  // Entries of 16 bytes: member id, new rank.
  struct t_RankEntry {
    uint64_t m_qwId;
    int32_t m_nRank;
  };
  bool SendRanks(const std::vector<t_RankEntry>& entries);
  bool RequestPartyData(uint32_t dwNumber);
  bool SendQuestGiveUp();
  // Message 261 for the lottery (0: each open one in number order, only the
  // first unless bAll); false without own party or open lottery.
  bool SendLotReq(uint32_t dwNumber, bool bPass, bool bAll);

  // ---- server messages (the whole message) ----
  void OnPartyData(const uint8_t* pMsg, size_t uSize);    // 196
  void OnCreateRes(const uint8_t* pMsg, size_t uSize);    // 180
  void OnDisbandRes(const uint8_t* pMsg, size_t uSize);   // 182
  void OnInviteRes(const uint8_t* pMsg, size_t uSize);    // 184
  void OnInviteResult(const uint8_t* pMsg, size_t uSize); // 185
  void OnInviteAsk(const uint8_t* pMsg, size_t uSize);    // 186
  void OnSetRes(const uint8_t* pMsg, size_t uSize);       // 189
  void OnNameRes(const uint8_t* pMsg, size_t uSize);      // 191
  void OnRankDataRes(const uint8_t* pMsg, size_t uSize);  // 193
  void OnRankRes(const uint8_t* pMsg, size_t uSize);      // 195
  void OnItemBox(const uint8_t* pMsg, size_t uSize);      // 360
  void OnLotStart(const uint8_t* pMsg, size_t uSize);     // 259
  void OnLotClose(const uint8_t* pMsg, size_t uSize);     // 260
  void OnLotMember(const uint8_t* pMsg, size_t uSize);    // 262
  void OnLotList(const uint8_t* pMsg, size_t uSize);      // 263
  // A message the receive switch hands to one of this manager's operations.
  void OnOwnerMessage(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);

  // ---- life cycle ----
  // Once a frame: an invitation left 15 s is answered 0.
  void Update();
  bool AnswerInvite(bool bAccept);
  void DeclineInvite();
  void Reset();

 private:
  struct t_Invite {
    uint32_t m_dwWord = 0;
    uint32_t m_adwWords[4] = {};
    std::u16string m_Inviter;
    std::u16string m_PartyName;
    uint32_t m_dwArrival = 0;
  };
  bool IsLinkBusy() const;
  // The own actor stands in a party whose number the message holds at uAt.
  bool IsOwnPartyAt(const uint8_t* pMsg, size_t uSize, size_t uAt) const;
  // The name of the own party's member, empty for none.
  std::u16string OwnMemberName(uint64_t qwId) const;
  // The own actor in a known party outside battle: 0 with both given, else
  // the refusal (no actor, no party, in battle).
  int CheckOwnParty(const CActorCl** ppOwn, const CPartyDataCl** ppParty) const;
  // The answer of kind nKind is taken: false (nothing done) when another
  // request waits or none; the caller releases with EndAnswer.
  // A short answer only releases the request.
  bool TakeAnswer(int nKind, size_t uSize, size_t uNeed);
  void EndAnswer();
  // Through the messenger; the kind is kept while the answer waits.
  bool SendRequest(int nKind, const CNetRequest& request);
  // The own actor word and id after the header; false without own actor.
  bool OwnHead(CNetRequest& request, CActorCl** ppOwn) const;
  CPartyDataCl* LeaderParty() const;
  // The party frame follows the manager's state.
  void UpdateWindows() const;
  void ApplyStep(const struct t_PartyStep& step, uint32_t dwNumber, bool bOwnParty, CPartyDataCl* pParty,
                 const std::u16string& partyName);
  void ApplyEvent(const struct t_PartyStep& step, bool bOwnParty, const std::u16string& partyName);
  void PrintChanges(uint8_t byChanges, const CPartyDataCl& party) const;
  void ClearInvite();
  void ClearLots();
  bool IsInvitableTarget(const CActorCl& own) const;

  std::map<uint32_t, std::unique_ptr<CPartyDataCl>> m_Parties;
  qvk::t_NNetMessangerHandle m_Link;
  int m_nKind = kReqNone;
  t_Invite m_Invite;
  CLotItemListCl m_Lots;
  uint8_t m_byInviteOut = 0;
};
