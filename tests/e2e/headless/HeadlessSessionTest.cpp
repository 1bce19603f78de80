// A new user's session in one process, for speed (HeadlessClient.h). The
// same screens and click points as the session under Xvfb (SessionScreens.h),
// whose points this run also checks against the controls they must hit.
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

namespace {

using namespace e2e;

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

TEST_F(HeadlessSession, FromTheTitleThroughLoginAndMakingToTheField) {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  // The select frame is made again each time the screen shows.
  const auto select = [&] { return static_cast<CGWndTtlCharaSelFrame*>(TopFrame(kSelectScreen.frame)); };
  EXPECT_TRUE(select()->HasChara(0));
  EXPECT_TRUE(select()->HasChara(1));
  EXPECT_FALSE(select()->HasChara(2));
  Click(kSelectScreen.points[0]);  // the empty slot
  EXPECT_EQ(2, select()->GetSelectedSlot());
  layer::headless::MouseMove(window, 2, 2);
  for (int i = 0; i < 60; ++i) Frame();
  ExpectShownOnControl(kSelectScreen.frame, kMakeShown);
  Click(kSelectScreen.points[1]);  // make

  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kMakeScreen));
  EXPECT_EQ(1u, Sent(servers->m_Master.m_Log, 61).size());
  ExpectFaceOf(static_cast<CGWndTtlCharaMakeFrame*>(TopFrame(kMakeScreen.frame))->GetMakeWnd());
  Click(kMakeScreen.points[0]);
  Type(kNewName);
  Click(kMakeScreen.points[1]);
  ASSERT_TRUE(Until([&] { return !Sent(servers->m_Master.m_Log, 55).empty(); }));
  EXPECT_EQ(kNewName, Sent(servers->m_Master.m_Log, 55)[0].Text("name"));

  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kSelectScreen));
  ASSERT_TRUE(Until([&] { return select() != nullptr && select()->HasChara(2); }));
  EXPECT_EQ(1, select()->GetSelectedSlot()) << "the last played character";
  Click(kSelectScreen.points[0]);  // the new character's slot
  Click(kSelectScreen.points[2]);  // start
  ASSERT_NE(select()->GetTutorialWnd(), nullptr);
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTutorialScreen));
  Click(kTutorialScreen.points[0]);
  ASSERT_TRUE(Until([&] { return !Sent(servers->m_Master.m_Log, 59).empty(); }));
  EXPECT_EQ(servers->m_Master.m_Characters[2].m_qwId, Sent(servers->m_Master.m_Log, 59)[0].U("chara_id"));

  ASSERT_TRUE(Until([&] { return !Sent(servers->m_Game.m_Log, 51).empty(); }, 600));
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && !Sent(servers->m_Game.m_Log, 57).empty(); }));
  // A click on the ground beside the own character, at the view's centre.
  for (int i = 0; i < 30; ++i) Frame();
  Click({"ground", 0, 464, 300, kAnyColour});
  EXPECT_TRUE(Until([&] { return !Sent(servers->m_Game.m_Log, 66).empty(); }));
}

// The servers gone in the middle of the session: the error watch's screen,
// then a click leads back to the title; nothing hangs.
TEST_F(HeadlessSession, ServersGoneMidSessionShowTheErrorScreenThenTheTitle) {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  servers.reset();
  ASSERT_TRUE(Until([&] { return Mode() == kModeErrorDisplay; }));
  Click({"anywhere", 0, 400, 300, kAnyColour});
  EXPECT_TRUE(Until([&] { return Mode() == kModeReturnTitle; }));
}

// Closed while the start-up still loads, or while play-in waits for the
// game server, which answers nothing: the question's Yes ends the loop (result 0)
// with the clean-up and the log's end line, and no thread of the client is
// left running.
TEST_F(HeadlessSession, ClosingDuringTheStartUpsLoadingEndsCleanly) {
  Frame();
  ASSERT_EQ(Mode(), kModeStartup);
  ExpectClosedCleanly();
}

TEST_F(HeadlessSession, ClosingDuringThePlayInLoadEndsCleanly) {
  servers->m_Game.m_bSilent = true;
  ASSERT_TRUE(Until([&] { return Mode() == kModeFirstTitle; }));
  ASSERT_TRUE(RequestPlayInDirectly(*servers, [&](const std::function<bool()>& done) { return Until(done); }));
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayIn; }));
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_EQ(Mode(), kModePlayIn);
  ExpectClosedCleanly();
  // The sample data and the program's resources carry every texture the start-up loads.
  const std::u16string log = zorvtest::ReadUtf16File(folder.Path() / "log" / "client_0.log");
  for (size_t at = log.find(u"GraphicsDisplayError"); at != std::u16string::npos;
       at = log.find(u"GraphicsDisplayError", at + 1)) {
    const std::u16string line = log.substr(at, log.find(u'\n', at) - at);
    ADD_FAILURE() << std::string(line.begin(), line.end());
  }
}

