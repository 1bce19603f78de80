// A right click on the own character in the running field asks the server
// to check it (198 with the own character as the checked one): the check's
// pick does not leave the own character out, only the cursor's does. The
// hero's pictures carry a hit box over the body, so that the own character's
// sprite is picked where it stands.
#include "HeroHitBoxFixture.h"

#include "CCharaDrawCl.h"
#include "CCharaSprAnim.h"

#include <Net_LeBytes.h>

namespace {

class OwnCheckClick : public sampleskit::HeroHitBoxFixture {};

TEST_F(OwnCheckClick, ARightClickOnTheOwnCharacterAsksToCheckIt) {
  EnterField();
  ASSERT_TRUE(UntilLoaded([&] {
    return own->GetLook() != nullptr && own->GetLook()->IsReady() && own->GetSprite() != nullptr;
  }));
  // Beside the character: nothing to check.
  ClickAt(POINT{fieldtest::kFeetX + 60, fieldtest::kFeetY - 20}, 1);
  EXPECT_TRUE(GameMessages(198).empty());
  ClickAt(POINT{fieldtest::kFeetX, fieldtest::kFeetY - 20}, 1);
  ASSERT_TRUE(Until([&] { return !GameMessages(198).empty(); }, 50)) << "the check request";
  const std::vector<uint8_t> check = GameMessages(198)[0].m_Bytes;
  ASSERT_EQ(check.size(), 48u);
  EXPECT_EQ(qvk::NGetLE64(&check[12]), own->m_qwUid) << "asked by the own character";
  EXPECT_EQ(qvk::NGetLE64(&check[24]), own->m_qwUid) << "about the own character";
  EXPECT_EQ(check[44], 1) << "the right button's check byte";
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
