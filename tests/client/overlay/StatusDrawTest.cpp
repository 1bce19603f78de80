// The status icons: the overhead block's columns, blink and marker, the
// statuses each buff shows with their captions, the animation groups taking
// turns, reflects dropped after 10 frames unseen, the panel grid, and the
// start-up's end when an animation is missing.
#include "CStatusDraw.h"

#include "AssertRecorder.h"
#include "CGWIconBtnCtrlSt.h"
#include "CGWScreen.h"
#include "CGWUISystem.h"
#include "FramePicture.h"
#include "OverlayFixture.h"
#include "PlayOverlayFiles.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace overlaytest;

constexpr uint32_t kWhite = 0xFFFFFFFF, kMarkerIcon = 0xFFE08000;
constexpr int kWhiteIcon = 30, kMarkerImage = 31;

uint32_t IconColor(int i) {
  return 0xFF000000u | uint32_t(40 + i * 8) << 16 | uint32_t(200 - i * 6) << 8 | 0x40u;
}

t_StatusBuff Buff(uint32_t id, uint32_t icon, std::initializer_list<uint32_t> statuses,
                  uint32_t msLeft = 600000) {
  t_StatusBuff buff;
  buff.dwId = id;
  buff.dwIcon = icon;
  buff.dwEndTime = timeGetTime() + msLeft;
  for (uint32_t s : statuses) buff.adwStatus[s / 32] |= 1u << (s % 32);
  return buff;
}

class StatusDraw : public OverlayFixture {
 protected:
  StatusDraw()
      : OverlayFixture(
            {{3088, u"攻撃力上昇"}, {3089, u"防御力上昇"}, {3092, u"毒"}, {3137, u""}, {3175, u"無敵"}}) {}
  void SetUp() override {
    OverlayFixture::SetUp();
    // Icons 0-24: 32 x 32 of their own colours; 30 white; the marker (icon 103) 64 x 64.
    std::vector<BnkdImage> images;
    std::map<int, std::pair<int, int>> icons;
    for (int i = 0; i < 25; ++i) {
      images.push_back(BnkdSolid("i" + std::to_string(i), 32, 32, IconColor(i)));
      icons[i] = {i, 32};
    }
    images.push_back(BnkdSolid("white", 32, 32, kWhite));
    images.push_back(BnkdSolid("marker", 64, 64, kMarkerIcon));
    icons[kWhiteIcon] = {25, 32};
    icons[int(BankIconSet::kOtherGroup) + 3] = {26, 64};
    folder.Write("data/icons.bnd", BuildBnkd(images));
    UseIcons("icons.bnd", icons);
    draw = std::make_unique<CStatusDraw>();
    ASSERT_TRUE(draw->IsReady());
  }
  void ReleaseUsers() override {
    draw.reset();
    ui.reset();
  }
  // A UI system with a desktop for the tooltip controls.
  void UseUiSystem() {
    ui = std::make_unique<CGWUISystem>(800, 600);
    auto* desktop = new CGWScreen;
    desktop->InitScreenWindow(ui.get(), 0, 0, 800, 600, GWS_INPUTPASS);
    ui->Init(nullptr, desktop);
    draw->SetUISystem(ui.get());
  }
  // Draws to make the reflects and queue the animations' loads, lets them
  // end and the animations see it (the frame's update), draws again to queue
  // the images' reads, then draws the frame.
  template <class DrawCall>
  std::vector<uint32_t> Loaded(DrawCall drawCall) {
    for (int pass = 0; pass < 2; ++pass) {
      device_->BeginScene();
      drawCall();
      device_->EndScene();
      fileSys->WaitAll(true);
      draw->Update();
    }
    return DrawnOnce(drawCall);
  }
  std::vector<uint32_t> Overhead(const CStatusBuffList& buffs, float x, float y) {
    const float at[3] = {x, y, 1.0f};
    return Loaded([&] { draw->DrawOverhead(device_, &buffs, at); });
  }

  std::unique_ptr<CGWUISystem> ui;
  std::unique_ptr<CStatusDraw> draw;
};

TEST_F(StatusDraw, OverheadIconsFillColumnsOf24FromTheTopThenGoLeft) {
  CStatusBuffList buffs;
  for (uint32_t i = 0; i < 25; ++i) buffs.push_back(Buff(100 + i, i, {}));
  const std::vector<uint32_t> frame = Overhead(buffs, 700, 0);
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Str(Box(frame, IconColor(i))), Str({700, 16 * i, 716, 16 * i + 16}));
  }
  EXPECT_EQ(Str(Box(frame, IconColor(24))), "684,0,700,16");
}

