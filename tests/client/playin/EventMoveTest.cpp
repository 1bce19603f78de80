// An event script's walk of the own character (efActor_Move) in the running
// field: the goal lies dx, dy lattice steps from where the own character
// stands, and the move request carries 1 in its second field (a walk, not a
// run) and the own data's route flag as its route option.
#include "PlayInFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CMyCharaDataCl.h"
#include "Event/RecvEventStart.h"
#include "SampleEventScripts.h"
#include "YsbAssembler.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

namespace {

using playintest::PlayInTest;

class EventMove : public PlayInTest {
 protected:
  // Message 207 for the own character with the script's name.
  void StartEvent(const std::string& name) {
    nettest::WireBytes w;
    w.Head(0, 207, 116).At(12).U64(playintest::kCharaId).Zeros(4).At(24).U64(0x7000).At(32).Text8(name);
    w.Zeros(64 - name.size()).At(96);
    for (uint32_t v : {1u, 2u, 3u, 4u, 5u}) w.U32(v);
    RecvEventStart(w.bytes.data(), w.bytes.size());
  }
};

TEST_F(EventMove, TheWalkGoesDxDyStepsWithTheRouteFlagAsItsOption) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  folder_->Write("data/Script/walk.ysb", zorvtest::AssembleYsb("push 2\npush 0\ncallnative efActor_Move\nend",
                                                               zorvtest::EventNativeNames()));
  CActorCl& own = *Context()->m_pActorManager->GetOwnActor();
  CMyCharaDataCl& data = *Context()->m_pMyCharaData;
  for (uint8_t flag : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(int(flag));
    ASSERT_TRUE(Until([&] { return !own.IsMoving() && !own.IsMoveRequestOutstanding(); }, 600));
    const POINT from = own.GetCellPos();
    data.m_abyDisplaySwitch[4] = flag;
    const size_t before = GameMessages(66).size();
    StartEvent("Script\\walk.ysb");
    ASSERT_TRUE(Until([&] { return GameMessages(66).size() > before; }, 200)) << "the walk's request";
    const std::vector<uint8_t> m = GameMessages(66).back().m_Bytes;
    ASSERT_GE(m.size(), 67u);
    EXPECT_EQ(int16_t(qvk::NGetLE16(&m[60])), from.x + 2);
    EXPECT_EQ(int16_t(qvk::NGetLE16(&m[62])), from.y);
    EXPECT_EQ(qvk::NGetLE32(&m[40]), 1u) << "an event's walk is marked 1";
    EXPECT_EQ(m[65], 1) << "two steps are walked, not run";
    EXPECT_EQ(m[66], flag) << "the route option";
  }
}

}  // namespace
