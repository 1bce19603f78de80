// Icon sets on a device: icons decoded into pages, the use stamp and
// eviction, device loss, groups, and the manager's registry.
#include "AssertRecorder.h"
#include "FramePicture.h"
#include "IconSetFixture.h"

#include <functional>
#include <memory>

#include <DX9_CNDxDeviceObjSetContainer.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNIconManager.h>

namespace {

using testsupport::ExpectAssert;
using zorvtest::IcndStore;

TEST_F(IconSet, EveryIconDecodesIntoItsSlot) {
  qvk::CNStdIcon set(&graphics_);
  ASSERT_EQ(set.Load("icon.icd", 256, 256, 2), 0);
  EXPECT_EQ(set.GetIconWidth(), 16);
  EXPECT_EQ(set.GetIconCount(), 13);
  // The first page already exists after Load, before an icon has been asked for.
  EXPECT_EQ(set.GetPageCount(), 1);
  for (int icon = 0; icon < 12; ++icon) EXPECT_EQ(Drawn(set, icon), Pattern(icon)) << "icon " << icon;
  // An icon without data and an index past the count still get a slot, whose texels read as 0.
  // That differs from a negative index, which is refused further down.
  const std::vector<uint16_t> clear(kSide * kSide, 0);
  EXPECT_EQ(Drawn(set, 12), clear);   // no data
  EXPECT_EQ(Drawn(set, 500), clear);  // beyond the count

  qvk::t_IconImageInfo info{};
  // Slots sit 16 + 1 texels apart, so icon 1 spans 17 to 33 in the first row. Decoding is not
  // forced here because the rectangle is known before the pixels are.
  ASSERT_TRUE(set.GetIcon(&info, 1, 0, false));
  EXPECT_EQ(info.m_nWidth, 16);
  EXPECT_FLOAT_EQ(info.m_fLeft, 17.0f);  // one pixel apart
  EXPECT_FLOAT_EQ(info.m_fRight, 33.0f);
  EXPECT_EQ(info.m_pTexture->GetFormat(), D3DFMT_A1R5G5B5);
  // The 99 is planted so that the checks below can tell a cleared structure from an untouched one:
  // a refused call resets the width and the texture pointer.
  info.m_nWidth = 99;
  EXPECT_FALSE(set.GetIcon(&info, -1, 0, true));
  EXPECT_EQ(info.m_nWidth, 0);
  EXPECT_EQ(info.m_pTexture, nullptr);
}

// GetIcon hands out the slot at once, and its last argument decides whether the pixels are written
// now or wait for FlushPendingIcons. The same info stays valid across the flush, so both
// comparisons read one rectangle.
TEST_F(IconSet, DecodingWaitsForTheFlushUnlessAskedNow) {
  qvk::CNStdIcon set(&graphics_);
  ASSERT_EQ(set.Load("icon.icd", 64, 64, 1), 0);
  qvk::t_IconImageInfo info{};
  ASSERT_TRUE(set.GetIcon(&info, 3, 0, false));
  EXPECT_NE(Texels(info), Pattern(3));
  set.FlushPendingIcons();
  EXPECT_EQ(Texels(info), Pattern(3));
}

// Three frames on a page with room for nine icons: 64 / 17 gives 3 slots a side. Update starts a
// frame, and a GetIcon call stamps its icon as used in that frame. A slot can be taken over once
// its stamp is older than the current frame, so what a frame touches decides what the next new
// icon replaces.
TEST_F(IconSet, UnusedIconsAreEvictedLowestFirstAndUsedOnesNever) {
  qvk::CNIconManager manager(&graphics_);
  auto* set = new qvk::CNStdIcon(&graphics_);
  ASSERT_EQ(manager.AddIconSet(1, qvk::TNref_ptr<qvk::CNIconSet>(set)), 1);
  ASSERT_EQ(set->Load("icon.icd", 64, 64, 1), 0);  // 3 x 3 slots, one page
  manager.Update();
  // Fills all nine slots within one frame, which leaves nothing to evict when icon 9 is asked for.
  for (int icon = 0; icon < 9; ++icon) EXPECT_EQ(Drawn(*set, icon), Pattern(icon));
  ExpectAssert("IconInfo.m_pInfo != 0");
  EXPECT_TRUE(Drawn(*set, 9).empty());  // every slot used this frame

  manager.Update();
  // A null info is allowed and serves to mark the icon as used. Icon 0 is left out, so its slot
  // alone carries an old stamp.
  for (int icon = 1; icon < 9; ++icon) ASSERT_TRUE(set->GetIcon(nullptr, icon, 0, false));
  EXPECT_EQ(Drawn(*set, 9), Pattern(9));  // took icon 0's slot
  // Icons 1 to 8 must have kept their pixels while icon 9 moved in; the page limit of 1 rules out
  // a second page.
  for (int icon = 1; icon < 10; ++icon) EXPECT_EQ(Drawn(*set, icon), Pattern(icon)) << "icon " << icon;
  EXPECT_EQ(set->GetPageCount(), 1);

  manager.Update();
  // Now icon 1 is the one skipped. Icon 0 lost its pixels in the frame before, so it has to be
  // decoded from the file again.
  for (int icon = 2; icon < 10; ++icon) ASSERT_TRUE(set->GetIcon(nullptr, icon, 0, false));
  EXPECT_EQ(Drawn(*set, 0), Pattern(0));  // icon 1 was the one left unused
  EXPECT_EQ(Drawn(*set, 2), Pattern(2));
}

TEST_F(IconSet, DeviceLossAndFlushDropThePagesAndIconsComeBack) {
  auto* manager = new qvk::CNIconManager(&graphics_);
  // The test holds a reference of its own, given back by the Release at the end, so the manager
  // can still be used after the device reset and for ReleaseAll.
  manager->AddRef();
  ASSERT_TRUE(manager->SetContainer(graphics_.m_pDeviceObjHighContainer));
  auto* set = new qvk::CNStdIcon(&graphics_);
  manager->AddIconSet(1, qvk::TNref_ptr<qvk::CNIconSet>(set));
  ASSERT_EQ(set->Load("icon.icd", 64, 64, 2), 0);
  EXPECT_EQ(Drawn(*set, 4), Pattern(4));

  ResetDevice();
  // The pages are gone after the reset, but the loaded file is not: the next Drawn makes a page
  // and decodes again without another Load.
  EXPECT_EQ(set->GetPageCount(), 0);
  EXPECT_EQ(Drawn(*set, 4), Pattern(4));
  EXPECT_EQ(Drawn(*set, 5), Pattern(5));

  manager->FlushAllCaches();
  EXPECT_EQ(set->GetPageCount(), 0);
  EXPECT_EQ(Drawn(*set, 5), Pattern(5));
  manager->ReleaseAll();
  manager->Release();
}

TEST_F(IconSet, PagesShrinkToTheDeviceAndTheLimitGrowsInProportion) {
  // The caps have to be lowered before Load, which settles the page size and the limit.
  graphics_.m_d3dCaps.MaxTextureWidth = 32;
  graphics_.m_d3dCaps.MaxTextureHeight = 64;
  qvk::CNStdIcon set(&graphics_);
  ASSERT_EQ(set.Load("icon.icd", 64, 64, 3), 0);
  EXPECT_EQ(set.GetPageWidth(), 32);
  EXPECT_EQ(set.GetPageHeight(), 64);
  // Three pages of 64 x 64 are 12288 texels; a 32 x 64 page holds 2048, so the same room takes 6
  // pages.
  EXPECT_EQ(set.GetPageLimit(), 6);
  EXPECT_EQ(set.GetPageTexture(0)->GetWidth(), 32u);
  // The limit is an upper bound, not a count: a single page exists so far, and indexes outside the
  // existing pages give null.
  EXPECT_EQ(set.GetPageTexture(1), nullptr);
  EXPECT_EQ(set.GetPageTexture(-1), nullptr);
}

TEST_F(IconSet, GroupsByNameAndIndex) {
  qvk::CNStdIcon set(&graphics_);
  EXPECT_EQ(set.GetGroupCount(), 0);
  // Lookups before a Load answer 0 instead of failing. A result of 0 is therefore ambiguous, since
  // "Weapon" really starts at icon 0.
  EXPECT_EQ(set.FindGroupFirstIcon("Potion"), 0u);
  ASSERT_EQ(set.Load("icon.icd", 64, 64, 1), 0);
  EXPECT_EQ(set.GetGroupCount(), 3);
  EXPECT_STREQ(set.GetGroupName(1), "Potion");
  EXPECT_STREQ(set.GetGroupName(2), "Sixteen_Letters_") << "a name that fills its field";
  EXPECT_EQ(set.GetGroupName(3), nullptr);
  // FindGroupFirstIcon ignores case, while FindGroupValue compares exactly, as the "POTION" and
  // "potion" lines show.
  EXPECT_EQ(set.FindGroupFirstIcon("SIXTEEN_LETTERS_"), 8u);
  EXPECT_EQ(set.FindGroupValue("Sixteen_Letters_"), 3u);
  // One character short of the stored name: a prefix must not match.
  EXPECT_EQ(set.FindGroupValue("Sixteen_Letters"), 0u);
  EXPECT_EQ(set.GetGroupFirstIcon(1), 5u);
  EXPECT_EQ(set.GetGroupFirstIcon(-1), 0u);
  EXPECT_EQ(set.FindGroupFirstIcon("POTION"), 5u);
  EXPECT_EQ(set.FindGroupValue("Potion"), 9u);
  EXPECT_EQ(set.FindGroupValue("potion"), 0u);
  EXPECT_EQ(set.FindGroupValue(""), 0u);
  EXPECT_EQ(set.FindGroupValue(nullptr), 0u);
}

TEST_F(IconSet, FilesThatCannotServeFailTheLoad) {
  qvk::CNStdIcon set(&graphics_);
  ExpectAssert("ZivA_CNStdIcon.cpp: 0");
  EXPECT_LT(set.Load("resource/icon_item.icd", 64, 64, 1), 0);

  std::string version2 = zorvtest::BuildIcnd(kSide, {}, {});
  version2[4] = 2;
  m_scratch.Write("v2.icd", version2);
  // Two reports are expected for one Load: the file check refuses the version, then the icon set
  // reports that its load failed.
  ExpectAssert("ZivA_Icd.cpp: 0");
  ExpectAssert("ZivA_CNStdIcon.cpp: 0");
  EXPECT_LT(set.Load("v2.icd", 64, 64, 1), 0);
  EXPECT_EQ(set.GetIconCount(), 0);
  ExpectAssert("IconInfo.m_pInfo != 0", 2);  // without a file, and for an icon larger than the page
  EXPECT_FALSE(set.GetIcon(nullptr, 0, 0, true));

  // An icon larger than the page leaves no slot to draw into.
  m_scratch.Write("big.icd", zorvtest::BuildIcnd(128, {}, {{IcndStore::NoData, {}}}));
  ASSERT_EQ(set.Load("big.icd", 64, 64, 1), 0);
  EXPECT_FALSE(set.GetIcon(nullptr, 0, 0, true));
}

// Icons drawn on the device: every texel its own colour, so that a quad
// one texel off shows.
class IconDrawing : public IconSet {
 protected:
  void SetUp() override {
    IconSet::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    m_scratch.Write(
        "draw.icd",
        zorvtest::BuildIcnd(kSide, {}, {{IcndStore::Plain, Gradient()}, {IcndStore::Lz2, Gradient()}}));
    ASSERT_EQ(m_set.Load("draw.icd", 64, 64, 1), 0);
  }
  void TearDown() override {
    // The set lives in a unique_ptr so that it can be destroyed here; as a plain member it would
    // last until the fixture's destructor, after the base TearDown. m_set dangles from this line
    // on.
    m_setHolder.reset();  // its pages go before the graphics object
    qvk::NDxDrawTerm();
    IconSet::TearDown();
  }
  static std::vector<uint16_t> Gradient() {
    std::vector<uint16_t> pixels;
    for (uint32_t y = 0; y < kSide; ++y)
      for (uint32_t x = 0; x < kSide; ++x)
        pixels.push_back(uint16_t(0x8000 | x * 2 << 10 | y * 2 << 5 | (x ^ y)));
    // Red is 2x, green 2y and blue x ^ y, with the alpha bit set. For x = 3, y = 5 that is 6, 10
    // and 6, or 0x9946. Red and green stay at or below 30, so no field spills into the next.
    return pixels;
  }
  // An A1R5G5B5 texel as 8-bit channels (each 5-bit value's top bits
  // repeated below it), each multiplied by the colour's 0 or 255.
  static uint32_t Shown(uint16_t texel, uint32_t color) {
    uint32_t argb = 0xFF000000;
    for (int shift : {0, 5, 10}) {
      const uint32_t five = texel >> shift & 31;
      // For example 30 becomes 240 | 7 = 247, and 31 becomes 255.
      const uint32_t eight = five << 3 | five >> 2;
      // Shifts 0, 5 and 10 (blue, green, red) map to bits 0, 8 and 16 of the result. A channel
      // whose colour byte is not 255 stays 0, so colours with values in between cannot be
      // predicted here.
      const int channel = shift / 5 * 8;
      if ((color >> channel & 0xFF) == 0xFF) argb |= eight << channel;
    }
    return argb;
  }
  // The picture of the icon drawn at (x, y) stretched to w x h, point-sampled
  // at each pixel centre.
  static void PaintIcon(FramePicture& picture, int x, int y, int w, int h, uint32_t color, const RECT& clip) {
    const std::vector<uint16_t> texels = Gradient();
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const RECT px{x + i, y + j, x + i + 1, y + j + 1};
        if (px.left < clip.left || px.top < clip.top || px.left >= clip.right || px.top >= clip.bottom)
          continue;
        // The centre of a pixel picks the texel: at w = 8, pixel 3 gives 3.5 * 16 / 8 = 7. The
        // position is taken from the whole icon, so clipping does not shift the sampling.
        const auto u = size_t((i + 0.5) * kSide / w), v = size_t((j + 0.5) * kSide / h);
        picture.Paint(px, Shown(texels[v * kSide + u], color));
      }
    }
  }
  // Clears the target first, so pixels the draw leaves alone show kBackground. The draw's result
  // is checked against want inside the scene, and the frame is returned even when that check
  // fails.
  std::vector<uint32_t> DrawFrame(const std::function<HRESULT()>& draw, HRESULT want = 0) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    EXPECT_EQ(draw(), want);
    device_->EndScene();
    return Frame();
  }
  static constexpr uint32_t kBackground = 0xFF102030;
  static constexpr RECT kWhole{0, 0, 800, 600};
  std::unique_ptr<qvk::CNStdIcon> m_setHolder = std::make_unique<qvk::CNStdIcon>(&graphics_);
  // Declared after m_setHolder because members are initialised in order and this reference binds
  // to the object it holds.
  qvk::CNStdIcon& m_set = *m_setHolder;
};

