// The move from the master's lobby into the game server's room against the
// loopback servers: the first entry with the master connected goes straight
// to the room; a floor change, whose master link was shut down softly, first
// reconnects it and leaves the room it holds; a master that is not there, or
// that leaves the end of the room or the room entry unanswered, ends the
// program through the error watch with the step's own code.
#include "PlayInFixture.h"

#include "AssertRecorder.h"
#include "CMyCharaDataCl.h"
#include "CTaskGsConnect.h"
#include "CTaskModeDataPlayIn.h"
#include "CTaskPlayInitLoad.h"

#include <Bas_GNStr.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using playintest::PlayInTest;

// Frame message types of the master link.
constexpr WORD kRoomStart = 13, kRoomIn = 16, kRoomEnd = 20, kSoftShutdown = 36, kSoftConnect = 38;
// The zone-change request's mark for a floor elsewhere: the field goes back to play-in.
constexpr uint32_t kZoneElsewhere = 2;

class GsConnect : public PlayInTest {
 protected:
  // The play-in mode data, while it is registered (it is put back at once).
  const CTaskModeDataPlayIn* PlayInData() {
    qvk::CNAllPurposeDataMap& map = *Context()->m_pDataMap;
    const qvk::CNAllPurposeDataMap::Ref ref = map.Take(CTaskModeDataPlayIn::kDataId);
    if (ref.Get() == nullptr) return nullptr;
    EXPECT_TRUE(map.Register(CTaskModeDataPlayIn::kDataId, ref));
    return static_cast<const CTaskModeDataPlayIn*>(ref.Get());
  }
  // Frames until the field's step runs again; each new progress value of
  // play-in on the way, in order (70 is never seen: the step that sets it
  // starts the floor connect, which sets 80), and whether the first entry's
  // load task ran.
  std::vector<uint32_t> ProgressUntilTheField(bool* pLoaded = nullptr) {
    std::vector<uint32_t> seen;
    const bool bField = Until([&] {
      if (pLoaded != nullptr && Mode() == kModePlayIn)
        *pLoaded = *pLoaded || HasTask(CTaskPlayInitLoad::kTaskId);
      const CTaskModeDataPlayIn* data = PlayInData();
      if (data != nullptr && data->m_dwProgress != 0 && (seen.empty() || seen.back() != data->m_dwProgress))
        seen.push_back(data->m_dwProgress);
      return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId);
    });
    EXPECT_TRUE(bField);
    return seen;
  }
  // The master's frame messages of these types, from the first of index
  // `from` on, in the order received.
  std::vector<WORD> MasterTypes(size_t from, std::initializer_list<WORD> types) const {
    std::vector<WORD> found;
    for (size_t i = from; i < servers.m_Master.received.size(); ++i) {
      const WORD type = servers.m_Master.received[i].Type();
      if (std::find(types.begin(), types.end(), type) != types.end()) found.push_back(type);
    }
    return found;
  }
  // The field asks to go to a floor elsewhere, as a zone-change request leaves it.
  void ChangeFloor() {
    Context()->m_pMyCharaData->m_dwZoneChange = kZoneElsewhere;
    ASSERT_TRUE(Until([&] { return Mode() == kModePlayIn; }, 200));
  }
  // The error watch's end of the program: its log line and box for the code,
  // and the loop's end without the close question.
  void ExpectFatal(uint32_t code, uint32_t message) {
    const std::u16string text = u"致命: m" + qvk::NToWString(std::to_string(message)) + u" (" +
                                qvk::NToWString(std::to_string(code)) + u")";
    EXPECT_NE(Log().find(text), std::u16string::npos);
    const auto& boxes = layer::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, qvk::NToString(text));
    EXPECT_EQ(boxes[0].caption, qvk::NToString(u"エラー"));
    EXPECT_FALSE(net->IsStarted()) << "the network was shut down";
    EXPECT_EQ(WhileServersRun([&] { return Run(); }), 0);
    EXPECT_EQ(layer::headless::MessageBoxes().size(), 1u) << "no close question";
  }
};

