// The headless session's fixture: the client in one process on the headless
// host (HeadlessClient.h), with the screens of a new user's session and their
// click points (SessionScreens.h) checked against the controls they hit.
#pragma once

#include "../DirectPlayIn.h"
#include "../HeadlessClient.h"
#include "../ScreenReadability.h"
#include "../SessionScreens.h"
#include "Battle/BattleLookup.h"
#include "Battle/CBattleAction.h"
#include "Battle/CBattleActionCl.h"
#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CCharaFace.h"
#include "CFloorCl.h"
#include "CharaPictureFiles.h"
#include "SampleCharaArt.h"
#include "FacePortraitFiles.h"
#include "DrawFieldScene.h"
#include "t_FacePartData.h"
#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWCheckMark.h"
#include "CGWModelessMsgBox.h"
#include "CGWStaticText.h"
#include "CGWUISystem.h"
#include "CGWndTtlCharaMakeFrame.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGWndTtlErrorDispFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CGWndTtlTutorOptWnd.h"
#include "CGWndTtlWorldSelFrame.h"
#include "CMyCharaDataCl.h"
#include "CTtlState.h"
#include "GameModes.h"
#include <DX9_CNDsBgmManager.h>
#include <Gam_CFileHandleHolder.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNGameSound2.h>
#include <gtest/gtest.h>

