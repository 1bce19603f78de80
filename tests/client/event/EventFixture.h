// The client's events against the loopback game server: a game context in
// play (its event manager reads scripts below "data"), a known own player and
// own character, and the test clock. Scripts are assembled with the native
// functions' names.
#pragma once

#include <gtest/gtest.h>
#include <layer/clock.h>

#include <Net_LeBytes.h>

#include <string>
#include <vector>

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CVrpProcessCl.h"
#include "Event/CEventExFuncCl.h"
#include "Event/CEventManagerCl.h"
#include "Event/IEventSelectWindow.h"
#include "Event/RecvEventStart.h"
#include "Gam_CNPkdFileMap.h"
#include "Gam_CNVrpSys.h"
#include "NetContextFixture.h"
#include "PlayContextFixture.h"
#include "SampleEventScripts.h"
#include "YsbAssembler.h"
#include "net/WireBytes.h"

namespace eventtest {

constexpr uint64_t kOwnId = 0x1122334455667788ull;
constexpr uint32_t kOwnFloor = 0x0A0B0C0D;
constexpr uint32_t kClock = 5000000;

class EventFixture : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
    zorvtest::StartPlayContext(gi, *process, folder, pkdMap, {}, game);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->m_pEventManager, nullptr);
    context->m_pPlayHooks = &hooks;
    hooks.m_Own.m_qwId = kOwnId;
    hooks.m_Own.m_dwFloorId = kOwnFloor;
    own = new CActorCl;
    own->m_qwUid = kOwnId;
    own->m_dwFloorId = kOwnFloor;
    own->m_byOwn = 1;
    own->m_nMotion = 1;
    ASSERT_TRUE(game->m_pActorManager->Add(own));
    layer::UseTestClock(true);
    layer::SetTestClock(kClock);
  }
  void TearDown() override {
    layer::UseTestClock(false);
    zorvtest::StopPlayContext(gi);
    NetContextFixture::TearDown();
  }
  void WriteScript(const std::string& name, const std::string& listing) {
    folder.Write("data/" + name, zorvtest::AssembleYsb(listing, zorvtest::EventNativeNames()));
  }
  // Message 207 for the own character, from the server's sample NPC.
  static std::vector<uint8_t> StartMessage(const std::string& name, uint64_t qwActor = kOwnId) {
    nettest::WireBytes w;
    w.Head(0, 207, 116).At(12).U64(qwActor).Zeros(4).At(24).U64(0x7000).At(32).Text8(name).Zeros(64 - name.size()).At(96);
    for (uint32_t v : {11u, 22u, 33u, 44u, 55u}) w.U32(v);
    return w.bytes;
  }
  void Start(const std::string& name, uint64_t qwActor = kOwnId) {
    const auto message = StartMessage(name, qwActor);
    RecvEventStart(message.data(), message.size());
  }
  // The first context of the own character.
  CEventExFuncCl* Natives() {
    for (uint32_t id = 1; id < 100; ++id)
      if (CEventContext* c = game->m_pEventManager->FindContext(id))
        return static_cast<CEventExFuncCl*>(c->GetExFunc());
    return nullptr;
  }
  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    for (const auto& line : game->m_pUIManager->GetChatManager()->GetHistory()) lines.push_back(line.strText);
    return lines;
  }
  std::vector<std::vector<uint8_t>> Sent(uint16_t ushType) {
    Settle(8);
    return GameMessages(ushType);
  }

  qvk::CNPkdFileMap pkdMap;
  CGameContextCl* game = nullptr;
  CActorCl* own = nullptr;
};

// The selection window as a script sees it: the choices and the waiter.
class FakeSelectWindow : public IEventSelectWindow {
 public:
  FakeSelectWindow() { SetEventSelectWindow(this); }
  ~FakeSelectWindow() override { SetEventSelectWindow(nullptr); }
  void AddChoice(const std::u16string& text, int32_t nValue) override { choices.push_back({text, nValue}); }
  bool OpenFor(CEventExFuncCl* pWaiter) override {
    waiter = pWaiter;
    return true;
  }
  void Forget(CEventExFuncCl* pWaiter) override {
    if (waiter == pWaiter) waiter = nullptr;
  }
  std::vector<std::pair<std::u16string, int32_t>> choices;
  CEventExFuncCl* waiter = nullptr;
};

}  // namespace eventtest