TEST_F(IconDrawing, IconsLandAtTheirSizeOrStretchedOnTheirPixels) {
  const struct {
    int icon, w, h;  // w 0: DrawIcon
    uint32_t color;
  } cases[] = {{0, 0, 0, 0xFFFFFFFF},   {1, 0, 0, 0xFFFFFFFF},   {1, 32, 32, 0xFFFFFFFF},
               {0, 64, 64, 0xFF00FF00}, {0, 24, 40, 0xFFFF00FF}, {1, 8, 8, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "icon " << c.icon << " at " << c.w << "x" << c.h);
    const float pos[3] = {100, 50, 0.5f};
    const SIZE size{c.w, c.h};
    const std::vector<uint32_t> frame = DrawFrame([&] {
      return c.w ? m_set.DrawIconScaled(device_, pos, nullptr, c.icon, &size, c.color)
                 : m_set.DrawIcon(device_, pos, nullptr, c.icon, c.color);
    });
    FramePicture picture(kBackground);
    PaintIcon(picture, 100, 50, c.w ? c.w : int(kSide), c.h ? c.h : int(kSide), c.color, kWhole);
    picture.Expect(frame);
    // GetTexture adds a reference, hence the Release below. The icon's page is expected to stay
    // bound after the draw.
    IDirect3DBaseTexture9* bound = nullptr;
    device_->GetTexture(0, &bound);
    EXPECT_EQ(bound, m_set.GetPageTexture(0)->GetD3DTexture());
    if (bound) bound->Release();
  }
}