TEST_F(StatusDraw, OverheadWidthCountsColumnsOfHalfTheMarkersHeight) {
  auto width = [&](int n) {
    CStatusBuffList buffs;
    for (int i = 0; i < n; ++i) buffs.push_back(Buff(100 + i, 0, {}));
    buffs.push_back(Buff(99, 0, {27}));  // panel-only: not counted
    return draw->GetOverheadWidth(&buffs);
  };
  // The 64-pixel marker: 376 / 32 = 11 icons a column, 32 pixels wide.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 32}, {11, 32}, {12, 64}, {23, 96}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(width(n), expected) << n;
  EXPECT_EQ(draw->GetOverheadWidth(nullptr), 0);
  // A 32-pixel marker: 376 / 16 = 23 a column, so 24 buffs take two columns of 16.
  gi.m_pIconMan->ReleaseAll();
  UseIcons("icons.bnd", {{int(BankIconSet::kOtherGroup) + 3, {0, 32}}});
  EXPECT_EQ(width(23), 16);
  EXPECT_EQ(width(24), 32);
  // Without a marker icon the sizes are taken as 64.
  gi.m_pIconMan->ReleaseAll();
  EXPECT_EQ(width(12), 64);
}

TEST_F(StatusDraw, BlinkBandsDipToFifteen) {
  // {frames left, alpha}: 255 from 30 seconds on; bands of half period 30,
  // 12 and 6 frames below 30, 15 and 5 seconds; 6 frames after the end on, 255.
  const std::vector<std::pair<int32_t, uint32_t>> cases = {
      {2400, 255}, {1800, 255}, {1799, 255}, {1740, 255}, {1680, 15}, {1679, 23}, {1681, 23},
      {900, 255},  {899, 255},  {888, 255},  {870, 135},  {864, 15},  {300, 255}, {299, 55},
      {180, 15},   {174, 255},  {168, 15},   {-1, 55},    {-5, 215},  {-6, 255},  {-7, 255}};
  for (const auto& [left, alpha] : cases) EXPECT_EQ(CStatusDraw::BlinkAlpha(left), alpha) << left;
  // With 29 seconds left one dip in every 240 frames; with 3 seconds one in every 12.
  auto dips = [](int32_t from, int32_t frames) {
    int n = 0;
    for (int32_t r = from; r > from - frames; --r) n += CStatusDraw::BlinkAlpha(r) == 15;
    return n;
  };
  EXPECT_EQ(dips(1740, 240), 1);
  EXPECT_EQ(dips(1740, 480), 2);
  EXPECT_EQ(dips(180, 120), 10);
}

TEST_F(StatusDraw, IconsTakeTheBlinkAlpha) {
  CStatusBuffList buffs = {Buff(1, kWhiteIcon, {})};
  const float at[3] = {300, 300, 1.0f};
  Overhead(buffs, 300, 300);                  // the icon's texture is made
  buffs[0].dwEndTime = timeGetTime() + 3000;  // 180 frames: the bottom of a dip
  const std::vector<uint32_t> frame = DrawnOnce([&] { draw->DrawOverhead(device_, &buffs, at); });
  const uint32_t grey = frame[308 * 800 + 308] & 0xFFFFFF;
  EXPECT_NEAR(double(grey & 0xFF), 15.0, 1.0);
  EXPECT_EQ(grey >> 16, grey & 0xFF);
  layer::AdvanceTestClock(100);  // 174 frames left: no dip
  EXPECT_EQ(DrawnOnce([&] { draw->DrawOverhead(device_, &buffs, at); })[308 * 800 + 308] & 0xFFFFFF,
            0xFFFFFFu);
}

TEST_F(StatusDraw, BuffsOfGroupFiveLieOnTheMarkerIcon) {
  const std::vector<uint32_t> marked = Overhead({Buff(5000123, kWhiteIcon, {})}, 200, 100);
  EXPECT_EQ(Str(Box(marked, kMarkerIcon)), "200,100,232,132");
  EXPECT_EQ(Str(Box(marked, kWhite)), "200,100,216,116");
  const std::vector<uint32_t> plain = Overhead({Buff(4999999, kWhiteIcon, {})}, 200, 100);
  EXPECT_EQ(Str(Box(plain, kMarkerIcon)), "0,0,0,0");
}

