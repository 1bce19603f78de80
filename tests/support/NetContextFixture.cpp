/*
 * Runs a real client network context against loopback servers in the test's own process, with
 * hooks standing in for the game side. SetUp builds the process and context and connects them to
 * the servers' port and the hooks; Frame then moves servers and client on by one step, and the
 * waiting helpers repeat it. The hooks answer from fields a test can set and describe many of the
 * calls as short texts passed to Call. Actors are made-up pointers computed from ids, so they can
 * be compared but not used as objects.
 */
#include "NetContextFixture.h"

#include <Bas_GNStr.h>
#include <Gam_CNVrpSys.h>
#include <NF1_CNetFrmCl.h>
#include <Net_CNetMessanger.h>
#include <Sys_TNSecureStrBuff.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "CVrpProcessCl.h"

namespace zorvtest {

namespace {

// The engine login's protected text record of 70 bytes.
int ProtectText(BYTE* pRecord, const char* pszText) {
  // The whole object is copied out, so pRecord must have room for sizeof record bytes.
  qvk::TNSecureStrBuff<65> record;
  const int n = record.SetString(pszText);
  std::memcpy(pRecord, &record, sizeof record);
  return n;
}

}  // namespace

// Gives each small id its own non-null value: id 3 becomes 0x1000 + 48 = 0x1030.
CActorCl* ActorOf(uint64_t qwId) {
  // Never dereferenced: the network side only passes actors on.
  return reinterpret_cast<CActorCl*>(static_cast<uintptr_t>(0x1000 + qwId * 16));
}

// Reverses ActorOf by trying the known ids; a null or unknown actor gives 0.
uint64_t TestPlayHooks::IdOf(const CActorCl* pActor) const {
  for (const auto& [id, name] : m_Known)
    if (ActorOf(id) == pActor) return id;
  return 0;
}

bool TestPlayHooks::GetShortcutBarPage(bool bBattle, uint32_t& dwPage) {
  Call(std::string("BarPageAsked ") + (bBattle ? "battle" : "field"));
  // The page is filled in even when the result says there is no shortcut bar.
  dwPage = m_dwBarPage;
  return m_bShortcutBar;
}

void TestPlayHooks::TurnShortcutBarPage(bool bBattle, int nStep) {
  Call(std::string("TurnPage ") + (bBattle ? "battle " : "field ") + std::to_string(nStep));
}

// The list is made on the first request with bCreate and kept by the hooks; until then the caller
// gets null.
CItemListCl* TestPlayHooks::GetOwnItems(bool bCreate) {
  if (m_pItems == nullptr && bCreate) m_pItems = std::make_unique<CItemListCl>();
  return m_pItems.get();
}

CItemDataCl* TestPlayHooks::GetOwnEquipment(bool bCreate) {
  if (m_pEquipment == nullptr && bCreate) m_pEquipment = std::make_unique<CItemDataCl>();
  return m_pEquipment.get();
}

bool TestPlayHooks::HasCarryRole(CActorCl* pActor) { return m_Carrying.count(IdOf(pActor)) != 0; }

void TestPlayHooks::SetCarryLink(CActorCl* pActor, uint32_t dwValue, uint64_t qwCarrier, uint64_t qwCarried) {
  const uint64_t qwId = IdOf(pActor);
  // Both ids zero means the link has ended; any other pair marks the actor as carrying or carried.
  // HasCarryRole answers from this set.
  if (qwCarrier == 0 && qwCarried == 0)
    m_Carrying.erase(qwId);
  else
    m_Carrying.insert(qwId);
  Call("CarryLink " + std::to_string(qwId) + " " + std::to_string(dwValue) + " " + std::to_string(qwCarrier) +
       " " + std::to_string(qwCarried));
}

void TestPlayHooks::PlaceOnCell(CActorCl* pActor, int16_t x, int16_t y) {
  Call("Cell " + std::to_string(IdOf(pActor)) + " " + std::to_string(x) + " " + std::to_string(y));
}

void TestPlayHooks::ShowCarryFrame(bool bShow, const std::u16string& name, int nRole) {
  m_CarryFrameName = name;
  Call("CarryFrame " + std::to_string(bShow) + " " + std::to_string(nRole));
}

// Only ids in m_Known have an actor, so a test can make one absent by leaving it out.
CActorCl* TestPlayHooks::FindActor(uint64_t qwId) {
  for (const auto& [id, name] : m_Known)
    if (id == qwId) return ActorOf(qwId);
  return nullptr;
}

bool TestPlayHooks::GetActorName(uint64_t qwId, std::u16string& name) {
  for (const auto& [id, known] : m_Known)
    if (id == qwId) {
      name = known;
      return true;
    }
  return false;
}

qvk::t_NNetMessangerHandle* TestPlayHooks::GetRequestLink(ENetOwnRequest eKind) {
  // Without an own character there is no link for any kind of request.
  if (!m_bHasOwn) return nullptr;
  switch (eKind) {
    case ENetOwnRequest::PlayState:
      return &m_PlayStateLink;
    case ENetOwnRequest::BattleCommand:
      return &m_BattleCommandLink;
    case ENetOwnRequest::ReturnHome:
      return &m_ReturnHomeLink;
  }
  return nullptr;
}

bool TestPlayHooks::TakePendingPlayState(uint32_t& dwValue) {
  const bool bPending = m_bPlayStatePending;
  dwValue = m_dwPlayState;
  // Taking the state clears the flag, so a second call returns false, though dwValue is still
  // written.
  m_bPlayStatePending = false;
  return bPending;
}

bool TestPlayHooks::GetSkitWords(uint32_t (&adwWords)[3]) {
  for (int i = 0; i < 3; ++i) adwWords[i] = m_adwSkit[i];
  return m_bSkit;
}

void TestPlayHooks::SetRefreshAsked(uint64_t qwId, uint32_t dwNow) {
  for (t_RefreshCandidate& actor : m_Around)
    if (actor.m_qwId == qwId) actor.m_dwLastAsked = dwNow;
}

// True just once, and not before there is an own character; asking too early does not use it up.
bool TestPlayHooks::TakeFirstData() {
  if (!m_bHasOwn || m_bFirstDataTaken) return false;
  m_bFirstDataTaken = true;
  return true;
}

bool TestPlayHooks::ClearFloorMarkers(uint32_t dwFloorId) {
  Call("ClearMarkers " + std::to_string(dwFloorId));
  return m_bFloorKnown;
}

void TestPlayHooks::AddFloorMarker(uint32_t dwFloorId, uint64_t qwId, int16_t x, int16_t y, int8_t a,
                                   int8_t b) {
  Call("Marker " + std::to_string(dwFloorId) + " " + std::to_string(qwId) + " " + std::to_string(x) + " " +
       std::to_string(y) + " " + std::to_string(a) + " " + std::to_string(b));
}

// Only the size of the run data is noted, not its content.
void TestPlayHooks::ApplyNodeRuns(uint32_t dwFloorId, uint32_t dwAttr, const uint8_t*, size_t uBytes) {
  Call("NodeRuns " + std::to_string(dwFloorId) + " " + std::to_string(dwAttr) + " " + std::to_string(uBytes));
}

void TestPlayHooks::PlayMovie(uint32_t dwId, const std::string& name) {
  Call("Movie " + std::to_string(dwId) + " " + name);
}

void TestPlayHooks::SetFollowState(int8_t cMode, uint32_t dwA, uint32_t dwB) {
  Call("Follow " + std::to_string(cMode) + " " + std::to_string(dwA) + " " + std::to_string(dwB));
}

CBtlActorCl* TestPlayHooks::CreateBattleMember(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId,
                                               const std::u16string& name, const uint8_t*, bool bOwn) {
  Call("Member " + std::to_string(dwFloorId) + " " + std::to_string(qwBattleId) + " " + std::to_string(qwId) +
       " " + std::to_string(name.size()) + " " + std::to_string(bOwn));
  // The text carries just the name's length; the name itself is kept here for tests to compare.
  m_MemberNames.push_back(name);
  return reinterpret_cast<CBtlActorCl*>(static_cast<uintptr_t>(0x4000 + qwId * 16));
}

bool TestPlayHooks::StartSkit(const uint8_t*, size_t uSize) {
  Call("Skit " + std::to_string(uSize));
  return true;
}

void TestPlayHooks::FriendWindowEntry(bool bAdd, uint32_t dwValue, uint64_t qwId,
                                      const std::u16string& name) {
  Call(std::string(bAdd ? "WindowAdd " : "WindowUpdate ") + std::to_string(dwValue) + " " +
       std::to_string(qwId) + " " + std::to_string(name.size()));
}

void TestPlayHooks::FriendListEntry(int nOperation, uint64_t qwId, const std::u16string& name) {
  Call("List " + std::to_string(nOperation) + " " + std::to_string(qwId) + " " + std::to_string(name.size()));
}

bool TestPlayHooks::QueueHelpRequest(uint32_t dwA, uint32_t dwB, uint32_t dwC) {
  Call("Help " + std::to_string(dwA) + " " + std::to_string(dwB) + " " + std::to_string(dwC));
  return true;
}

void TestPlayHooks::ShowWindowById(uint32_t dwId, bool bOpen) {
  Call("Window " + std::to_string(dwId) + " " + std::to_string(bOpen));
}

void TestPlayHooks::ShowCarryRequestBox(bool bShow, const std::u16string& asker) {
  Call("CarryBox " + std::to_string(bShow) + " " + qvk::NToUtf8String(asker.c_str()));
}

void TestPlayHooks::ShowTitleGiftBox(int nShow, const std::u16string& giver, const std::u16string& title) {
  Call("GiftBox " + std::to_string(nShow) + " " + qvk::NToUtf8String(giver.c_str()) + " " +
       qvk::NToUtf8String(title.c_str()));
}

void NetContextFixture::SetUp() {
  std::string error;
  // The servers start first because the context needs their port before StartNet.
  ASSERT_TRUE(servers.Start(loopback::t_LoopbackSettings{}, error)) << error;
  gi.m_pVrpSys = new qvk::CNVrpSys;
  gi.m_pVrpSys->ResetProcessId();
  auto* process = new CVrpProcessCl;
  ASSERT_NE(gi.m_pVrpSys->CreateProcess("main", process), 0u);
  process->m_pNetContext = new CNetContextCl;
  context = process->m_pNetContext;
  // GetNetContext finds the context through the global interface, so this has to precede the check
  // below.
  SetGameInterface(&gi);
  ASSERT_EQ(GetNetContext(), context);
  ASSERT_TRUE(context->Create());
  context->SetMasterPort(servers.MasterPort());
  ASSERT_TRUE(context->StartNet());
  // The controller is reached only after StartNet has succeeded, and the text protection must be
  // in place before a login.
  context->m_pNetCtl->SetProtectTextFunc(ProtectText);
  context->m_pPlayHooks = &hooks;
  hooks.m_Own.m_qwId = 0x1000000001ull;
  hooks.m_Own.m_dwFloorId = 7;
}

void NetContextFixture::TearDown() {
  if (context != nullptr) {
    // The hooks are detached first, so that Term cannot call into them.
    context->m_pPlayHooks = nullptr;
    context->Term();
  }
  // The global pointer is cleared before the release, so nothing can reach the interface while it
  // is taken down.
  SetGameInterface(nullptr);
  gi.Release();
}

void NetContextFixture::Frame() {
  servers.Pump();
  context->Update();
  // At most one error code is collected per frame, in the order they are taken.
  if (context->m_pNetCtl != nullptr)
    if (int e = context->m_pNetCtl->TakeErrorCode()) errors.push_back(e);
}

// The condition is tested after each frame, so at least one frame runs even if it already holds.
// The pause gives other threads time; 6000 frames sleep for at least 1.2 seconds before giving up.
bool NetContextFixture::Until(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    Frame();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

void NetContextFixture::Settle(int frames) {
  // A condition that never holds makes Until run the full number of frames.
  Until([] { return false; }, frames);
}

void NetContextFixture::Login(const char* pszAccount, const char* pszPassword) {
  qvk::CNNetCtlCL1& ctl = *context->m_pNetCtl;
  ctl.ConnectClToMs("127.0.0.1");
  ASSERT_TRUE(Until(
      [&] { return ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK && servers.m_Master.HasClient(); }));
  ctl.LoginClToMs(pszAccount, pszPassword);
  // Waits only for the login to finish, whether accepted or refused; the caller checks the
  // outcome, as EnterRoom does.
  ASSERT_TRUE(Until([&] { return ctl.GetLoginStatus() != qvk::NETFRMCL1_LOGIN_STS_EXEC; }));
}

void NetContextFixture::EnterRoom() {
  Login();
  qvk::CNNetCtlCL1& ctl = *context->m_pNetCtl;
  ASSERT_EQ(1, ctl.GetLoginStatus());
  ASSERT_EQ(1, ctl.StartLobbyRoom(3));
  // Status 1 is treated as still starting; the wait ends on any other value, and only 2 passes the
  // check that follows.
  ASSERT_TRUE(Until([&] { return ctl.GetStartStatusClToGs() != 1; }, 6000));
  ASSERT_EQ(2, ctl.GetStartStatusClToGs());
  ASSERT_EQ(qvk::NETFRMCL1_CLTOGS_STS_OK, ctl.GetStatusClToGs());
}

// For a call that blocks until the servers answer: a second thread pumps them meanwhile. The call
// must not run Frame or pump the servers itself, or two threads would drive them at once. The
// client context is not updated here.
bool NetContextFixture::WhileServersRun(const std::function<bool()>& call) {
  std::atomic<bool> bDone{false};
  std::thread pump([&] {
    while (!bDone) {
      servers.Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  const bool bResult = call();
  bDone = true;
  // Joining before the return ensures that the servers are again driven by the test's thread
  // alone.
  pump.join();
  return bResult;
}

// Copies the bytes of the matching messages in log order; the result is empty when none of that
// type arrived.
std::vector<std::vector<uint8_t>> NetContextFixture::GameMessages(uint16_t ushType) const {
  std::vector<std::vector<uint8_t>> found;
  for (const loopback::t_ClientMessage& m : servers.m_Game.m_Log)
    if (m.m_ushType == ushType) found.push_back(m.m_Bytes);
  return found;
}

}  // namespace zorvtest