TEST_F(IconDrawing, TheClipRectangleCutsTheIconAndTheViewportComesBack) {
  const float pos[3] = {100, 50, 1.0f};
  const RECT clip{108, 54, 300, 300};
  const SIZE size{32, 32};
  const std::vector<uint32_t> frame =
      DrawFrame([&] { return m_set.DrawIconScaled(device_, pos, &clip, 0, &size, 0xFFFFFFFF); });
  FramePicture picture(kBackground);
  // The icon covers 100 to 132 by 50 to 82; the clip removes 8 columns and 4 rows. At double size
  // the first visible column shows texel 4, not texel 0: the icon is cut, not squeezed into the
  // clip.
  PaintIcon(picture, 100, 50, 32, 32, 0xFFFFFFFF, clip);
  picture.Expect(frame);
  D3DVIEWPORT9 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 0u);
  EXPECT_EQ(viewport.Width, 800u);
  EXPECT_EQ(viewport.Height, 600u);
}

TEST_F(IconDrawing, NothingIsDrawnOutsideTheDepthRangeOrForNoIcon) {
  const FramePicture empty(kBackground);
  const RECT clip{0, 0, 10, 10};
  for (float z : {0.0f, -0.5f, 1.5f}) {
    const float pos[3] = {100, 50, z};
    empty.Expect(DrawFrame([&] { return m_set.DrawIcon(device_, pos, &clip, 0, 0xFFFFFFFF); }));
  }
  const float pos[3] = {100, 50, 0.5f};
  // Having no icon to draw is not an error: DrawFrame expects 0 here, while a null device below
  // gives E_FAIL and a report.
  empty.Expect(DrawFrame([&] { return m_set.DrawIcon(device_, pos, nullptr, -1, 0xFFFFFFFF); }));
  ExpectAssert("pDevice != 0");
  EXPECT_EQ(m_set.DrawIcon(nullptr, pos, nullptr, 0, 0xFFFFFFFF), E_FAIL);
}

