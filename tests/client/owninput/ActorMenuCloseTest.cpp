// The player menu of a character goes away with the character: when it
// leaves, hides, is removed or fades away for distance, the open popup menu
// closes and the UI manager forgets the menu's character; news about
// anyone else leaves the menu open.
#include <gtest/gtest.h>

#include "ActorCreate.h"
#include "ActorNetHandlers.h"
#include "ActorStateRecords.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "OwnInputFixture.h"
#include "Ui/CGWPopupMenu.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWUISystem.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

using owninput::OwnInputFixture;

constexpr uint64_t kMenuActor = 0x200, kBystander = 0x300;
constexpr POINT kCrowd{14, 20};

template <class T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A state record of kind 148-151: head, then the uid at 4.
std::vector<uint8_t> StateRecord(uint16_t kind, uint64_t uid) {
  std::vector<uint8_t> record(12, 0);
  Put<uint16_t>(record, 0, kind);
  Put<uint16_t>(record, 2, 3);
  Put<uint64_t>(record, 4, uid);
  return record;
}

// The appear message (59) in a leave (-97) or hide (-96) form: the form at
// 16, the uid at 20, the floor at 28.
std::vector<uint8_t> AppearForm(int16_t form, uint64_t uid) {
  std::vector<uint8_t> msg(32, 0);
  Put<uint16_t>(msg, 1, 59);
  Put<uint16_t>(msg, 3, 32);
  Put<int16_t>(msg, 16, form);
  Put<uint64_t>(msg, 20, uid);
  Put<uint32_t>(msg, 28, OwnInputFixture::kFloor);
  return msg;
}

class ActorMenuClose : public OwnInputFixture {
 protected:
  void SetUp() override {
    OwnInputFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(game->m_pUISystem, game->m_pAnimCursor));
    Reopen();
  }
  // Both characters afresh in a crowd and a menu about the first one open.
  void Reopen() {
    for (uint64_t uid : {kMenuActor, kBystander})
      if (Actor(uid) != nullptr) RemoveActorCl(uid, nullptr, 0);
    MakeActor(kMenuActor, 1, kCrowd, false, u"アリス");
    MakeActor(kBystander, 1, kCrowd, false, u"ボブ");
    ClickAt(ScreenOfCell(kCrowd), 1);
    ASSERT_TRUE(MenuShown());
    game->m_pUIManager->m_uMenuActorId = kMenuActor;
  }
  bool MenuShown() const {
    const CGWPopupMenu* popup = game->m_pUISystem->GetPopupMenu();
    return popup != nullptr && (popup->GetStyle() & GWS_VISIBLE) != 0;
  }
  CActorCl* Actor(uint64_t uid) const { return manager->Find(uid); }
};

struct MenuCase {
  const char* what;
  std::function<void(uint64_t uid)> happen;
};

TEST_F(ActorMenuClose, EveryWayACharacterGoesClosesItsMenuAndOnlyItsOwn) {
  const MenuCase cases[] = {
      {"removed", [](uint64_t uid) { RemoveActorCl(uid, nullptr, 0); }},
      {"hidden by record 150",
       [this](uint64_t uid) {
         const auto r = StateRecord(150, uid);
         OnActorStatusHide(own, r.data(), r.size());
       }},
      {"gone by record 151",
       [this](uint64_t uid) {
         const auto r = StateRecord(151, uid);
         OnActorStatusLeave(own, r.data(), r.size());
       }},
      {"leaving (59, -97)",
       [](uint64_t uid) {
         const auto m = AppearForm(-97, uid);
         RecvActorAppear(m.data(), m.size());
       }},
      {"hiding (59, -96)",
       [](uint64_t uid) {
         const auto m = AppearForm(-96, uid);
         RecvActorAppear(m.data(), m.size());
       }},
      {"silent and far away",
       [this](uint64_t uid) {
         CActorCl* actor = Actor(uid);
         actor->SetWorldPos({own->m_fWorldX + 1601.0f, own->m_fWorldY});
         actor->SetHeardTime(3, timeGetTime() - 10001);
         Frame();
       }},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen();
    c.happen(kBystander);
    EXPECT_TRUE(MenuShown()) << "somebody else's news leaves the menu";
    EXPECT_EQ(kMenuActor, game->m_pUIManager->m_uMenuActorId);
    c.happen(kMenuActor);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(0u, game->m_pUIManager->m_uMenuActorId);
  }
}

TEST_F(ActorMenuClose, NoMenuActorMeansNothingToClose) {
  game->m_pUIManager->m_uMenuActorId = 0;
  game->m_pUIManager->CloseActorMenu(0);
  EXPECT_TRUE(MenuShown()) << "id 0 names no menu";
}

}  // namespace