namespace e2e {

class HeadlessSession : public HeadlessClient {
 protected:
  CTtlState& Title() const { return *Context()->m_pTtlState; }
  CGWBase* TopFrame(uint32_t id) const { return Context()->m_pUISystem->FindTopLevelByCtrlID(id); }
  bool IsShown(uint32_t id) const {
    const CGWBase* frame = TopFrame(id);
    return frame != nullptr && (frame->GetStyle() & GWS_VISIBLE) != 0;
  }
  // A shown message box among the window's descendants.
  static CGWModelessMsgBox* FindBox(CGWBase* window) {
    if (window == nullptr) return nullptr;
    for (CGWBase* child : window->GetChildren()) {
      auto* box = dynamic_cast<CGWModelessMsgBox*>(child);
      if (box != nullptr && (box->GetStyle() & GWS_VISIBLE) != 0) return box;
      if (CGWModelessMsgBox* found = FindBox(child)) return found;
    }
    return nullptr;
  }
  static CGWBase* FindDeep(CGWBase* window, uint32_t id) {
    if (CGWBase* found = window->FindChildByCtrlID(id)) return found;
    for (CGWBase* child : window->GetChildren())
      if (CGWBase* found = FindDeep(child, id)) return found;
    return nullptr;
  }
  // A screen of the session shown and settled, its click points on their controls.
  void AwaitScreen(const Screen& screen) {
    SCOPED_TRACE(screen.name);
    ASSERT_TRUE(Until([&] {
      if (Mode() != screen.mode || !IsShown(screen.frame)) return false;
      if (!Title().IsReady()) Key(VK_RETURN, DIK_RETURN);  // Return brings the camera to its stop
      return Title().IsReady();
    }));
    // One drawn frame with the pointer away from the controls.
    layer::headless::MouseMove(window, 2, 2);
    for (int i = 0; i < 60; ++i) Frame();
    for (const Point& point : screen.points) ExpectShownOnControl(screen.frame, point);
    // A popup open over the screen (the tutorial options) covers the texts under it.
    CGWBase* shown = TopFrame(screen.frame);
    for (CGWBase* child : shown->GetChildren())
      if ((child->GetStyle() & (GWS_POPUP | GWS_VISIBLE)) == (GWS_POPUP | GWS_VISIBLE)) shown = child;
    ExpectTextsReadable(shown);
  }
  // Where the texts of a window and its children are drawn: static texts,
  // check boxes' captions (beside their boxes) and button captions (inside
  // the face's border).
  static void CollectTexts(CGWBase* wnd, std::vector<std::pair<std::u16string, RECT>>& texts) {
    if ((wnd->GetStyle() & GWS_VISIBLE) == 0) return;
    RECT rc = wnd->VisibleClientRect();
    if (!wnd->Text().empty()) {
      if (dynamic_cast<CGWCheckBoxCtrl*>(wnd) != nullptr) rc.left += CGWCheckMark::BoxSize(wnd).cx + 1;
      if (dynamic_cast<CGWButtonCtrl*>(wnd) != nullptr) rc = {rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3};
      const bool kinds = dynamic_cast<CGWStaticText*>(wnd) != nullptr ||
                         dynamic_cast<CGWCheckBoxCtrl*>(wnd) != nullptr || dynamic_cast<CGWButtonCtrl*>(wnd) != nullptr;
      if (kinds && rc.right > rc.left && rc.bottom > rc.top) texts.push_back({wnd->Text(), rc});
    }
    if (const auto* box = dynamic_cast<CGWModelessMsgBox*>(wnd)) {
      RECT text = box->GetTextRect(), client{};
      box->GetClientRect(&client);
      box->ClientToScreenRect(&client);
      text = {text.left + client.left, text.top + client.top, text.right + client.left, text.bottom + client.top};
      texts.push_back({box->GetMessageText(), text});
    }
    for (CGWBase* child : wnd->GetChildren()) CollectTexts(child, texts);
  }
  // Each text of the window reads at a contrast of 4.5 : 1 or more against
  // the ground under it, and that ground is a panel of its own: the same in
  // a frame drawn with the title's camera at another stop of its scene.
  void ExpectTextsReadable(CGWBase* wnd) {
    std::vector<std::pair<std::u16string, RECT>> texts;
    CollectTexts(wnd, texts);
    ASSERT_FALSE(texts.empty());
    const std::vector<uint32_t> shown = layer::headless::LastPresentedFrame(window).pixels;
    const int32_t stop = Title().GetCurrentStop();
    Title().JumpToStop(stop == 0 ? CTtlState::kStopCount - 1 : 0);
    for (int i = 0; i < 60; ++i) Frame();
    const std::vector<uint32_t> moved = layer::headless::LastPresentedFrame(window).pixels;
    Title().JumpToStop(stop);
    for (int i = 0; i < 60; ++i) Frame();
    for (const auto& [text, rc] : texts) {
      SCOPED_TRACE(testing::Message() << "the text of " << text.size() << " characters at " << rc.left << "," << rc.top);
      const TextRead read = ReadText(shown, 800, rc.left, rc.top, rc.right, rc.bottom);
      EXPECT_GE(read.ratio, kLeastContrast) << std::hex << "ink " << read.ink << " on " << read.ground;
      EXPECT_EQ(read.ground, ReadText(moved, 800, rc.left, rc.top, rc.right, rc.bottom).ground)
          << "the ground shows the scene";
    }
  }
  // The point shows its colour in the last drawn frame, and it and the
  // pointer beside it lie on its control.
  void ExpectShownOnControl(uint32_t frame, const Point& point) {
    SCOPED_TRACE(point.what);
    const layer::headless::PresentedFrame shown = layer::headless::LastPresentedFrame(window);
    ASSERT_EQ(shown.width, 800);
    const uint32_t colour = shown.pixels[size_t(point.y) * 800 + point.x] & 0xFFFFFF;
    EXPECT_TRUE(ColourNear(colour, point.colour)) << "shows " << std::hex << colour;
    CGWBase* control = FindDeep(TopFrame(frame), point.control);
    ASSERT_NE(control, nullptr);
    RECT rc{};
    control->GetWindowRect(&rc);
    for (const Point& p : {point, PointerAt(point)})
      EXPECT_TRUE(p.x > rc.left && p.x < rc.right - 1 && p.y > rc.top && p.y < rc.bottom - 1)
          << p.x << "," << p.y << " is not on its control: " << rc.left << "," << rc.top << "-" << rc.right << ","
          << rc.bottom;
  }
  // The character in the last drawn frame as the sample figures place it
  // around its feet: the hair in its head part's colour with the outline
  // above it.
  void ExpectPictureOf(const CActorCl& actor) {
    using P = zorvtest::CharaPictures;
    using F = zorvtest::SampleFigure;
    CCharaDrawCl& look = *actor.GetLook();
    const uint32_t head = look.GetPartId(CCharaDrawCl::kHeadSlot) - 10;
    ASSERT_LT(head, 8u);
    const t_FieldView& view = FindCurrentFloor()->m_DrawCtx.m_FieldView;
    const int x = int(view.ScreenX(actor.GetWorldPos().x)), y = int(view.ScreenY(actor.GetWorldPos().y));
    const layer::headless::PresentedFrame shown = layer::headless::LastPresentedFrame(window);
    const auto at = [&](int dx, int dy) { return shown.pixels[size_t(y + dy) * 800 + size_t(x + dx)] & 0xFFFFFF; };
    EXPECT_EQ(P::kHeadColour[head] & 0xFFFFFF, at(F::kHairPoint.x, F::kHairPoint.y));
    EXPECT_EQ(F::kOutline & 0xFFFFFF, at(0, F::kHead.top + 1));
  }
  // The making window's portrait in the last drawn frame as the sample
  // portraits place their parts: the face, the hair, eyes and choker in the
  // colours of their styles, the mouth.
  void ExpectFaceOf(const CGWndTtlCharaMakeWnd& wnd) {
    using F = zorvtest::FacePortraits;
    const CCharaFace* face = wnd.GetFace();
    ASSERT_NE(face, nullptr);
    for (size_t slot = 0; slot < CCharaFace::SLOT_COUNT; ++slot) ASSERT_NE(face->GetPart(slot), nullptr) << slot;
    RECT c;
    wnd.GetClientRect(&c);
    wnd.ClientToScreenRect(&c);
    const layer::headless::PresentedFrame shown = layer::headless::LastPresentedFrame(window);
    // The portrait stands at (174, 136) of the window's client area.
    const auto at = [&](int x, int y) { return shown.pixels[size_t(c.top + 136 + y) * 800 + size_t(c.left + 174 + x)] & 0xFFFFFF; };
    const auto centre = [&](const RECT& r) { return at((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    EXPECT_EQ(F::kSkinColour & 0xFFFFFF, at(F::kFace.left + 4, F::kFace.bottom - 4));
    EXPECT_EQ(F::kHairColour[face->GetPart(CCharaFace::SLOT_HAIR)->nHair] & 0xFFFFFF, centre(F::kHair));
    EXPECT_EQ(F::kEyeColour[face->GetPart(CCharaFace::SLOT_EYE)->nEye] & 0xFFFFFF, centre(F::kEyes));
    EXPECT_EQ(F::kMouthColour & 0xFFFFFF, centre(F::kMouth));
    EXPECT_EQ(F::kChokerColour[face->GetPart(CCharaFace::SLOT_CHOKER)->nChoker] & 0xFFFFFF, centre(F::kChoker));
  }
  // From the start to the character select, the user's way.
  void LogInToSelect() {
    // The title: the logos and the movie pass, the music is asked for with the pan.
    ASSERT_TRUE(Until([&] { return Title().GetState() >= CTtlState::kAttractPan && Title().GetStepCount() > 1; }, 3000));
    ASSERT_GE(Title().GetMusicId(), 0);
    qvk::CNDsBgmManager* bgm = g_pGameInterface->m_pSound2->m_pBgmManager;
    EXPECT_EQ(bgm->FindBgmByName("MSC_MAIN_TITLE.dat"), Title().GetMusicId());
    ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTitleScreen));
    Click(kTitleScreen.points[0]);

    ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTermsScreen));
    Click(kTermsScreen.points[0]);

