// The client's network context in the process "main" of a test game
// interface, beside the three loopback servers on ports the system picks:
// the master port of the context is the loopback master's, the engine login
// protects its texts as the client does, and a play-hooks object stands in
// for the own player that later parts of the client provide. Helpers pump
// client and servers frame by frame, log in, and enter the game server's
// room. Loopback only; bounded waits.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CGameInterfaceCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "RecordingHooks.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "loopback/LoopbackServers.h"
#include "net/NetTestPeer.h"

namespace zorvtest {

// An own player and the play operations the network side asks for, as a
// test sets them; the others are the recording fake's.
class TestPlayHooks : public RecordingHooks {
 public:
  bool GetOwnPlayer(t_NetOwnPlayer& out) override {
    if (!m_bHasOwn) return false;
    out = m_Own;
    return true;
  }
  bool HasOwnCharaData() override { return m_bHasOwn; }
  CActorCl* FindActor(uint64_t qwId) override;
  bool GetActorName(uint64_t qwId, std::u16string& name) override;
  qvk::t_NNetMessangerHandle* GetRequestLink(ENetOwnRequest eKind) override;
  bool TakePendingPlayState(uint32_t& dwValue) override;
  bool GetReturnPoint(uint32_t& dwPoint) override {
    dwPoint = m_dwReturnPoint;
    return m_bHasOwn;
  }
  bool GetPendingChoice(int32_t& nId, int32_t& nValue) override {
    nId = m_nChoiceId;
    nValue = m_nChoiceValue;
    return m_bHasOwn;
  }
  void SetPendingChoice(int32_t nId, int32_t nValue) override {
    m_nChoiceId = nId;
    m_nChoiceValue = nValue;
  }
  void SetLastMemoTime(const FILETIME& time) override { m_LastMemo = time; }
  bool GetSkitWords(uint32_t (&adwWords)[3]) override;
  void CollectActorsAround(std::vector<t_RefreshCandidate>& out) override { out = m_Around; }
  void SetRefreshAsked(uint64_t qwId, uint32_t dwNow) override;
  void SetGameError(int nCode) override { m_GameErrors.push_back(nCode); }
  void OnCarryTimeout() override { ++m_nCarryTimeouts; }
  CCharaStateHooks* GetCharaStateHooks() override { return m_pStateHooks; }

  // The receive context's owners: each call is kept as a line.
  bool TakeFirstData() override;
  bool ClearFloorMarkers(uint32_t dwFloorId) override;
  void AddFloorMarker(uint32_t dwFloorId, uint64_t qwId, int16_t x, int16_t y, int8_t a, int8_t b) override;
  void ApplyNodeRuns(uint32_t dwFloorId, uint32_t dwAttr, const uint8_t* pRuns, size_t uBytes) override;
  void PlayMovie(uint32_t dwId, const std::string& name) override;
  void RequestPartyData(uint32_t dwPartyId) override { Call("Party " + std::to_string(dwPartyId)); }
  void SetOwnFlag(bool bOn) override { Call("OwnFlag " + std::to_string(bOn)); }
  void SetFollowState(int8_t cMode, uint32_t dwA, uint32_t dwB) override;
  void ShowFollowFrame(bool bShow) override { Call("FollowFrame " + std::to_string(bShow)); }
  CBtlActorCl* CreateBattleMember(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId,
                                  const std::u16string& name, const uint8_t* pRecord, bool bOwn) override;
  bool StartSkit(const uint8_t*, size_t uSize) override;
  bool HasFriendWindow() override { return m_bFriendWindow; }
  void FriendWindowTakeState(const uint8_t*, size_t) override { Call("FriendState"); }
  void FriendWindowEntry(bool bAdd, uint32_t dwValue, uint64_t qwId, const std::u16string& name) override;
  void FriendListEntry(int nOperation, uint64_t qwId, const std::u16string& name) override;
  bool QueueHelpRequest(uint32_t dwA, uint32_t dwB, uint32_t dwC) override;
  void ShowWindowById(uint32_t dwId, bool bOpen) override;
  void CloseQuestWindow() override { Call("CloseQuest"); }
  bool GetChatTokenValues(t_ChatTokenValues& out) override {
    out = m_TokenValues;
    return m_bHasOwn;
  }
  void ShowCarryRequestBox(bool bShow, const std::u16string& asker) override;
  void ShowTitleGiftBox(int nShow, const std::u16string& giver, const std::u16string& title) override;
  // The chat subsystem: commands answered with m_nCommandResult and
  // m_CommandOutput, lines sent kept.
  int RunChatCommand(const std::u16string& line, std::u16string& out) override {
    m_Commands.push_back(line);
    out = m_CommandOutput;
    return m_nCommandResult;
  }
  struct t_ChatSent {
    std::u16string text, whisper;
    int nMode;
    uint32_t dwFlags;
  };
  void SendChatText(const std::u16string& text, const std::u16string& whisper, int nMode,
                    uint32_t dwFlags) override {
    m_ChatSent.push_back({text, whisper, nMode, dwFlags});
  }
  // Shortcuts: emotes and page turns kept as lines.
  void PlayOwnEmote(uint32_t dwNumber) override { Call("Emote " + std::to_string(dwNumber)); }
  bool IsShopWindowShown() override { return m_bShopShown; }
  bool GetShortcutBarPage(bool bBattle, uint32_t& dwPage) override;
  void TurnShortcutBarPage(bool bBattle, int nStep) override;
  // The own containers, made on the first call that may make them.
  CItemListCl* GetOwnItems(bool bCreate) override;
  CItemDataCl* GetOwnEquipment(bool bCreate) override;
  // Carrying: actors with a role are in m_Carrying; links, cells, the pose
  // and the frame kept as lines.
  bool HasCarryRole(CActorCl* pActor) override;
  void SetCarryLink(CActorCl* pActor, uint32_t dwValue, uint64_t qwCarrier, uint64_t qwCarried) override;
  void PlaceOnCell(CActorCl* pActor, int16_t x, int16_t y) override;
  void UpdateOwnCarryPose() override { Call("CarryPose"); }
  void ShowCarryFrame(bool bShow, const std::u16string& name, int nRole) override;
  void Call(const std::string& line) { m_Calls.push_back(line); }
  // The known id of a stand-in pointer (0 for none).
  uint64_t IdOf(const CActorCl* pActor) const;