TEST(IconManager, IdsFollowTheRegistryRules) {
  qvk::CNIconManager manager(nullptr);
  auto make = [] { return qvk::TNref_ptr<qvk::CNIconSet>(new qvk::CNStdIcon(nullptr)); };
  ExpectAssert("nIconSetID != NICONSET_ID_NONE");
  EXPECT_EQ(manager.AddIconSet(0, make()), 0);
  ExpectAssert("この範囲のＩＤは予約済みです");
  EXPECT_EQ(manager.AddIconSet(65537, make()), 0);
  EXPECT_EQ(manager.AddIconSet(1, make()), 1);
  ExpectAssert("m_Map.count(nId) == 0");
  EXPECT_EQ(manager.AddIconSet(1, make()), 0);
  // 65536 asks the manager to choose the id, counting up from 65537. That is why a caller naming
  // 65537 itself was refused above; refused calls return 0.
  EXPECT_EQ(manager.AddIconSet(65536, make()), 65537);
  EXPECT_EQ(manager.AddIconSet(65536, make()), 65538);
  EXPECT_EQ(manager.GetIconSet(65537)->GetId(), 65537);
  EXPECT_EQ(manager.GetIconSet(2), nullptr);

  // The counter wraps past 0 to 1, so 0 does not become a frame number here.
  manager.SetFrameCounter(0xFFFFFFFF);
  manager.Update();
  EXPECT_EQ(manager.GetFrameCounter(), 1u);
}

}  // namespace
