// The making window's own looks, on a window made alone over the title-side
// fixture: the character sprite follows job and sex, the motions walk their
// cycle, the arrows turn the sprite, a right click on the face steps its
// size, and the birthplace pictures come from resource/ttlbp.bnd. A
// character slot walks its character and steps out when selected. On the
// software device the birthplace picture shows, and the making window and a
// slot draw their character in layers from the sample pictures: the body of
// its direction, the dress of slot 1 and the head of look A on top.
#include "../title/TitleScreenFixture.h"

#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CCharaFace.h"
#include "CCharaSelSlot.h"
#include "CGWndTtlCharaMakeWnd.h"
#include "CGWndTtlCharaOneWnd.h"
#include "CImageBankMap.h"
#include "CharaPictureFiles.h"
#include "FramePicture.h"
#include "GraphicsFixture.h"
#include "LoginDataFiles.h"
#include "t_CharaMakeParam.h"

#include <DX9_NDxDraw.h>
#include <Net_LeBytes.h>
#include <layer/clock.h>

#include <optional>

namespace {

using zorvtest::CharaPictures;

// The layered character of the sample pictures with its anchor at (x, y): the
// base animation of the direction draws the body, then its layer 0 (slot 1,
// the dress) and its layer 4 (slot 5, the head of look A) where it nests them.
void PaintChara(FramePicture& picture, LONG x, LONG y, int dir, int lookA, uint32_t dress) {
  const auto at = [&](const RECT& r) { return RECT{x + r.left, y + r.top, x + r.right, y + r.bottom}; };
  picture.Paint(at(CharaPictures::kBody), CharaPictures::kBodyColour[dir]);
  picture.Paint(at(CharaPictures::kDress), dress);
  picture.Paint(at(CharaPictures::kHead), CharaPictures::kHeadColour[lookA]);
}

using TitleScreenFixture = titletest::TitleScreenFixtureOn<GraphicsFixture>;

constexpr int kX = 114, kY = 17;  // the window's place in an 800 x 600 frame

class CharaMakeLooks : public TitleScreenFixture {
 protected:
  void SetUp() override {
    extraMessages = zorvtest::LoginMessages();
    TitleScreenFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    gi.m_pGraphics = &graphics_;
    ASSERT_TRUE(banks.Init(fileSys.get(), &graphics_));
    // What the start-up does: the resource sets of the data registered.
    ASSERT_TRUE(RegisterCharaResources(*gi.m_pStaticData->GetCharaResManager(), false));
    gi.m_pImageBankMap = &banks;
  }
  void TearDown() override {
    if (wnd->IsCreated()) wnd->DestroyWindow();
    wnd.reset();
    gi.m_pImageBankMap = nullptr;
    gi.m_pGraphics = nullptr;
    layer::UseTestClock(false);
    qvk::NDxDrawTerm();
    TitleScreenFixture::TearDown();
  }
  void WriteExtraFiles() override {
    if (writePictures) zorvtest::WriteLoginFiles(folder, "data");
    zorvtest::WriteCharaPictures(folder, "data");
  }
  void Make() {
    ASSERT_TRUE(wnd->Create(ui, nullptr, kX, kY, 572, 565, GWS_VISIBLE, 0, nullptr, nullptr,
                           CGWndTtlCharaMakeWnd::kCtrlId, 0, 0));
    wnd->Setup(&record, table);
  }
  void Press(uint32_t id) { wnd->OnCommand(GWBN_CLICKED, id, 0, 0, nullptr); }
  // One frame of the whole UI over a plain background.
  std::vector<uint32_t> DrawUi() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    ui->Draw(&graphics_, 0);
    device_->EndScene();
    return Frame();
  }
  // The character's images read and its motion stepped onto them.
  void Settle(CGWBase& window) {
    for (int i = 0; i < 2; ++i) {
      DrawUi();
      fileSys->WaitAll(true);
      window.OnUpdate();
    }
  }
  // A window's controls, which draw over its own picture.
  static void IgnoreControls(FramePicture& picture, CGWBase& window) {
    for (CGWBase* child : window.GetChildren()) {
      RECT r;
      child->GetWindowRect(&r);
      picture.Ignore(r);
    }
  }

  static constexpr uint32_t kBackground = 0xFF102030;

  bool writePictures = true;
  CImageBankMap banks;
  t_CharaMakeParam record;
  std::vector<CGWndTtlCharaMakeWnd::t_JobRecord> table;
  // Made again for each test; gone before the device, as its picture bank holds textures.
  std::optional<CGWndTtlCharaMakeWnd> wnd{std::in_place};
};