// The session's frames finish a queued load by themselves, as the client's
// loop does: no explicit wait.
TEST_F(HeadlessSession, TheFramesFinishQueuedLoads) {
  int calls = 0;
  qvk::CNFileHandle* handle = nullptr;
  const auto done = [](qvk::CNFileSys*, qvk::CNFsQueue* pQueue, uint32_t) {
    ++*static_cast<int*>(pQueue->GetUserValue());
  };
  ASSERT_EQ(0, g_pGameInterface->m_pFileSys->RequestLoad(&handle, "chr/hero/body.bnd", 0, qvk::NFS_SIZE_WHOLE,
                                                         &calls, done, 0));
  CFileHandleHolder held;
  AssignFileHandle(held, handle);
  EXPECT_TRUE(Until([&] { return calls == 1; }, 10));
  EXPECT_EQ(qvk::FS_STATUS_COMPLETE, held->GetStatus());
  ReleaseFileHandle(held);
}

// The loopback game server's other character comes into sight west of the
// own one and walks past it. The field is entered without the screens.
TEST_F(HeadlessSession, TheLoopbackGameServersOtherCharacterWalksPast) {
  servers->m_Game.m_dwWalkerPeriodMs = 8000;
  ASSERT_TRUE(Until([&] { return Mode() == kModeFirstTitle; }));
  ASSERT_TRUE(EnterFieldDirectly(*servers, [&](const std::function<bool()>& done) { return Until(done); }));
  CActorManagerCl& actors = *Context()->m_pActorManager;
  const uint64_t walkerId = servers->m_Game.m_qwWalkerId;
  ASSERT_TRUE(Until([&] { return actors.Find(walkerId) != nullptr; }, 300));
  const CActorCl* own = actors.GetOwnActor();
  EXPECT_EQ(actors.Find(walkerId)->GetNameString(), servers->m_Game.m_WalkerName);
  EXPECT_LT(actors.Find(walkerId)->GetWorldPos().x, own->GetWorldPos().x);
  // Both characters' pictures load in the field's own frames, and the own
  // one shows in a drawn frame.
  const auto ready = [](const CActorCl* actor) {
    return actor != nullptr && actor->GetLook() != nullptr && actor->GetLook()->IsReady();
  };
  ASSERT_TRUE(Until([&] { return ready(own) && ready(actors.Find(walkerId)); }, 60));
  for (int i = 0; i < 60; ++i) Frame();
  ExpectPictureOf(*own);
  // Once out of sight it is taken away: looked up anew each time.
  const auto walker = [&] { return actors.Find(walkerId); };
  ASSERT_TRUE(Until([&] { return walker() != nullptr && walker()->IsMoving(); }, 200));
  EXPECT_TRUE(Until([&] { return walker() == nullptr || walker()->GetWorldPos().x > own->GetWorldPos().x; }, 1000))
      << "it walked past";
  EXPECT_EQ(0, CloseWithoutQuestion());
}

// The loopback game server starts a battle in the field: the battle scene
// opens, the client tells the server it takes commands, the turns are
// played until every monster has fallen, and after the end the field is
// back and asks for its data again.
TEST_F(HeadlessSession, ABattleOfTheLoopbackServerIsFoughtAndTheFieldComesBack) {
  ASSERT_TRUE(Until([&] { return Mode() == kModeFirstTitle; }));
  ASSERT_TRUE(EnterFieldDirectly(*servers, [&](const std::function<bool()>& done) { return Until(done); }));
  const size_t firstData = Sent(servers->m_Game.m_Log, 57).size();
  servers->m_Game.m_Battle.Start(-1, -1);
  ASSERT_TRUE(Until([&] { return Mode() == kModeBattle; }, 600));
  EXPECT_EQ(Sent(servers->m_Game.m_Log, 158).size(), 1u) << "the start answered";
  ASSERT_TRUE(Until([&] { return !Sent(servers->m_Game.m_Log, 159).empty(); }, 300)) << "ready for commands";
  const CBtlActorCl* ownActor = FindOwnBattleActor();
  ASSERT_NE(ownActor, nullptr);
  EXPECT_TRUE(Until([&] { return FindOwnBattleActor() != nullptr && FindOwnBattleActor()->GetAction()->GetState() ==
                                                                         loopback::LoopbackBattle::kStrikeAction; },
                    600))
      << "the own character strikes";
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain; }, 6000)) << "the battle ends";
  EXPECT_FALSE(servers->m_Game.m_Battle.IsRunning());
  EXPECT_TRUE(Until([&] { return Sent(servers->m_Game.m_Log, 57).size() > firstData; }, 600))
      << "the field asks for its data again";
  EXPECT_EQ(FindSceneBattle(), nullptr);
  EXPECT_EQ(Context()->m_pMyCharaData->m_dwBattleState, 0u);
  EXPECT_EQ(0, CloseWithoutQuestion());
}

}  // namespace
