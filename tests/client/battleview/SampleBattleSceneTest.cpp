// The sample world's battle scene as the client reads it: background 1 with
// its five strips and ground, and a battle font whose palettes, animations
// and digit bank all load, so numbers show.
#include <gtest/gtest.h>

#include <memory>

#include "Battle/CBtlDamageFont.h"
#include "BattleBg.h"
#include "BtlBgLayout.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "DataFolder.h"
#include "GraphicsFixture.h"
#include "PlayOverlayFiles.h"
#include "SampleBattleScene.h"

namespace {

using namespace zorvtest;

// Loads the sample battle files through the same global services the client uses, then checks the
// background layout and the damage font built from them. SetUp starts the graphics first because
// the image bank map is initialised with them, then publishes the services and writes the files
// the tests load. TearDown undoes this in reverse, with the graphics going last.
class SampleBattleSceneTest : public GraphicsFixture, protected DataFolder {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    map.Init(fileSys.get(), &graphics_);
    services.m_pFileSys = fileSys.get();
    services.m_pPkdFileMap = &pkdMap;
    services.m_pImageBankMap = &map;
    SetGameInterface(&services);
    SetBattleBgFolder("resource/");
    WriteSampleBattleScene(folder, "data");
    WritePlayOverlayFiles(folder, "data");
  }
  void TearDown() override {
    // The layout was loaded through the image bank map, so it goes while the map and the graphics
    // still stand.
    holder.reset();
    SetBattleBgFolder(nullptr);
    SetGameInterface(nullptr);
    // The interface merely borrows these three; the fixture owns them, so they are detached before
    // it goes.
    services.m_pFileSys = nullptr;
    services.m_pPkdFileMap = nullptr;
    services.m_pImageBankMap = nullptr;
    GraphicsFixture::TearDown();
  }

  CImageBankMap map;
  CGameInterfaceCl services;
  std::unique_ptr<t_BtlBgLayout> holder;
};

TEST_F(SampleBattleSceneTest, BackgroundOneHasItsLayers) {
  ASSERT_TRUE(LoadBattleBg(holder, 1, &map, false));
  ASSERT_EQ(holder->Layers.size(), 5u);
  const int32_t kinds[] = {2, 0, 1, 3, 4};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(holder->Layers[i].iKind, kinds[i]) << i;
  EXPECT_FLOAT_EQ(holder->fPlaneDepth, 300.0f) << "the ground's far edge";
}

TEST_F(SampleBattleSceneTest, TheBattleFontLoadsAndShowsNumbers) {
  CBtlDamageFont font;
  font.Init();
  ASSERT_TRUE(font.IsUsable());
  // No Update runs between the calls, so popups add up: two from this loss, then one from the miss
  // makes three.
  font.AddDamage(400.0f, -40.0f, u"128", false, true, false, false, -1, 3);
  ASSERT_EQ(font.GetPopups().size(), 2u) << "the outline, then the number";
  EXPECT_EQ(font.GetPopups().back().Digits.size(), 3u);
  EXPECT_EQ(font.GetPopups().front().nSpacing, 16);
  font.AddDamage(400.0f, -40.0f, u"0", false, false, true, false, 1, 0);
  EXPECT_EQ(font.GetPopups().size(), 3u) << "a miss carries no outline";
  EXPECT_EQ(font.GetPopups().back().nSpacing, 80);
}

}  // namespace
