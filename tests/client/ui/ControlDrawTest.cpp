// The stock controls drawn on the software device with the skins the test
// support writes, in each of their states, and compared pixel by pixel with
// pictures painted here from the drawing rules; captions by their glyphs.
#include "UiInput.h"
#include "UiSceneFixture.h"
#include "UiSkinSet.h"
#include "UiTextureSet.h"

#include <CGWBorder.h>
#include <CGWButtonCtrl.h>
#include <CGWCheckBoxCtrl.h>
#include <CGWComboBoxCtrl.h>
#include <CGWEditCtrl.h>
#include <CGWImageSrcManager.h>
#include <CGWRadioButtonCtrl.h>
#include <CGWScrollBarCtrl.h>
#include <CGWSliderCtrl.h>

#include <functional>

namespace {

using zorvtest::UiImageColour;
using S = zorvtest::ControlSkinSizes;

constexpr uint32_t kUp = 0xFF102080, kPressed = 0xFF801020, kHover = 0xFF208010, kDisabled = 0xFF808080;
constexpr POINT kAway{50, 50};

// The controls sit in a window drawing nothing, whose client area starts at (100, 100).
class ControlDraw : public uitest::UiSceneFixture {
 public:
  // One input frame: the mouse at pt, the left button held or not.
  void Input(POINT pt, bool left = false) {
    m_input.MoveTo(pt.x, pt.y);
    m_input.Button(0, left);
    m_input.Step();
    Ui().ProcessInput(m_input.Mapper(), false, 0);
  }

 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    m_input.TakeFocus();
    zorvtest::WriteControlSkins(m_Folder, "data");
    ASSERT_TRUE(
        m_dialog.Create(&Ui(), nullptr, 100, 100, 500, 400, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  }
  void TearDown() override {
    Ui().Term();
    UiSceneFixture::TearDown();
  }
  // The frame once every texture asked for has loaded.
  std::vector<uint32_t> Draw() {
    FinishLoads();
    DrawUi();
    FinishLoads();
    return DrawUi();
  }
  // An image piece of the test set in its colour.
  static void Piece(FramePicture* p, uint32_t id, const RECT& rc) { p->Paint(rc, UiImageColour(id)); }

  CGWBase m_dialog;
  UiInput m_input;
};

// ---- button ----

struct ButtonState {
  const char* name;
  std::function<void(ControlDraw*, CGWButtonCtrl*)> reach;
  uint32_t oneImage;    // the face of the one-image skin
  uint32_t threeFirst;  // the left cap of the three-piece skin
  uint32_t caption;
};

// The button's client area (120, 120)-(200, 144); "ボタン" (48 wide) centred in the box less the margin of 4.
constexpr RECT kButton{120, 120, 200, 144};
constexpr RECT kButtonText{136, 124, 184, 140};

class ButtonDraw : public ControlDraw {
 protected:
  void Make(uint32_t exStyle, const char* skin) {
    ASSERT_TRUE(
        m_button.Create(&Ui(), u"ボタン", 20, 20, 80, 24, GWS_VISIBLE, exStyle, &m_dialog, nullptr, 1, 0, 0));
    if (skin != nullptr) {
      ASSERT_TRUE(m_button.SetSkin(skin));
    }
    m_button.SetTextColors(kUp, kPressed, kHover);
  }
  static std::vector<ButtonState> States() {
    const POINT in{150, 130};
    return {
        {"up", [](ControlDraw* t, CGWButtonCtrl*) { t->Input(kAway); }, 144, 148, kUp},
        {"hovered", [in](ControlDraw* t, CGWButtonCtrl*) { t->Input(in); }, 147, 157, kHover},
        {"pressed", [in](ControlDraw* t, CGWButtonCtrl*) { t->Input(in), t->Input(in, true); }, 145, 151,
         kPressed},
        {"pressed, pointer outside",
         [in](ControlDraw* t, CGWButtonCtrl*) { t->Input(in), t->Input(in, true), t->Input(kAway, true); },
         146, 154, kPressed},
        {"disabled under the pointer",
         [in](ControlDraw* t, CGWButtonCtrl* b) { b->EnableWindow(false), t->Input(in); }, 144, 148,
         kDisabled},
    };
  }

