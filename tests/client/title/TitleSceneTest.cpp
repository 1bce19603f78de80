// The title scene: the built-in tables, parallax drawing against the camera,
// the overlay group and the loaded state of its objects.
#include "CTtlBgData.h"
#include "CTtlSprAnimObj.h"
#include "CTtlSpriteObj.h"
#include "TgaWriter.h"
#include "TitleFixture.h"
#include "AssertRecorder.h"

#include <gtest/gtest.h>

namespace titletest {
namespace {

// The drawing tests share one order: build the scene, StartAll, check IsLoaded, then draw.
// DrawScene returns the 800 x 600 frame row by row, so pixel (x, y) is at y * 800 + x. The tests
// then look for colours in it, which is why each loose image has a colour of its own.
class TitleSceneTest : public TitleFixture {
 protected:
  // A 4 x 4 loose image of one colour below data/resource/.
  void Loose(const std::string& name, uint32_t argb) {
    TgaImage image;
    image.width = image.height = 4;
    // 16 is 4 x 4; the pixel count has to follow the width and height set above.
    image.pixels.assign(16, argb);
    folder.Write("data/resource/" + name, WriteTga(image));
  }
  std::vector<uint32_t> DrawScene(CTtlBgData& scene, float x, float y, bool overlay) {
    const float camera[3] = {x, y, 1.0f};
    const RECT clip{0, 0, 800, 600};
    return Drawn([&] {
      scene.Update(0);
      scene.Draw(device_, camera, clip, 1.0f);
      // Drawn after the scene, so the overlay lies on top of the layers.
      if (overlay) scene.DrawOverlay("title", device_, camera, clip, 1.0f);
    });
  }
};

// Checks only what the tables build; nothing is started or drawn, so no image has to be loaded.
TEST_F(TitleSceneTest, TheBuiltInSceneHasTheTablesLayersAndObjects) {
  CTtlBgData scene;
  scene.SetFolder("resource");
  ASSERT_TRUE(scene.BuildBuiltIn());
  EXPECT_TRUE(scene.IsMarkedLoaded());
  struct Layer {
    const char* name;
    float scaleY;
    size_t sprites, anims;
  };
  // The order counts as well as the contents: layers are compared by index here, and the lookups
  // below take LAYER1 as index 2 and TAKI as index 1.
  const Layer expected[] = {{"LAYER0", 0.9f, 12, 0}, {"TAKI", 0.9f, 0, 2}, {"LAYER1", 1.2f, 18, 2}, {"INCIDENCE", 0.0f, 0, 1}};
  ASSERT_EQ(scene.GetLayers().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const CTtlLayer& layer = *scene.GetLayers()[i];
    EXPECT_EQ(layer.m_strName, expected[i].name);
    EXPECT_FLOAT_EQ(layer.GetScale()[0], 1.0f);
    EXPECT_FLOAT_EQ(layer.GetScale()[1], expected[i].scaleY);
    size_t sprites = 0, anims = 0;
    // The conditional picks one of the two counters and the increment goes to it. Whatever is not
    // a sprite counts as an animation.
    for (const auto& child : layer.GetChildren()) (child->GetType() == CTtlObj::kTypeSprite ? sprites : anims)++;
    EXPECT_EQ(sprites, expected[i].sprites) << expected[i].name;
    EXPECT_EQ(anims, expected[i].anims) << expected[i].name;
  }
  // Sprites name their image inside the bank, whose path is made full.
  const auto* tile = dynamic_cast<const CTtlSpriteObj*>(scene.GetLayers()[2]->GetChildren()[1].get());
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetImage(), "bg_2_0_6.tga");
  EXPECT_EQ(tile->GetBank(), Full("resource/ttlbg.bnd"));
  EXPECT_EQ(tile->GetSrcRect().right, 256);
  EXPECT_EQ(tile->GetSrcRect().bottom, 128);
  // 26 is the value the CSV reader gives for A4R4G4B4.
  EXPECT_EQ(tile->GetFormat(), 26u);
  // The left edge of column 6 is 6 * 512 = 3072. With the height of 128, this row 0 tile ends at
  // 504 + 128 = 632, just where row 1 starts: the drawing test below sees row 1 at -88 after a
  // shift of -720.
  EXPECT_FLOAT_EQ(tile->GetPos()[0], 3072.0f);
  EXPECT_FLOAT_EQ(tile->GetPos()[1], 504.0f);
  const auto* anim = dynamic_cast<const CTtlSprAnimObj*>(scene.GetLayers()[1]->GetChildren()[0].get());
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetPackage(), Full("resource/ttlamd.pkd"));
  EXPECT_EQ(anim->GetAnimation(), "taki.amd");
  EXPECT_EQ(anim->GetBank(), Full("resource/taki.bnd"));
  ASSERT_EQ(scene.GetOverlays().size(), 1u);
  EXPECT_EQ(scene.GetOverlays()[0]->m_strName, "TITLE");
  EXPECT_EQ(scene.GetOverlays()[0]->GetChildren().size(), 2u);
  // Clear drops the layers and the loaded mark together, so an emptied scene does not pass for a
  // loaded one.
  scene.Clear();
  EXPECT_FALSE(scene.IsMarkedLoaded());
  EXPECT_TRUE(scene.GetLayers().empty());
}

