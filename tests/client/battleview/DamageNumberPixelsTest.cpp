// Damage numbers on the screen: each blow's digits take the palette its
// element names, and a loss's outline entry rims them in red, whatever
// colours the digit bank's own images carry.
#include <gtest/gtest.h>

#include "Battle/CBtlDamageFont.h"
#include "Battle/CBtlView.h"
#include "CGameInterfaceCl.h"
#include "PlayOverlayFiles.h"
#include "SampleBattleScene.h"
#include "SprAnimFixture.h"

#include <cstdlib>
#include <memory>

namespace {

using namespace zorvtest;

// The sample palettes: element 3 takes damage_00_05 (a pale green); a loss's
// outline damage_01_00 (kDamageLossRim). The bank's images are white.
constexpr uint32_t kElement3 = 0xFF80FF80, kBankWhite = 0xFFFFFFFF;

class DamageNumberPixels : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    services.m_pFileSys = fileSys.get();
    services.m_pPkdFileMap = &pkdMap;
    services.m_pImageBankMap = &banks;
    SetGameInterface(&services);
    WriteSampleBattleScene(folder, "data");
    WritePlayOverlayFiles(folder, "data");
    view.fPixelsPerUnit = 1.0f;
  }
  void ReleaseUsers() override {
    font.reset();
    SetGameInterface(nullptr);
    // The services belong to the fixture, not to the interface.
    services.m_pFileSys = nullptr;
    services.m_pPkdFileMap = nullptr;
    services.m_pImageBankMap = nullptr;
  }
  // The font drawn until its files are in; the frame and its count of a colour.
  std::vector<uint32_t> Shown() {
    std::vector<uint32_t> frame;
    for (int i = 0; i < 4; ++i) frame = Drawn([&] { font->Draw(device_, view); });
    return frame;
  }
  // Pixels of the colour as a paletted texture of five bits a channel shows it.
  static int Count(const std::vector<uint32_t>& frame, uint32_t colour) {
    const auto near = [colour](uint32_t pixel) {
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 255) - int((colour >> shift) & 255)) > 8) return false;
      return true;
    };
    return static_cast<int>(std::count_if(frame.begin(), frame.end(), near));
  }

  CGameInterfaceCl services;
  std::unique_ptr<CBtlDamageFont> font = std::make_unique<CBtlDamageFont>();
  t_BtlViewParam view;
};

TEST_F(DamageNumberPixels, TheDigitsTakeTheirElementsPaletteAndALossIsRimmedInRed) {
  font->Init();
  ASSERT_TRUE(font->IsUsable());
  font->AddDamage(400.0f, 300.0f, u"8", false, true, false, false, -1, 3);
  ASSERT_EQ(font->GetPopups().size(), 2u);
  const std::vector<uint32_t> frame = Shown();
  // An 8 lights its 12 x 20 cell but for two holes 6 wide, 6 and 5 rows
  // high: 174 pixels. Its rim, grown by 2 all round, fills the 16 x 24 cell
  // but for what is left of the holes (2 x 2 and 2 x 1) and shows round it.
  EXPECT_EQ(Count(frame, kElement3), 12 * 20 - 6 * 11);
  EXPECT_EQ(Count(frame, kDamageLossRim), 16 * 24 - 6 - 174);
  EXPECT_EQ(Count(frame, kBankWhite), 0) << "the bank's own colours never show";
}

}  // namespace
