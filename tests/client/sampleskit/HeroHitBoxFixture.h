// The field with the sample hero's pictures, each direction's body carrying
// a hit box of kind 1 over the body and head, so that a figure is picked
// where it stands; clicks go through the host's mouse.
#pragma once

#include "../fieldplay/FieldHudFixture.h"

#include "AnmdWriter.h"
#include "CharaPictureFiles.h"
#include "HostClick.h"

#include <Gam_CNFileSys.h>

#include <functional>
#include <string>

namespace sampleskit {

class HeroHitBoxFixture : public fieldtest::FieldHudFixture {
 protected:
  using P = zorvtest::CharaPictures;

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

}  // namespace sampleskit