TEST_F(TitleSceneTest, LayersDrawTheirObjectsAtPositionPlusScaledCamera) {
  Loose("far.tga", kAnimRed);
  Loose("near.tga", kAnimGreen);
  Loose("fixed.tga", kAnimBlue);
  Loose("logo.tga", 0xFFFFFF00);
  folder.Write("data/title/ttlbgdata.csv",
               BuildSceneCsv({{.objType = "LAYER", .name = "FAR", .ofsX = "10", .scaleY = "0.5"},
                              {.objType = "SPRITE", .ofsX = "100", .ofsY = "100", .image = "far.tga", .srcW = "4", .srcH = "4"},
                              {.objType = "LAYER", .name = "NEAR", .scaleY = "2.0"},
                              {.objType = "SPRITE", .ofsX = "300", .ofsY = "300", .image = "near.tga", .srcW = "4", .srcH = "4"},
                              {.objType = "LAYER", .name = "FIXED", .scaleY = "0"},
                              {.objType = "SPRITE", .ofsX = "500", .ofsY = "50", .image = "fixed.tga", .srcW = "4", .srcH = "4"}}));
  folder.Write("data/title/ttlimgdata.csv",
               BuildSceneCsv({{.objType = "LAYER", .name = "TITLE"},
                              {.objType = "SPRITE", .ofsX = "600", .ofsY = "400", .image = "logo.tga", .srcW = "4", .srcH = "4"}}));
  CTtlBgData scene;
  scene.SetFolder("resource");
  ASSERT_TRUE(scene.LoadCsv());
  // The objects have to be started before the scene can report itself loaded; a sprite that was
  // not started answers false.
  scene.StartAll(0, 1);
  ASSERT_TRUE(scene.IsLoaded());
  // Camera (-50, -40): x moves with the camera on every layer (the CSV scales
  // only y), y by the layer's factor.
  const auto frame = DrawScene(scene, -50.0f, -40.0f, false);
  // x is layer 10 + sprite 100 + camera -50 = 60; y is 100 + 0.5 * -40 = 80. The right and bottom
  // edges lie 4 further on.
  EXPECT_EQ(Str(Box(frame, kAnimRed)), "60,80,64,84");
  // The factor 2.0 doubles the vertical shift: 300 + 2.0 * -40 = 220.
  EXPECT_EQ(Str(Box(frame, kAnimGreen)), "250,220,254,224");
  // With factor 0 the height stays at 50 whatever the camera's y, while x still moves from 500 to
  // 450.
  EXPECT_EQ(Str(Box(frame, kAnimBlue)), "450,50,454,54");
  // The overlay is drawn only by name.
  EXPECT_EQ(Str(Box(frame, 0xFFFFFF00)), "0,0,0,0");
  const auto withOverlay = DrawScene(scene, 0.0f, 0.0f, true);
  EXPECT_EQ(Str(Box(withOverlay, 0xFFFFFF00)), "600,400,604,404");
}

TEST_F(TitleSceneTest, TheBuiltInSceneAtTheTitleStopShowsTheNearTilesShifted) {
  CTtlBgData scene;
  scene.SetFolder("resource");
  ASSERT_TRUE(scene.BuildBuiltIn());
  scene.StartAll(0, 1);
  ASSERT_TRUE(scene.IsLoaded());
  // Camera (-3200, -600): LAYER1 is shifted by (-3200, -720), so its tiles of
  // column 6 span x -128..384 and column 7 x 384..896; row 1 spans y -88..424
  // and row 2 y 424..680.
  const auto frame = DrawScene(scene, -3200.0f, -600.0f, false);
  struct Probe {
    int x, y;
    const char* tile;
  };
  // The probes sit in pairs on both sides of a seam: x 383 and 384 between columns 6 and 7, y 423
  // and 424 between rows 1 and 2. A shift wrong by one pixel changes the tile at one of them.
  const Probe probes[] = {{100, 300, "bg_2_1_6.tga"}, {383, 300, "bg_2_1_6.tga"}, {384, 300, "bg_2_1_7.tga"},
                          {700, 423, "bg_2_1_7.tga"}, {700, 424, "bg_2_2_7.tga"}, {10, 590, "bg_2_2_6.tga"}};
  for (const Probe& p : probes) EXPECT_EQ(NearestImage(frame[p.y * 800 + p.x]), p.tile) << p.x << "," << p.y;
}

TEST_F(TitleSceneTest, ASpriteCountsAsLoadedWhenItsImageCannotBeHad) {
  // Set up before any load, because the missing loose file raises an assert naming it, which would
  // otherwise count against the test.
  testsupport::ExpectAssert("absent.tga");
  struct Case {
    std::string bank, image;
  };
  // In order: an image that can be had, a name the bank lacks, a bank that does not exist, a loose
  // file that does not exist, and a sprite naming nothing. With an empty bank the image is a loose
  // file's full path.
  const Case cases[] = {{Full("resource/ttlbg.bnd"), "bg_1_0_0.tga"},
                        {Full("resource/ttlbg.bnd"), "not-in-bank.tga"},
                        {Full("resource/absent.bnd"), "bg_1_0_0.tga"},
                        {"", Full("resource/absent.tga")},
                        {"", ""}};
  for (const Case& c : cases) {
    CTtlSpriteObj sprite(&images, &banks);
    sprite.SetBank(c.bank);
    sprite.SetImage(c.image);
    // Holds even for the sprite that names nothing: before Start there is no loaded state to
    // report.
    EXPECT_FALSE(sprite.IsLoaded()) << "before its start";
    sprite.Start(0, 1);
    // Finishes the queued reads, so that the checks below do not depend on timing.
    fileSys->WaitAll(true);
    bool loaded = false;
    // Asks up to three times, since the first call after the read need not be the one that answers
    // true.
    for (int i = 0; i < 3 && !loaded; ++i) loaded = sprite.IsLoaded();
    // A failed image has to count as loaded: otherwise code waiting for the sprite would wait
    // forever over one missing file.
    EXPECT_TRUE(loaded) << c.bank << " " << c.image;
  }
}

}  // namespace
}  // namespace titletest
