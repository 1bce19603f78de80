// The progress bar drawn on the software device: the share it fills, and what
// its owner sees and changes through the two drawing notifications.
#include "CGWProgressCtrl.h"
#include "FramePicture.h"
#include "NoteOwner.h"
#include "UiImageFixture.h"
#include "UiTestWindows.h"

#include <functional>

namespace {

// Differs from both bar colours, so a pixel the control leaves unpainted shows up in the
// comparison.
constexpr uint32_t kBackground = 0xFF102030;
constexpr uint32_t kBack = 0xFF7F7F7F;  // the defaults
constexpr uint32_t kBar = 0xFF0A246A;
// A 101 x 10 bar whose client area is (110, 110)-(211, 120) on the screen.
constexpr RECT kWhole{110, 110, 211, 120};

// Comparing rectangles as text makes a failed check print their coordinates.
std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class ProgressCtrl : public UiImageFixture, public uitest::UiFixture {
 protected:
  // The bar sits at (10, 10) in an owner whose client area starts at (100, 100), hence the (110,
  // 110) of kWhole.
  void SetUp() override {
    UiImageFixture::SetUp();
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_bar.Create(&Ui(), nullptr, 10, 10, 101, 10, GWS_VISIBLE, 0, &m_owner, nullptr, 3, 0, 0));
    m_bar.SetRange(0, 100);
  }
  void TearDown() override {
    // The UI is ended first, while the device fixture under it is still up.
    Ui().Term();
    UiImageFixture::TearDown();
  }
  void ExpectFrame(const FramePicture& expected) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    Ui().Draw(&graphics_, 0);
    device_->EndScene();
    expected.Expect(Frame());
  }
  // barRight is a screen coordinate, not a width: 160 means 50 pixels filled from 110. With 110
  // the second rectangle is empty and just the back colour remains.
  static FramePicture Bar(LONG barRight, uint32_t barColour = kBar) {
    FramePicture picture(kBackground);
    picture.Paint(kWhole, kBack);
    picture.Paint({kWhole.left, kWhole.top, barRight, kWhole.bottom}, barColour);
    return picture;
  }

  uitest::NoteOwner m_owner;
  CGWProgressCtrl m_bar;
};

TEST_F(ProgressCtrl, FillsTheTruncatedShareOfItsWidth) {
  // barRight is 110 plus the truncated share of 101 pixels, held between 110 and 211. For 1 of 3
  // that is 110 + 33 = 143.
  const struct {
    int pos, max;
    LONG barRight;
  } rows[] = {
      {50, 100, 160},   // 101 x 0.5 = 50.5: 50 pixels
      {0, 100, 110},    // empty
      {100, 100, 211},  // full
      {1, 3, 143},      // 101 / 3 = 33.67: 33 pixels
      {150, 100, 211},  // past the maximum: full, not wider
      {-5, 100, 110},   // below zero: empty
      {50, 0, 110},     // no maximum: empty
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.pos) + "/" + std::to_string(row.max));
    m_bar.SetRange(0, row.max);
    m_bar.SetPos(row.pos);
    ExpectFrame(Bar(row.barRight));
  }
}

TEST_F(ProgressCtrl, OwnerSeesTheRecordAndItsContextBeforePainting) {
  m_bar.SetPos(50);
  std::vector<CGWProgressDrawInfo> seen;
  uintptr_t context = 0;
  // The second value carries the record's address; the record is copied at once, so the checks
  // after the frame don't depend on the pointer. Answering 0 lets the bar go on and paint itself.
  m_owner.m_answer = [&](uint32_t code, uintptr_t a, uintptr_t b, uintptr_t) {
    seen.push_back(*reinterpret_cast<const CGWProgressDrawInfo*>(b));
    if (code == GWPBN_DRAW) context = a;
    return 0;
  };
  ExpectFrame(Bar(160));
  EXPECT_EQ(m_owner.m_notes.size(), 2u);
  // Just the start of each note is compared, because the rest holds an address that changes from
  // run to run. The first notification has 0 where the second has the graphics pointer.
  EXPECT_EQ(m_owner.m_notes[0].substr(0, 5), "99 0 ");
  EXPECT_EQ(m_owner.m_notes[1].substr(0, 4), "100 ");
  // Checked from the saved value, as the note keeps only 32 bits of it.
  EXPECT_EQ(context, reinterpret_cast<uintptr_t>(&graphics_));
  ASSERT_EQ(seen.size(), 2u);
  const RECT bar{110, 110, 160, 120};
  for (const CGWProgressDrawInfo& info : seen) {
    EXPECT_EQ(Str(info.m_rcClip), Str(kWhole));
    EXPECT_EQ(Str(info.m_rcWhole), Str(kWhole));
    EXPECT_EQ(Str(info.m_rcBar), Str(bar));
    EXPECT_EQ(info.m_dwBackColor, kBack);
    EXPECT_EQ(info.m_dwBarColor, kBar);
  }
}

TEST_F(ProgressCtrl, OwnerEditsTheRecordOrPaintsItself) {
  m_bar.SetPos(50);
  // The record is changed in place before painting: the bar must end at 180 instead of the
  // computed 160 and take the new colour. The painting code gets 0, so the control still paints.
  m_owner.m_answer = [](uint32_t code, uintptr_t, uintptr_t b, uintptr_t) {
    if (code != GWPBN_PREDRAW) return 0;
    auto* info = reinterpret_cast<CGWProgressDrawInfo*>(b);
    info->m_rcBar.right = 180;
    info->m_dwBarColor = 0xFF00FF00;
    return 0;
  };
  ExpectFrame(Bar(180, 0xFF00FF00));
  // An answer of exactly 1 to the painting code means the owner painted.
  m_owner.m_answer = [](uint32_t code, uintptr_t, uintptr_t, uintptr_t) {
    return code == GWPBN_DRAW ? 1 : 0;
  };
  // With the owner claiming the painting and drawing nothing, even the back colour is missing.
  ExpectFrame(FramePicture(kBackground));
  m_owner.m_answer = [](uint32_t code, uintptr_t, uintptr_t, uintptr_t) {
    return code == GWPBN_DRAW ? 2 : 0;
  };
  // An answer of 2 doesn't count as painted. The end at 160 and the default colour also show that
  // the earlier edits lasted for that one drawing and the record is filled afresh.
  ExpectFrame(Bar(160));
}

TEST_F(ProgressCtrl, MousePassesThroughTheBar) {
  EXPECT_EQ(m_bar.GetControlType(), 14);
  // Create was given GWS_VISIBLE alone, so the control adds this style itself.
  EXPECT_TRUE(m_bar.GetStyle() & GWS_INPUTPASS);
}

}  // namespace