    ASSERT_NO_FATAL_FAILURE(AwaitScreen(kWorldScreen));
    auto& worlds = static_cast<CGWndTtlWorldSelFrame*>(TopFrame(kWorldScreen.frame))->GetWorldWnd().GetList();
    ASSERT_TRUE(Until([&] { return worlds.GetRowCount() == 1 && worlds.GetRowData(0) != 0; }));
    Click(kWorldScreen.points[0]);

    ASSERT_NO_FATAL_FAILURE(AwaitScreen(kLoginScreen));
    // OK with no account: the error box, its text on a ground of its own.
    Click(kLoginScreen.points[2]);
    CGWModelessMsgBox* box = nullptr;
    ASSERT_TRUE(Until([&] { return (box = FindBox(TopFrame(kLoginScreen.frame))) != nullptr; }, 200));
    ASSERT_FALSE(box->GetMessageText().empty());
    for (int i = 0; i < 30; ++i) Frame();
    ExpectTextsReadable(box);
    RECT button{};
    box->GetButton(0)->GetWindowRect(&button);
    Click({"box button", 0, (button.left + button.right) / 2, (button.top + button.bottom) / 2, kAnyColour});
    ASSERT_TRUE(Until([&] { return FindBox(TopFrame(kLoginScreen.frame)) == nullptr; }, 200));
    Click(kLoginScreen.points[0]);
    Type(kAccount);
    Click(kLoginScreen.points[1]);
    Type(kPassword);
    Click(kLoginScreen.points[2]);
    ASSERT_TRUE(Until([&] { return !Sent(servers->m_Master.m_Log, 51).empty(); }));
    EXPECT_EQ(kAccount + std::string("@zorv"), Sent(servers->m_Master.m_Log, 32).at(0).Text("account"));
    EXPECT_EQ(kPassword, Sent(servers->m_Master.m_Log, 32).at(0).Text("password"));
    ASSERT_NO_FATAL_FAILURE(AwaitScreen(kSelectScreen));
  }

};

}  // namespace e2e
