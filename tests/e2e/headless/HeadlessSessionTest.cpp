// A new user's session in one process, for speed (HeadlessClient.h). The
// same screens and click points as the session under Xvfb (SessionScreens.h),
// whose points this run also checks against the controls they must hit.
#include "HeadlessSession.h"

#include "CActorCl.h"
#include "CCharaStatus.h"
#include "CStaticGameDataCl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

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
  // The servers keep what was made: the job chosen, a beginner's level and values.
  const uint32_t job = uint32_t(Sent(servers->m_Master.m_Log, 55)[0].U("job"));
  std::u16string jobName;
  g_pGameInterface->m_pStaticData->GetJobName(jobName, int(job));
  EXPECT_EQ(jobName, select()->GetSlot(2).GetValueText(1));
  EXPECT_EQ(u"1", select()->GetSlot(2).GetValueText(2)) << "level";
  EXPECT_NE(u"0", select()->GetSlot(2).GetValueText(6)) << "the first value";
  Click(kSelectScreen.points[0]);  // the new character's slot
  Click(kSelectScreen.points[2]);  // start
  ASSERT_NE(select()->GetTutorialWnd(), nullptr);
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTutorialScreen));
  Click(kTutorialScreen.points[0]);
  ASSERT_TRUE(Until([&] { return !Sent(servers->m_Master.m_Log, 59).empty(); }));
  EXPECT_EQ(servers->m_Master.m_Characters[2].m_qwId, Sent(servers->m_Master.m_Log, 59)[0].U("chara_id"));

  ASSERT_TRUE(Until([&] { return !Sent(servers->m_Game.m_Log, 51).empty(); }, 600));
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && !Sent(servers->m_Game.m_Log, 57).empty(); }));
  // The field plays the new character: its name and level.
  const CActorCl* own = Context()->m_pActorManager->GetOwnActor();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(std::u16string(kNewName, kNewName + std::char_traits<char>::length(kNewName)), own->GetNameString());
  EXPECT_EQ(1u, own->GetStatus().GetWord(0)) << "level";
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
