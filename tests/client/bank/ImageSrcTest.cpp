/*
 * Registers rectangles of bank images as drawable sources and checks, from the pixels of a
 * rendered frame, where and how large they come out. A source is registered under an id with its
 * bank and image names, and the bank is read when the source is loaded or drawn. Because reads are
 * queued, Drawn runs each draw twice with a wait between, then RedBox measures the red area in the
 * frame. The sources must be cleared before the draw code and the device are shut down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BnkdWriter.h"
#include "CImageBankMap.h"
#include "CImageSrcRegistry.h"
#include "DataFolder.h"
#include "GraphicsFixture.h"

#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

namespace {

using namespace zorvtest;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000;

class ImageSrcTest : public GraphicsFixture, protected DataFolder {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    // With lighting on, the fixed pipeline would shade the colours, and RedBox counts exact red
    // only.
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    banks.Init(fileSys.get(), &graphics_);
    folder.Write("data/ui.bnd", BuildBnkd({BnkdSolid("Red", 4, 4, kRed), BnkdSolid("Big", 8, 8, kRed)}));
  }
  void TearDown() override {
    sources.Clear();
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }
  // The image name serves as the source's own name too, which is why FindId can look sources up by
  // it.
  bool Register(uint32_t id, const char* image, RECT rect, const POINT* offset = nullptr,
                uint32_t group = 1) {
    return sources.Register(group, id, image, &banks, "ui.bnd", image, &rect, offset);
  }
  // Draws with the bank's images read, on a black frame.
  template <class DrawCall>
  std::vector<uint32_t> Drawn(DrawCall draw) {
    // The result is left unchecked, as the texture may not be there yet. The clear below wipes
    // whatever this call drew.
    draw();  // the first fetch queues the image read
    fileSys->WaitAll(true);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    device_->BeginScene();
    EXPECT_EQ(draw(), S_OK);
    device_->EndScene();
    return Frame();
  }
  // The red pixels' bounding box {left, top, right, bottom} (exclusive).
  static RECT RedBox(const std::vector<uint32_t>& frame) {
    // Starts inside out, so the first red pixel sets all four sides. A frame without red returns
    // this box unchanged, which matches no expected one.
    RECT box{800, 600, 0, 0};
    for (LONG y = 0; y < 600; ++y)
      for (LONG x = 0; x < 800; ++x)
        if (frame[y * 800 + x] == kRed)
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                 std::max(box.bottom, y + 1)};
    return box;
  }

  CImageBankMap banks;
  // Declared after banks and so destroyed before it, since the sources are registered with a
  // pointer to that map.
  CImageSrcRegistry sources;
};

void ExpectBox(const RECT& got, const RECT& want) {
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

TEST_F(ImageSrcTest, RegistrationRefusesBadSourcesAndDuplicateIds) {
  EXPECT_TRUE(Register(1, "Red", {0, 0, 4, 4}));
  EXPECT_FALSE(Register(1, "Big", {0, 0, 8, 8})) << "the first source of an id stays";
  EXPECT_FALSE(Register(2, "Red", {2, 0, 2, 4})) << "left equal to right";
  EXPECT_FALSE(Register(3, "Red", {0, 4, 4, 4}));
  EXPECT_FALSE(Register(0, "Red", {0, 0, 4, 4}));
  EXPECT_FALSE(Register(4, "Red", {0, 0, 4, 4}, nullptr, 0)) << "group 0";
  RECT rect{0, 0, 4, 4};
  // Ids 5 to 7 are still unused and the rectangle is valid, so each refusal can come only from the
  // one missing argument.
  EXPECT_FALSE(sources.Register(1, 5, "x", nullptr, "ui.bnd", "Red", &rect, nullptr)) << "no bank map";
  EXPECT_FALSE(sources.Register(1, 6, "x", &banks, "", "Red", &rect, nullptr));
  EXPECT_FALSE(sources.Register(1, 7, "x", &banks, "ui.bnd", "", &rect, nullptr));
  EXPECT_TRUE(Register(8, "Big", {0, 0, 8, 8}));
  EXPECT_EQ(sources.FindId("Red"), 1);
  EXPECT_EQ(sources.FindId("Big"), 8);
  ASSERT_NE(sources.Find(8), nullptr);
  EXPECT_STREQ(sources.Find(8)->GetClassName(), "CBasicImageSrcObj");
  EXPECT_EQ(sources.Find(2), nullptr);
}

TEST_F(ImageSrcTest, AnImageMissingFromTheBankFailsForGood) {
  // Registration succeeds although ui.bnd has no such image: names are not checked against the
  // bank until the load.
  ASSERT_TRUE(Register(1, "Blue", {0, 0, 4, 4}));
  auto* source = static_cast<CBasicImageSrcObj*>(sources.Find(1));
  EXPECT_FALSE(source->Load());
  EXPECT_TRUE(source->IsFailed());
  folder.Write("data/ui.bnd", BuildBnkd({BnkdSolid("Blue", 4, 4, kRed)}));
  EXPECT_FALSE(source->Load()) << "never retried";
  EXPECT_EQ(source->GetTexture(), nullptr);
  const float pos[3] = {10, 10, 1};
  // A failed source and an unknown id both give 0, which is also the value of S_OK, so the result
  // alone does not show that something was drawn.
  EXPECT_EQ(sources.DrawAt(device_, 1, pos, 0), 0);
  EXPECT_EQ(sources.DrawAt(device_, 99, pos, 0), 0) << "unknown id";
}

// Anchors: the centre of a 4 x 4 source, its registered offset, top-left and
// centre with sprite flags in the mode's upper bits, bottom-right.
TEST_F(ImageSrcTest, DrawAtPlacesTheSourceByItsAnchor) {
  const POINT offset{1, 3};
  ASSERT_TRUE(Register(1, "Red", {0, 0, 4, 4}, &offset));
  const float pos[3] = {100, 50, 1.0f};
  ExpectBox(RedBox(Drawn([&] { return sources.DrawAt(device_, 1, pos, 5); })), {98, 48, 102, 52});
  // The registered offset is taken off the position: 100 - 1 = 99 and 50 - 3 = 47.
  ExpectBox(RedBox(Drawn([&] { return sources.DrawAt(device_, 1, pos, 0); })), {99, 47, 103, 51});
  // The low four bits choose the anchor, here 1 for top-left; the 0x10 above them does not move
  // the box.
  ExpectBox(RedBox(Drawn([&] { return sources.DrawAt(device_, 1, pos, 0x11); })), {100, 50, 104, 54});
  // 0x15: the centre, mirrored.
  ExpectBox(RedBox(Drawn([&] { return sources.DrawAt(device_, 1, pos, 0x15); })), {98, 48, 102, 52});
  ExpectBox(RedBox(Drawn([&] { return sources.DrawAt(device_, 1, pos, 4); })), {96, 46, 100, 50});
}

// A destination twice the texture's size draws at scale 2, also from a
// rectangle that covers only part of the image.
TEST_F(ImageSrcTest, DrawStretchesByTheTexturesWholeSize) {
  // The scale is the destination's size over the whole texture's, not over the rectangle's. Red
  // gets 16 / 4 = 4 and fills the destination; Big gets 16 / 8 = 2, so its 4 x 4 rectangle covers
  // only 8 x 8.
  ASSERT_TRUE(Register(1, "Red", {0, 0, 4, 4}));
  ASSERT_TRUE(Register(2, "Big", {0, 0, 4, 4}));
  const RECT dest{200, 100, 216, 116};
  ExpectBox(RedBox(Drawn([&] { return sources.Find(1)->Draw(device_, &dest, 0, 0xFFFFFFFF, 0, 1); })),
            {200, 100, 216, 116});
  ExpectBox(RedBox(Drawn([&] { return sources.Find(2)->Draw(device_, &dest, 0, 0xFFFFFFFF, 0, 1); })),
            {200, 100, 208, 108});
  const RECT empty{10, 10, 10, 20};
  EXPECT_EQ(sources.Find(1)->Draw(device_, &empty, 0, 0xFFFFFFFF, 0, 1), 0);
}

}  // namespace