TEST_F(StatusDraw, StatusesAndCaptionsOfABuff) {
  UseUiSystem();
  const CStatusBuffList buffs = {Buff(1, 0, {5, 88}), Buff(2, 1, {0, 1, 2, 50}), Buff(3, 2, {27, 89})};
  const std::vector<uint32_t> frame = Overhead(buffs, 600, 100);
  const auto& reflects = draw->GetReflects();
  ASSERT_EQ(reflects.size(), 3u);
  // 88 hides every other status: only its animation (38 alone) and its text.
  CStatusDraw::CReflects& only88 = *reflects.at(1).Get();
  ASSERT_EQ(only88.m_Groups.size(), 1u);
  EXPECT_EQ(only88.m_Groups[0].size(), 1u);
  ASSERT_NE(only88.m_pToolTip, nullptr);
  EXPECT_EQ(only88.m_pToolTip->Text(), u"無敵");
  EXPECT_EQ(Str(Box(frame, StatusAnimColor(38))), "588,104,596,112");
  EXPECT_EQ(Str(Box(frame, StatusAnimColor(20))), "0,0,0,0");
  // Texts joined by line feeds, empty ones left out; a group per status with a definition.
  CStatusDraw::CReflects& many = *reflects.at(2).Get();
  EXPECT_EQ(many.m_pToolTip->Text(), u"攻撃力上昇\n防御力上昇");
  EXPECT_EQ(many.m_Groups.size(), 3u);
  // Controls: 32 x 32 at the icon's left minus its drawn width, below the
  // block's top; the panel-only buff's control stays where it was made.
  RECT rc;
  only88.m_pToolTip->GetWindowRect(&rc);
  EXPECT_EQ(Str(rc), "584,100,616,132");
  many.m_pToolTip->GetWindowRect(&rc);
  EXPECT_EQ(Str(rc), "584,116,616,148");
  EXPECT_EQ(only88.m_pToolTip->GetStyle() & 0x7FFFFFFF, 0x48000022u);
  CStatusDraw::CReflects& panel = *reflects.at(3).Get();
  panel.m_pToolTip->GetWindowRect(&rc);
  EXPECT_EQ(Str(rc), "0,0,32,32");
  EXPECT_EQ(panel.m_pToolTip->GetStyle() & 0x7FFFFFFF, 0x48000002u);
}

TEST_F(StatusDraw, AnimationGroupsTakeTurnsOf90DrawsFromARandomStart) {
  srand(77);
  const uint32_t start = static_cast<uint32_t>(rand());
  srand(77);
  const CStatusBuffList buffs = {Buff(1, 0, {1, 3, 5})};  // 17, 44 and 20, each with 40
  const uint32_t bases[3] = {StatusAnimColor(17), StatusAnimColor(44), StatusAnimColor(20)};
  const float at[3] = {400, 300, 1.0f};
  uint32_t drawn = 0;
  // Every draw shows the group (phase / 90) mod 3 and advances the phase.
  auto shown = [&](bool look) {
    const std::vector<uint32_t> frame =
        look ? DrawnOnce([&] { draw->DrawOverhead(device_, &buffs, at); }) : std::vector<uint32_t>{};
    if (!look) {
      device_->BeginScene();
      draw->DrawOverhead(device_, &buffs, at);
      device_->EndScene();
    }
    ++drawn;
    int group = -1;
    for (int g = 0; g < 3 && look; ++g)
      if (Str(Box(frame, bases[g])) == "388,304,396,312") group = group == -1 ? g : 9;
    return group;
  };
  Loaded([&] { draw->DrawOverhead(device_, &buffs, at); });
  drawn = 3;
  // The images of the groups not drawn yet are made at once, so each turn shows.
  CImageBankHandle* effects = Bank("resource/battleeff.bnd");
  for (int image : {17, 44, 20, 40}) ASSERT_NE(effects->GetTexture(image, 0, true), nullptr);
  const uint32_t firstTurn = 90 - (start + drawn) % 90;
  for (uint32_t k = 0; k + 1 < firstTurn; ++k) shown(false);
  EXPECT_EQ(shown(true), int((start + drawn) / 90 % 3));
  const int next = int((start + drawn) / 90 % 3);
  EXPECT_NE(next, int((start + drawn - 1) / 90 % 3));
  EXPECT_EQ(shown(true), next);
  for (int k = 0; k < 88; ++k) shown(false);
  EXPECT_EQ(shown(true), next);
  EXPECT_EQ(shown(true), (next + 1) % 3);
}