TEST_F(CharaMakeLooks, TheSpriteFollowsJobAndSexAndGoesWithoutAResource) {
  Make();
  ASSERT_NE(wnd->GetSprite(), nullptr);
  // The data registers one set of characters, set 1: job 1 of sex 1. Other
  // jobs and sex 2 name sets of their own, which the data lacks.
  EXPECT_EQ(1u, wnd->GetSprite()->GetSetId());
  EXPECT_NE(wnd->GetFace(), nullptr) << "the face follows the sprite";
  Press(133);  // next job
  EXPECT_EQ(2u, record.m_dwKind3);
  ASSERT_NE(wnd->GetSprite(), nullptr) << "job and sex still name a resource";
  EXPECT_EQ(0u, wnd->GetSprite()->GetSetId()) << "one the data does not hold: nothing bound";
  Press(CGWndTtlCharaMakeWnd::kJobPrev);
  EXPECT_EQ(1u, wnd->GetSprite()->GetSetId());
  Press(CGWndTtlCharaMakeWnd::kSex2Box);
  EXPECT_EQ(2u, record.m_dwKind2);
  EXPECT_EQ(0u, wnd->GetSprite()->GetSetId());
  record.m_dwKind3 = 9;  // a job no resource belongs to
  wnd->RebuildSprite();
  EXPECT_EQ(nullptr, wnd->GetSprite());
}

TEST_F(CharaMakeLooks, MotionsCycleEveryFiveSecondsAndTheArrowsTurnTheSprite) {
  Make();
  EXPECT_EQ(1, wnd->GetMotion());
  // The cycle's clock starts at 0: the first update moves on at once.
  wnd->OnUpdate();
  std::vector<int32_t> seen = {wnd->GetMotion()};
  for (int i = 0; i < 6; ++i) {
    layer::AdvanceTestClock(4999);
    wnd->OnUpdate();
    EXPECT_EQ(seen.back(), wnd->GetMotion()) << "not before five seconds";
    layer::AdvanceTestClock(2);
    wnd->OnUpdate();
    seen.push_back(wnd->GetMotion());
  }
  EXPECT_EQ((std::vector<int32_t>{2, 3, 2, 4, 5, 1, 2}), seen);

  const struct {
    uint32_t button;
    int dir;
  } turns[] = {{CGWndTtlCharaMakeWnd::kTurnRight, 7}, {CGWndTtlCharaMakeWnd::kTurnRight, 6},
               {CGWndTtlCharaMakeWnd::kTurnLeft, 7},  {CGWndTtlCharaMakeWnd::kTurnLeft, 0},
               {CGWndTtlCharaMakeWnd::kTurnLeft, 1}};
  for (const auto& t : turns) {
    Press(t.button);
    EXPECT_EQ(t.dir, wnd->GetDirection());
    EXPECT_EQ(t.dir, wnd->GetSprite()->GetDir());
  }
}

TEST_F(CharaMakeLooks, ARightClickOnTheFaceStepsItsSizeAndElsewhereNot) {
  Make();
  EXPECT_EQ(3, wnd->GetFaceSize());
  const struct {
    uint32_t buttons;
    int x, y;
    int size;
  } clicks[] = {{2, 174, 136, 0}, {2, 269, 231, 1}, {1, 200, 200, 1}, {2, 270, 200, 1},
                {2, 200, 232, 1}, {2, 173, 200, 1}, {2, 200, 200, 2},  {2, 200, 200, 3}, {2, 200, 200, 0}};
  for (const auto& c : clicks) {
    wnd->OnButtonDown(c.buttons, 0, c.x, c.y);
    EXPECT_EQ(c.size, wnd->GetFaceSize()) << c.buttons << " at " << c.x << "," << c.y;
  }
}

TEST_F(CharaMakeLooks, BirthplacesTwoToFourShowTheirPicturesFromTheBank) {
  record.m_dwLast = 1;
  Make();
  EXPECT_GE(record.m_dwLast, 2u);
  EXPECT_LE(record.m_dwLast, 4u);
  EXPECT_EQ(-1, wnd->GetPictureIndex(1));
  for (uint32_t place = 2; place <= 4; ++place) EXPECT_EQ(int32_t(place - 2), wnd->GetPictureIndex(place));
  // Next from 4 wraps to 2, previous from 2 to 4.
  record.m_dwLast = 4;
  Press(CGWndTtlCharaMakeWnd::kBirthNext);
  EXPECT_EQ(2u, record.m_dwLast);
  Press(CGWndTtlCharaMakeWnd::kBirthPrev);
  EXPECT_EQ(4u, record.m_dwLast);
}

