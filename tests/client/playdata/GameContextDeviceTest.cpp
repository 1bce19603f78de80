// The game context with a graphics device: play takes the back buffer's
// size before it builds the play screen, and the cache purge of the field's
// start-up chooses between a hard purge (textures unused for a minute) and
// a light one (fifteen minutes) by texture memory, the minimum cache option
// and physical memory.
#include "BnkdWriter.h"
#include "CFieldBankList.h"
#include "CGameContextCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CMyCharaDataCl.h"
#include "CVrpProcessCl.h"
#include "GameOptions.h"
#include "GraphicsFixture.h"
#include "PlayContextFixture.h"
#include "ScratchFolder.h"
#include "Ui/CGWUISystem.h"

#include <Gam_CNGameProperty.h>
#include <Gam_CNVrpSys.h>
#include <layer/memory_status.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kUsedAt = 10;  // the bank tick of the image's last use
constexpr int32_t kMinimumCacheMode = 17;

class GameContextDeviceTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    gi.m_pGraphics = &graphics_;
    gi.m_pGameOption = new qvk::CNGameProperty;
    RegisterGameOptions(*gi.m_pGameOption);
    gi.m_pVrpSys = new qvk::CNVrpSys;
    gi.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    ASSERT_NE(gi.m_pVrpSys->CreateProcess("main", process), 0u);
    zorvtest::StartPlayContext(gi, *process, folder, pkdMap, {}, context);
    ASSERT_NE(context, nullptr);
  }
  void TearDown() override {
    for (CImageBankHandle* bank : {mapped, listed})
      if (bank != nullptr) bank->Release();
    layer::SetTestAvailablePhysicalMemory(std::nullopt);
    // The field banks and the bank map go while the device lives; the
    // device is the fixture's.
    context->ResetPlay();
    delete gi.m_pImageBankMap;
    gi.m_pImageBankMap = nullptr;
    gi.m_pGraphics = nullptr;
    SetGameInterface(nullptr);
    zorvtest::StopPlayContext(gi);
    gi.Release();
    GraphicsFixture::TearDown();
  }
  // One bank in the image-bank map and one only in the own field's bank
  // list, each with its first image made.
  void OpenBanks() {
    for (const char* name : {"data/a.bnd", "data/b.bnd"})
      folder.Write(name, zorvtest::BuildBnkd({zorvtest::BnkdSolid("Red", 2, 2, kRed)}));
    gi.m_pImageBankMap = new CImageBankMap;
    gi.m_pImageBankMap->Init(gi.m_pFileSys, &graphics_);
    gi.m_pImageBankMap->Open(&mapped, "a.bnd", false, false, true, true);
    ASSERT_NE(mapped, nullptr);
    listed = new CImageBankHandle(nullptr);
    listed->AddRef();
    ASSERT_TRUE(listed->Load(&graphics_, gi.m_pFileSys, "b.bnd", false, false, true));
    context->m_pMyCharaData->m_pFieldBanks->Touch(listed);
  }
  // Both images used at tick kUsedAt, their banks' clocks nAge later.
  void UseImages(uint32_t nAge) {
    for (CImageBankHandle* bank : {mapped, listed}) {
      bank->m_dwUseTick = kUsedAt;
      ASSERT_NE(bank->GetTexture(0, 0, true), nullptr);
      bank->m_dwUseTick = kUsedAt + nAge;
    }
  }
  static bool IsKept(CImageBankHandle* bank) { return bank->GetImageState(0) != 0; }

  ScratchFolder folder;
  qvk::CNPkdFileMap pkdMap;
  CGameInterfaceCl gi;
  CGameContextCl* context = nullptr;
  CImageBankHandle* mapped = nullptr;
  CImageBankHandle* listed = nullptr;
};

TEST_F(GameContextDeviceTest, PlayTakesTheBackBuffersSizeBeforeItBuildsThePlayScreen) {
  CGWUISystem& ui = *context->m_pUISystem;
  EXPECT_EQ(ui.GetMetric(GWM_SCREEN_W), 800);
  context->ResetPlay();
  ui.SetMetric(GWM_SCREEN_W, 640);
  ui.SetMetric(GWM_SCREEN_H, 480);
  ASSERT_TRUE(context->InitPlay());
  EXPECT_EQ(ui.GetMetric(GWM_SCREEN_W), 800);
  EXPECT_EQ(ui.GetMetric(GWM_SCREEN_H), 600);
}

// Hard: textures unused for more than 60 x 60 frames go; light: more than
// 60 x 900. Texture memory counts in whole MB against 16 (strict) or 32;
// physical memory in whole MB against 32.
TEST_F(GameContextDeviceTest, ThePurgeIsHardWhenTextureOrPhysicalMemoryIsShortOrTheMinimumCacheModeIsOn) {
  OpenBanks();
  constexpr uint32_t kMB = 1u << 20;
  const struct {
    const char* what;
    bool strict;
    uint32_t textureBytes;
    int32_t minimumCache;
    uint64_t physicalBytes;
    uint32_t age;
    bool kept;
  } cases[] = {
      {"plenty, a minute and a frame", false, 256 * kMB, 0, 1024 * kMB, 3601, true},
      {"plenty, fifteen minutes", true, 256 * kMB, 0, 1024 * kMB, 54000, true},
      {"plenty, fifteen minutes and a frame", false, 256 * kMB, 0, 1024 * kMB, 54001, false},
      {"strict, under 16 MB of textures", true, 16 * kMB - 1, 0, 1024 * kMB, 3601, false},
      {"strict, 16 MB of textures", true, 16 * kMB, 0, 1024 * kMB, 3601, true},
      {"hard, exactly a minute", true, 16 * kMB - 1, 0, 1024 * kMB, 3600, true},
      {"under 32 MB of textures", false, 32 * kMB - 1, 0, 1024 * kMB, 3601, false},
      {"32 MB of textures", false, 32 * kMB, 0, 1024 * kMB, 3601, true},
      {"minimum cache mode", false, 256 * kMB, 1, 1024 * kMB, 3601, false},
      {"under 32 MB of physical memory", false, 256 * kMB, 0, 32 * kMB - 1, 3601, false},
      {"32 MB of physical memory", true, 256 * kMB, 0, 32 * kMB, 3601, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layer::d3d9control::SetAvailableTextureMem(c.textureBytes);
    gi.m_pGameOption->SetInt(kMinimumCacheMode, c.minimumCache);
    layer::SetTestAvailablePhysicalMemory(c.physicalBytes);
    UseImages(c.age);
    context->PurgeCaches(c.strict);
    EXPECT_EQ(IsKept(mapped), c.kept) << "the image-bank map";
    EXPECT_EQ(IsKept(listed), c.kept) << "the own field's banks";
  }
}

}  // namespace