  bool m_bHasOwn = true;
  t_NetOwnPlayer m_Own;
  // Known actors by id with their names (FindActor answers a stand-in
  // pointer per id).
  std::vector<std::pair<uint64_t, std::u16string>> m_Known;
  qvk::t_NNetMessangerHandle m_PlayStateLink;
  qvk::t_NNetMessangerHandle m_BattleCommandLink;
  qvk::t_NNetMessangerHandle m_ReturnHomeLink;
  bool m_bPlayStatePending = false;
  uint32_t m_dwPlayState = 0;
  uint32_t m_dwReturnPoint = 0;
  int32_t m_nChoiceId = 0;
  int32_t m_nChoiceValue = -1;
  FILETIME m_LastMemo{};
  bool m_bSkit = false;
  uint32_t m_adwSkit[3] = {};
  std::vector<t_RefreshCandidate> m_Around;
  std::vector<int> m_GameErrors;
  int m_nCarryTimeouts = 0;
  CCharaStateHooks* m_pStateHooks = nullptr;
  bool m_bFirstDataTaken = false;
  bool m_bFloorKnown = true;
  bool m_bFriendWindow = true;
  std::vector<std::string> m_Calls;
  std::vector<std::u16string> m_MemberNames;
  t_ChatTokenValues m_TokenValues;
  std::vector<std::u16string> m_Commands;
  int m_nCommandResult = 0;
  std::u16string m_CommandOutput;
  std::vector<t_ChatSent> m_ChatSent;
  bool m_bShopShown = false;
  bool m_bShortcutBar = true;
  uint32_t m_dwBarPage = 0;
  std::unique_ptr<CItemListCl> m_pItems;
  std::unique_ptr<CItemDataCl> m_pEquipment;
  std::set<uint64_t> m_Carrying;
  std::u16string m_CarryFrameName;
};

// The stand-in actor pointer of a known id.
CActorCl* ActorOf(uint64_t qwId);

class NetContextFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One client frame (the servers pumped first); errors taken are kept.
  void Frame();
  bool Until(const std::function<bool()>& done, int frames = 3000);
  void Settle(int frames = 20);
  // Connects to the loopback master and runs the engine login.
  void Login(const char* pszAccount = "player", const char* pszPassword = "zorv");
  // Logs in and enters the game server's room.
  void EnterRoom();
  // Runs a call that blocks the client (the staged disconnect waits for the
  // servers' answers) while a second thread pumps the servers; the test
  // thread does not touch them meanwhile.
  bool WhileServersRun(const std::function<bool()>& call);
  // The game server's messages of a type, as they came.
  std::vector<std::vector<uint8_t>> GameMessages(uint16_t ushType) const;

  ScratchFolder folder;
  LogCapture log{folder.Path()};
  nettest::WinsockSession winsock;
  loopback::CLoopbackServers servers;
  CGameInterfaceCl gi;
  CNetContextCl* context = nullptr;
  TestPlayHooks hooks;
  std::vector<int> errors;
};

}  // namespace zorvtest
