// The client in the field of the sample town past the fade-ins, its own
// character standing at the view's centre (400, 300).
#pragma once

#include "../playin/PlayInFixture.h"

#include "CActorCl.h"

namespace fieldtest {

// The own character's feet on the screen.
constexpr LONG kFeetX = 400, kFeetY = 300;

class FieldHudFixture : public playintest::PlayInTest {
 protected:
  void EnterField() {
    StartLoggedIn();
    EnterPlayInAsOwn();
  }
  // Into the field from a logged-in client: the field's tasks running, the
  // own character found and past its fade-in.
  void EnterPlayInAsOwn() {
    EnterPlayIn();
    ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMainDraw::kTaskId); }));
    own = Context()->m_pActorManager->GetOwnActor();
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(Until([&] { return own->m_fFade == 1.0f; }));
  }
  CActorCl* own = nullptr;
};

}  // namespace fieldtest
