// A right click on the own character in the running field asks the server
// to check it (198 with the own character as the checked one): the check's
// pick does not leave the own character out, only the cursor's does. The
// hero's pictures carry a hit box over the body, so that the own character's
// sprite is picked where it stands.
#include "../fieldplay/FieldHudFixture.h"

#include "AnmdWriter.h"
#include "CCharaDrawCl.h"
#include "CCharaSprAnim.h"
#include "CharaPictureFiles.h"
#include "HostClick.h"

#include <Gam_CNFileSys.h>
#include <Net_LeBytes.h>

#include <string>

namespace {

using P = zorvtest::CharaPictures;

class OwnCheckClick : public fieldtest::FieldHudFixture {
 protected:
  // Each direction's body with a hit box of kind 1 over the body and head.
  void WriteExtraFiles() override {
    zorvtest::WriteCharaPictures(*folder_, "data");
    const RECT& b = P::kBody;
    const auto centre = [](LONG a, LONG z) { return int16_t((a + z) / 2); };
    for (int d = 0; d < 8; ++d)
      folder_->Write(
          "data/chr/hero/d" + std::to_string(d) + ".amd",
          zorvtest::BuildAnmdImage(
              {{0,
                0,
                {zorvtest::AnmdImagePart(centre(b.left, b.right), centre(b.top, b.bottom), 0, 0,
                                         uint16_t(b.right - b.left), uint16_t(b.bottom - b.top), uint16_t(d)),
                 zorvtest::AnmdNestPart(centre(P::kHead.left, P::kHead.right), centre(P::kHead.top, P::kHead.bottom),
                                        4, 0, 0, 0, 0),
                 zorvtest::AnmdHitPart(1, int16_t(b.left), int16_t(P::kHead.top), int16_t(b.right - b.left),
                                       int16_t(b.bottom - P::kHead.top))}}},
              {{60, {{60, {{0, 0}}}}}}));
  }
  // The pictures load on the file system's worker: waited for between frames.
  bool UntilLoaded(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      PumpFrame();
      g_pGameInterface->m_pFileSys->WaitAll(true);
    }
    return done();
  }
  void ClickAt(POINT screen, int button) { zorvtest::HostClick(window_, screen, button, [this] { PumpFrame(); }); }
};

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