TEST_F(CharaMakeLooks, TheBirthplacesPictureShowsBesideTheCharacter) {
  Make();
  Settle(*wnd);
  // The picture's top-left 220 x 420 at (300, 82) of the client area; the
  // window draws nothing else of its own but the character without a skin.
  const RECT at{kX + 300, kY + 82, kX + 520, kY + 502};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(record.m_dwLast);
    FramePicture expected(kBackground);
    expected.Paint(at, zorvtest::kBirthplaceColours[record.m_dwLast - 2]);
    PaintChara(expected, kX + 94, kY + 220, 0, 0, CharaPictures::kHeroDressColour);
    IgnoreControls(expected, *wnd);
    expected.Expect(DrawUi());
    Press(CGWndTtlCharaMakeWnd::kBirthNext);
  }
}

TEST_F(CharaMakeLooks, TheMakingWindowDrawsItsCharacterAsTurnedAndLooked) {
  Make();
  // Set 1's own dress (part 4132) in slot 1; each turn or look is drawn once its images are read.
  const struct {
    uint32_t press;  // 0: none
    int dir, lookA;
  } steps[] = {{0, 0, 0}, {CGWndTtlCharaMakeWnd::kTurnRight, 7, 0}, {CGWndTtlCharaMakeWnd::kTurnRight, 6, 0},
               {136, 6, 1},  {136, 6, 2}, {134, 6, 1}, {CGWndTtlCharaMakeWnd::kTurnLeft, 7, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "direction " << step.dir << ", look A " << step.lookA);
    if (step.press != 0) Press(step.press);
    Settle(*wnd);
    FramePicture expected(kBackground);
    expected.Paint({kX + 300, kY + 82, kX + 520, kY + 502}, zorvtest::kBirthplaceColours[record.m_dwLast - 2]);
    PaintChara(expected, kX + 94, kY + 220, step.dir, step.lookA, CharaPictures::kHeroDressColour);
    IgnoreControls(expected, *wnd);
    expected.Expect(DrawUi());
  }
}

class CharaMakeWithoutPictures : public CharaMakeLooks {
 protected:
  CharaMakeWithoutPictures() { writePictures = false; }
};

TEST_F(CharaMakeWithoutPictures, AMissingBankLeavesThePicturesOut) {
  Make();
  for (uint32_t place = 2; place <= 4; ++place) EXPECT_EQ(-1, wnd->GetPictureIndex(place));
}

// A listed character of the job and sex (record 32's field bytes).
CCharaSelSlot ListedChara(uint32_t job, uint32_t sex) {
  CCharaSelSlot slot;
  qvk::NPutLE32(&slot.m_Fields[0x30], 1);
  qvk::NPutLE32(&slot.m_Fields[0x34], sex);
  qvk::NPutLE32(&slot.m_Fields[0x44], job);
  return slot;
}

TEST_F(CharaMakeLooks, ASlotWalksItsCharacterAndTheSelectedOneStepsOut) {
  CGWndTtlCharaOneWnd one;
  ASSERT_TRUE(one.Create(ui, nullptr, 48, 16, 484, 186, GWS_VISIBLE, 0, nullptr, nullptr, 200, 0, 0));
  const CCharaSelSlot chara = ListedChara(1, 1);
  one.SetChara(&chara, u"");
  ASSERT_TRUE(one.HasChara());
  ASSERT_NE(one.GetSprite(), nullptr);
  EXPECT_EQ(1u, one.GetSprite()->GetSetId());
  EXPECT_EQ(CGWndTtlCharaOneWnd::kMotionNormal, one.GetSprite()->GetMotion());
  one.SetSelected(true);
  EXPECT_EQ(CGWndTtlCharaOneWnd::kMotionSelected, one.GetSprite()->GetMotion());
  one.SetSelected(false);
  EXPECT_EQ(CGWndTtlCharaOneWnd::kMotionNormal, one.GetSprite()->GetMotion());
  // Drawn at (80, 120) of the slot in the plain dress (part 200 in slot 1), facing down.
  Settle(one);
  FramePicture expected(kBackground);
  PaintChara(expected, 48 + 80, 16 + 120, 0, 0, CharaPictures::kPlainDressColour);
  IgnoreControls(expected, one);
  expected.Expect(DrawUi());
  // A job no resource belongs to shows the texts but counts as no character.
  const CCharaSelSlot stranger = ListedChara(9, 1);
  one.SetChara(&stranger, u"");
  EXPECT_FALSE(one.HasChara());
  one.SetSelected(true);
  EXPECT_EQ(CGWndTtlCharaOneWnd::kMotionNormal, one.GetSprite()->GetMotion()) << "no longer moved";
  one.DestroyWindow();
}

}  // namespace