TEST_F(GsConnect, TheFirstEntryWithTheMasterConnectedGoesStraightToTheRoom) {
  StartLoggedIn();
  const size_t before = servers.m_Master.received.size();
  EnterPlayIn();
  EXPECT_EQ(ProgressUntilTheField(), (std::vector<uint32_t>{30, 50, 60, 80, 100}));
  EXPECT_EQ(MasterTypes(before, {kRoomStart, kRoomIn, kRoomEnd, kSoftShutdown, kSoftConnect}),
            (std::vector<WORD>{kRoomStart, kRoomIn, kSoftShutdown}))
      << "no room to leave, no reconnection";
  EXPECT_EQ(net->m_pNetCtl->GetStatusClToMs(), qvk::NETFRMCL1_CLTOMS_STS_FAKEOK) << "shut down softly";
  EXPECT_EQ(Context()->m_dwErrorCode, 0u);
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(GsConnect, AFloorChangeReconnectsTheMasterAndLeavesTheRoomFirst) {
  EnterField();
  ASSERT_EQ(net->m_pNetCtl->GetStatusClToMs(), qvk::NETFRMCL1_CLTOMS_STS_FAKEOK);
  ASSERT_EQ(net->m_pNetCtl->GetStatusClToGs(), qvk::NETFRMCL1_CLTOGS_STS_OK);
  const size_t before = servers.m_Master.received.size();
  ChangeFloor();
  bool bLoadedAgain = false;
  EXPECT_EQ(ProgressUntilTheField(&bLoadedAgain), (std::vector<uint32_t>{10, 20, 30, 40, 50, 60, 80, 100}));
  EXPECT_FALSE(bLoadedAgain) << "the play data stays, and its load is not repeated";
  EXPECT_EQ(MasterTypes(before, {kRoomStart, kRoomIn, kRoomEnd, kSoftShutdown, kSoftConnect}),
            (std::vector<WORD>{kSoftConnect, kRoomEnd, kRoomStart, kRoomIn, kSoftShutdown}));
  EXPECT_EQ(GameMessages(51).size(), 2u) << "a second floor connect";
  EXPECT_EQ(GameMessages(57).size(), 2u);
  EXPECT_EQ(Context()->m_dwErrorCode, 0u);
  EXPECT_EQ(CloseWithServers(), 0);
}

// Task 22 by itself: a master link still connecting when it starts, and
// connected by its first step, goes straight to the room entry.
TEST_F(GsConnect, AMasterLinkConnectedByTheFirstStepGoesStraightToTheRoomEntry) {
  StartLoggedIn();
  net->Term();
  ASSERT_TRUE(net->StartNet());
  net->m_pNetCtl->ConnectClToMs("127.0.0.1");
  CTaskModeDataPlayIn data;
  CTaskGsConnect task(&data);
  task.Init();
  EXPECT_EQ(data.m_dwConnectStep, CTaskGsConnect::kStepCheckMaster);
  ASSERT_TRUE(Until([&] { return net->m_pNetCtl->GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK; }));
  task.Exec(qvk::t_NTaskFrameInfo{Context()->m_pTaskSys, true, false, 1, 0, 16});
  EXPECT_EQ(data.m_dwConnectStep, CTaskGsConnect::kStepEnterRoom);
  EXPECT_EQ(data.m_dwProgress, 10u);
  EXPECT_EQ(servers.m_Master.Count(kSoftConnect), 0u) << "nothing to reconnect";
  EXPECT_EQ(Context()->m_dwErrorCode, 0u);
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(GsConnect, AMasterLinkThatIsNotThereEndsTheProgramWithError15) {
  StartLoggedIn();
  net->Term();
  ASSERT_TRUE(net->StartNet());  // started, never connected
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return !layer::headless::MessageBoxes().empty(); }, 400));
  EXPECT_TRUE(servers.m_Game.m_Log.empty()) << "the game server never hears of the client";
  ExpectFatal(15, 3615);
}

// The master leaves one request unanswered; the messenger gives it up after
// its retries and the step that waits for it fails.
TEST_F(GsConnect, AnUnansweredEndOfTheRoomOrRoomEntryEndsTheProgramWithItsError) {
  const struct {
    WORD dropped;
    bool floorChange;  // the room is ended only on a floor change
    uint32_t code, message;
  } cases[] = {{kRoomEnd, true, 16, 3616}, {kRoomIn, false, 17, 3617}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    layer::headless::Reset();
    if (c.floorChange) {
      EnterField();
    } else {
      StartLoggedIn();
    }
    // The messenger's give-up and the room wait's own error come in one
    // update: the second post replaces the first, and the engine reports it.
    if (c.dropped == kRoomIn) testsupport::ExpectAssert("前回のエラーを受取っていない");
    servers.m_Master.drop = {c.dropped};
    const size_t connects = GameMessages(51).size();
    const size_t asked = servers.m_Master.Count(c.dropped);
    if (c.floorChange) {
      ChangeFloor();
    } else {
      EnterPlayIn();
    }
    ASSERT_TRUE(Until([&] { return servers.m_Master.Count(c.dropped) > asked; }));
    clockStepMs = 1000;
    ASSERT_TRUE(Until([&] { return !layer::headless::MessageBoxes().empty(); }, 400));
    clockStepMs = 16;
    EXPECT_EQ(GameMessages(51).size(), connects) << "no floor connect";
    ExpectFatal(c.code, c.message);
    servers.m_Master.drop.clear();
  }
}

}  // namespace