  CGWButtonCtrl m_button;
};

TEST_F(ButtonDraw, OneImageFacePerStateStretchedWithTheCaptionInTheStatesColour) {
  Make(0, nullptr);  // the default skin "ui/button.bcv"
  for (const ButtonState& s : States()) {
    SCOPED_TRACE(s.name);
    s.reach(this, &m_button);
    FramePicture expected(kBackground);
    Piece(&expected, s.oneImage, kButton);
    expected.Ignore(kButtonText);
    const std::vector<uint32_t> frame = Draw();
    expected.Expect(frame);
    FramePicture below(kBackground);
    Piece(&below, s.oneImage, kButton);
    ExpectText(frame, below, kButtonText, s.caption, 3);
    Input(kAway);
  }
}

TEST_F(ButtonDraw, ThreePieceFacePerStateEachPieceInItsOwnHeight) {
  Make(GWBS_EX_OWNSKIN, "ui/button3.bcv");
  for (const ButtonState& s : States()) {
    SCOPED_TRACE(s.name);
    s.reach(this, &m_button);
    FramePicture expected(kBackground);
    const LONG h = S::kCap.cy;
    Piece(&expected, s.threeFirst, {120, 120, 124, 120 + h});
    Piece(&expected, s.threeFirst + 2, {196, 120, 200, 120 + h});
    Piece(&expected, s.threeFirst + 1, {124, 120, 196, 120 + S::kMiddle.cy});
    expected.Ignore(kButtonText);
    expected.Expect(Draw());
    Input(kAway);
  }
}

TEST_F(ButtonDraw, WithoutSkinAPlainBevelledFace) {
  Make(GWBS_EX_OWNSKIN, nullptr);
  Input(kAway);
  FramePicture expected(kBackground);
  const RECT r = kButton;
  expected.Paint(r, 0xFFC8C8C8);
  expected.Paint({r.left, r.top, r.right, r.top + 1}, 0xFF000000);
  expected.Paint({r.left, r.bottom - 1, r.right, r.bottom}, 0xFF000000);
  expected.Paint({r.left, r.top, r.left + 1, r.bottom}, 0xFF000000);
  expected.Paint({r.right - 1, r.top, r.right, r.bottom}, 0xFF000000);
  expected.Paint({r.left + 1, r.top + 1, r.right - 1, r.top + 2}, 0xFFFFFFFF);
  expected.Paint({r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, 0xFFC4C4C4);
  expected.Paint({r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, 0xFFFFFFFF);
  expected.Paint({r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, 0xFFC4C4C4);
  expected.Ignore(kButtonText);
  expected.Expect(Draw());
}

// round(c * f / 255) per colour channel, as the device modulates.
uint32_t Tinted(uint32_t argb, uint32_t tint) {
  uint32_t out = argb & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = ((argb >> shift) & 0xFF) * ((tint >> shift) & 0xFF);
    out |= ((c + 128 + ((c + 128) >> 8)) >> 8) << shift;
  }
  return out;
}

TEST_F(ButtonDraw, KeysAndArrowsDrawTheirImagesAndNoCaption) {
  Make(0, nullptr);
  const POINT in{150, 130};
  const struct {
    int kind;
    uint32_t off, on;
    bool greys;
  } kinds[] = {{CGWButtonCtrl::kNumInput, 161, 160, false},
               {CGWButtonCtrl::kArrowUp, 165, 164, true},
               {CGWButtonCtrl::kArrowDown, 163, 162, true}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    m_button.m_nBtnKind = k.kind;
    m_button.EnableWindow(true);
    Input(kAway);
    FramePicture off(kBackground);
    Piece(&off, k.off, kButton);
    off.Expect(Draw());
    Input(in), Input(in, true);
    FramePicture on(kBackground);
    Piece(&on, k.on, kButton);
    on.Expect(Draw());
    Input(kAway);
    m_button.EnableWindow(false);
    FramePicture disabled(kBackground);
    disabled.Paint(kButton, k.greys ? Tinted(UiImageColour(k.off), 0xFFA0A0A0) : UiImageColour(k.off));
    disabled.Expect(Draw());
    EXPECT_EQ(m_button.GetImageSrc()->GetImageInfo(k.off)->m_dwColor, 0xFFFFFFFFu);  // the tint is undone
  }
}

// ---- check box and radio button ----

// Client area (120, 120)-(300, 140): the box at its corner, the caption 4 to the right of the box and
// (12 - 16) / 2 = -2 above the top, cut by the client area.
constexpr RECT kCheck{120, 120, 300, 140};
constexpr RECT kCheckBox{120, 120, 132, 132};
constexpr RECT kCheckText{136, 120, 136 + 4 * 16, 134};

TEST_F(ControlDraw, CheckBoxDrawsTheBoxOfEachStateAndTheCaptionInTheStatesColour) {
  CGWCheckBoxCtrl box;
  ASSERT_TRUE(box.Create(&Ui(), u"チェック", 20, 20, 180, 20, GWS_VISIBLE, 0, &m_dialog, nullptr, 1, 0, 0));
  box.SetTextColor(0xFF3050A0);
  box.SetStateTextColor(1, 0xFF30A050);
  box.SetStateTextColor(3, 0xFFFFFF00);  // no such state: ignored
  box.SetStateColor2(0xFF606060);
  const struct {
    int state;
    bool enabled;
    uint32_t over, caption;
  } rows[] = {{0, true, 144, 0xFF3050A0},
              {1, true, 145, 0xFF30A050},
              {2, true, 146, 0xFF3050A0},
              {1, false, 145, 0xFF606060}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    box.SetCheck(row.state);
    box.EnableWindow(row.enabled);
    FramePicture expected(kBackground);
    Piece(&expected, row.over, kCheckBox);
    expected.Ignore(kCheckText);
    const std::vector<uint32_t> frame = Draw();
    expected.Expect(frame);
    ExpectText(frame, expected, kCheckText, row.caption, 4);
  }
  // A state outside 0..2 draws nothing at all.
  box.SetCheck(5);
  FramePicture(kBackground).Expect(Draw());
  Ui().Term();  // before the controls on the stack go
}

TEST_F(ControlDraw, PushLikeCheckBoxDrawsThreePiecesByStateAndAnIndentedCaption) {
  CGWCheckBoxCtrl box;
  ASSERT_TRUE(box.Create(&Ui(), u"押す", 20, 20, 100, 24, GWS_VISIBLE, GWCHS_EX_PUSHLIKE | GWCHS_EX_INDENT,
                         &m_dialog, nullptr, 1, 0, 0));
  // Left-aligned by the same bit: the box less the margin from 124, 4 further in; (24 - 16) / 2 down.
  const RECT text{128, 124, 128 + 32, 140};
  for (int state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    box.SetCheck(state);
    const uint32_t first = state == 0 ? 148 : 151;
    FramePicture expected(kBackground);
    Piece(&expected, first, {120, 120, 124, 132});
    Piece(&expected, first + 2, {216, 120, 220, 132});
    Piece(&expected, first + 1, {124, 120, 216, 132});
    expected.Ignore(text);
    const std::vector<uint32_t> frame = Draw();
    expected.Expect(frame);
    ExpectText(frame, expected, text, 0xFFFFFFFF, 2);
  }
  Ui().Term();  // before the controls on the stack go
}

TEST_F(ControlDraw, RadioButtonDrawsOffOrOnAndNothingForOtherStates) {
  CGWRadioButtonCtrl radio;
  ASSERT_TRUE(radio.Create(&Ui(), u"ラジオ", 20, 20, 180, 20, GWS_VISIBLE, 0, &m_dialog, nullptr, 1, 0, 0));
  radio.m_dwTextColor = 0xFFA03050;
  const RECT text{136, 120, 136 + 3 * 16, 134};
  for (int state : {0, 1}) {
    SCOPED_TRACE(state);
    radio.SetCheck(state);
    FramePicture expected(kBackground);
    Piece(&expected, state == 0 ? 144 : 145, kCheckBox);
    expected.Ignore(text);
    const std::vector<uint32_t> frame = Draw();
    expected.Expect(frame);
    ExpectText(frame, expected, text, 0xFFA03050, 3);
  }
  radio.SetCheck(2);
  FramePicture(kBackground).Expect(Draw());
  Ui().Term();  // before the controls on the stack go
}

// ---- slider ----

TEST_F(ControlDraw, SliderDrawsItsBaseTheScaleAndTheThumbAtTheValue) {
  CGWSliderCtrl slider;
  ASSERT_TRUE(slider.Create(&Ui(), nullptr, 20, 20, 200, 20, GWS_VISIBLE, 0, &m_dialog, &m_dialog, 1, 0, 0));
  slider.SetRange(0, 100);
  slider.SetTickStep(10);
  slider.SetValue(50);
  // Client (120, 120)-(320, 140); the track runs from 5 to 200 - 6, 189 wide. The thumb 94 pixels in.
  const LONG thumb = 120 + LONG(50 * (189.0 / 100));
  const auto picture = [&](int intervals) {
    FramePicture p(kBackground);
    Piece(&p, 144, {120, 120, 124, 136});
    Piece(&p, 146, {316, 120, 320, 136});
    Piece(&p, 145, {124, 120, 316, 136});
    Piece(&p, 148, {125, 133, 127, 138});
    const float spacing = 189.0f / float(intervals);
    for (int k = 1; intervals > 2 && k < intervals; ++k) {
      const LONG x = 120 + LONG(5.0f + float(k) * spacing);
      Piece(&p, 149, {x, 133, x + 1, 137});
    }
    Piece(&p, 148, {314, 133, 316, 138});
    Piece(&p, 147, {thumb, 120, thumb + 11, 136});
    return p;
  };
  picture(10).Expect(Draw());  // nine inner marks
  slider.SetTickStep(50);      // two intervals: no inner mark
  picture(2).Expect(Draw());
  Ui().Term();  // before the controls on the stack go
}

// ---- combo box ----

// The ten 4 x 4 frame parts around a rectangle: corners, stretched edges, the centre.
void NinePart(FramePicture* p, const RECT& r) {
  const LONG l = r.left, t = r.top, rr = r.right, b = r.bottom;
  const std::pair<uint32_t, RECT> parts[] = {
      {7, {l, t, l + 4, t + 4}},        {9, {rr - 4, t, rr, t + 4}},     {12, {l, b - 4, l + 4, b}},
      {15, {rr - 4, b - 4, rr, b}},     {8, {l + 4, t, rr - 4, t + 4}},  {10, {l, t + 4, l + 4, b - 4}},
      {11, {rr - 4, t + 4, rr, b - 4}}, {13, {l + 4, b - 4, rr - 4, b}}, {16, {l + 4, t + 4, rr - 4, b - 4}},
  };
  for (const auto& [id, rc] : parts) p->Paint(rc, UiImageColour(id));
}

TEST_F(ControlDraw, NinePartFramesCornersEdgesAndCentreInOrderUntilAPartIsMissing) {
  CGWImageSrcManager parts;
  zorvtest::AddTestPieces(&parts, 7, 16);  // 16 x 16 each
  parts.LoadAll();
  FinishLoads();
  const RECT r{100, 100, 200, 180};
  const auto frame = [&](uint32_t corner) {
    FramePicture p(kBackground);
    const std::pair<uint32_t, RECT> pieces[] = {
        {7, {100, 100, 116, 116}},      {9, {184, 100, 200, 116}},  {12, {100, 164, 116, 180}},
        {corner, {184, 164, 200, 180}}, {8, {116, 100, 184, 116}},  {10, {100, 116, 116, 164}},
        {11, {184, 116, 200, 164}},     {13, {116, 164, 184, 180}}, {16, {116, 116, 184, 164}},
    };
    for (const auto& [id, rc] : pieces) Piece(&p, id, rc);
    return p;
  };
  frame(15).Expect(DrawWith([&] { CGWEditCtrl::DrawNinePart(&graphics_, &r, &parts, nullptr, false); }));
  frame(14).Expect(DrawWith([&] { CGWEditCtrl::DrawNinePart(&graphics_, &r, &parts, nullptr, true); }));
  // Without the bottom-left corner only the two top corners come before it.
  CGWImageSrcManager broken;
  zorvtest::AddTestPieces(&broken, 7, 11);
  broken.LoadAll();
  FinishLoads();
  FramePicture corners(kBackground);
  Piece(&corners, 7, {100, 100, 116, 116});
  Piece(&corners, 9, {184, 100, 200, 116});
  corners.Expect(DrawWith([&] { CGWEditCtrl::DrawNinePart(&graphics_, &r, &broken, nullptr, false); }));
  parts.ClearTextures();
  broken.ClearTextures();
}

TEST_F(ControlDraw, ComboBoxDrawsItsFrameTheDropButtonByTheListAndTheSelection) {
  CGWComboBoxCtrl combo;
  ASSERT_TRUE(combo.Create(&Ui(), nullptr, 20, 20, 160, 20, GWS_VISIBLE, GWCBS_EX_DROPDOWN, &m_dialog,
                           nullptr, 1, 0, 0));
  combo.m_Popup.AddString(u"一");
  combo.m_Popup.AddString(u"二");
  combo.m_Popup.SetCurSel(1);
  // The box (120, 120)-(280, 140); the drop button's image at the right edge, the text at (124, 123).
  const RECT text{124, 123, 140, 139};
  const auto box = [&](uint32_t button) {
    FramePicture p(kBackground);
    NinePart(&p, {120, 120, 280, 140});
    Piece(&p, button, {264, 120, 280, 136});
    p.Ignore(text);
    return p;
  };
  Input(kAway);
  const std::vector<uint32_t> closed = Draw();
  box(144).Expect(closed);
  ExpectText(closed, box(144), text, 0xFF000000, 1);
  // Opened by a click: the button's other image; the list below with its own frame.
  Input({150, 130}), Input({150, 130}, true), Input({150, 130});
  ASSERT_TRUE(combo.m_Popup.IsOpen());
  FramePicture open = box(145);
  const RECT& list = combo.m_Popup.WindowRect();
  NinePart(&open, list);
  RECT bar;
  combo.m_Popup.GetScrollBarCtrl(GW_SB_VERT)->GetWindowRect(&bar);
  open.Ignore(bar);
  open.Ignore({list.left + 4, list.top + 4, bar.left, list.bottom - 4});  // the rows
  open.Expect(Draw());
  Ui().Term();  // before the controls on the stack go
}

// ---- scroll bars and the border ----

TEST_F(ControlDraw, WindowScrollBarsDrawTrackThumbAndArrowsFromTheirPieces) {
  CGWBase view;
  ASSERT_TRUE(view.Create(&Ui(), nullptr, 0, 0, 200, 150, GWS_VISIBLE | GWS_VSCROLL | GWS_HSCROLL, 0,
                          &m_dialog, nullptr, 0, 0, 0));
  for (int bar : {GW_SB_VERT, GW_SB_HORZ}) {
    // Each piece in a cell of its own: exact colours even where stretched.
    zorvtest::AddTestPieces(view.GetScrollBarCtrl(bar)->GetImageSrc(), 37, 55);
    view.SetScrollRange(bar, 0, 100);
    view.SetScrollPage(bar, 50);
  }
  view.SetScrollPos(GW_SB_VERT, 50);
  FramePicture expected(kBackground);
  // Vertical: (284, 100)-(300, 234), arrows 16 high; track 102, thumb 102 - 68 = 34 long, 68 * 50 / 100 in.
  Piece(&expected, 41, {284, 116, 300, 124});
  Piece(&expected, 43, {284, 210, 300, 218});
  Piece(&expected, 42, {284, 124, 300, 210});
  Piece(&expected, 44, {284, 150, 300, 158});
  Piece(&expected, 46, {284, 176, 300, 184});
  Piece(&expected, 45, {284, 158, 300, 176});
  Piece(&expected, 38, {284, 218, 300, 234});
  Piece(&expected, 37, {284, 100, 300, 116});
  // Horizontal: (100, 234)-(284, 250); track 152, thumb 152 - 101 = 51 long at its start, drawn 3 in.
  Piece(&expected, 54, {114, 235, 128, 249});
  Piece(&expected, 52, {254, 235, 268, 249});
  Piece(&expected, 53, {116, 235, 254, 249});
  Piece(&expected, 55, {119, 238, 164, 246});
  Piece(&expected, 49, {268, 234, 284, 250});
  Piece(&expected, 48, {100, 234, 116, 250});
  expected.Expect(Draw());
  Ui().DestroyWindowNow(&view);
}

TEST_F(ControlDraw, BorderPanelsShowOneOfTheTwoBorderImagesOneToOne) {
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    CGWBorder border;
    border.m_nKind = kind;
    ASSERT_TRUE(border.Create(&Ui(), nullptr, 20, 20, 64, 64, GWS_VISIBLE, 0, &m_dialog, nullptr, 0, 0, 0));
    FramePicture expected(kBackground);
    if (kind < 2) Piece(&expected, 94 + uint32_t(kind), {120, 120, 184, 184});
    expected.Expect(Draw());
    border.DestroyWindow();
  }
}

}  // namespace