TEST_F(StatusDraw, ReflectsUnseenFor10FramesAreDroppedAndMadeAnew) {
  srand(5);
  const uint32_t first = static_cast<uint32_t>(rand()), second = static_cast<uint32_t>(rand());
  srand(5);
  const CStatusBuffList buffs = {Buff(7, 0, {1})};
  draw->ResetFrame();
  draw->Refresh(&buffs);
  ASSERT_EQ(draw->GetReflects().at(7)->m_dwPhase, first);
  for (int i = 0; i < 9; ++i) {
    draw->StepFrame();
    draw->Update();
  }
  ASSERT_EQ(draw->GetReflects().size(), 1u);
  draw->StepFrame();
  draw->Update();
  EXPECT_TRUE(draw->GetReflects().empty());
  draw->Refresh(&buffs);
  EXPECT_EQ(draw->GetReflects().at(7)->m_dwPhase, second);
}

TEST_F(StatusDraw, FrameCounterWrapsToOne) {
  draw->ResetFrame();
  EXPECT_EQ(draw->GetFrame(), 1);
  for (int i = 0; i < 3; ++i) draw->StepFrame();
  EXPECT_EQ(draw->GetFrame(), 4);
}

TEST_F(StatusDraw, PanelOnlyStatusesFillRowsOfSeven) {
  CStatusBuffList buffs = {Buff(1, kWhiteIcon, {1})};
  for (uint32_t i = 0; i < 8; ++i) buffs.push_back(Buff(10 + i, 0, {27}));  // 05 alone
  int32_t count = 0;
  const float at[3] = {100, 200, 1.0f};
  const std::vector<uint32_t> frame = Loaded([&] { count = draw->DrawInPanel(device_, &buffs, at); });
  EXPECT_EQ(count, 8);
  FramePicture picture(kAnimBlack);
  for (LONG i = 0; i < 7; ++i) picture.Paint({100 + 16 * i, 200, 108 + 16 * i, 208}, StatusAnimColor(5));
  picture.Paint({100, 216, 108, 224}, StatusAnimColor(5));
  picture.Expect(frame);
  // The overhead block leaves them out: only the other buff's icon and animations.
  const std::vector<uint32_t> overhead = Overhead(buffs, 500, 50);
  EXPECT_EQ(Str(Box(overhead, kWhite)), "500,50,516,66");
  EXPECT_EQ(Str(Box(overhead, StatusAnimColor(5))), "0,0,0,0");
}

TEST_F(StatusDraw, WithoutFileSystemNothingLoadsOrDraws) {
  draw.reset();
  gi.m_pFileSys = nullptr;
  draw = std::make_unique<CStatusDraw>();
  EXPECT_FALSE(draw->IsReady());
  const float at[3] = {100, 100, 1.0f};
  const CStatusBuffList buffs = {Buff(1, kWhiteIcon, {1})};
  int32_t count = -1;
  const std::vector<uint32_t> frame = Drawn([&] {
    draw->DrawOverhead(device_, &buffs, at);
    count = draw->DrawInPanel(device_, &buffs, at);
  });
  EXPECT_EQ(Str(Box(frame, kWhite)), "0,0,0,0");
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(draw->GetReflects().empty());
}

TEST_F(StatusDraw, AMissingAnimationPackageEndsTheStartUp) {
  testsupport::ExpectAssert("buffamd.pkdをロードできませんでした", testsupport::kOneOrMore);
  draw.reset();
  std::filesystem::remove(folder.Path() / "data/resource/buffamd.pkd");
  EXPECT_THROW(CStatusDraw(), int);
  // The shared tables were emptied: a draw made once the files are back loads them again.
  WriteStatusIconFiles(folder, "data");
  draw = std::make_unique<CStatusDraw>();
  const CStatusBuffList buffs = {Buff(1, 0, {27})};
  const float at[3] = {100, 100, 1.0f};
  const std::vector<uint32_t> frame = Loaded([&] { draw->DrawInPanel(device_, &buffs, at); });
  EXPECT_EQ(Str(Box(frame, StatusAnimColor(5))), "100,100,108,108");
}

}  // namespace
