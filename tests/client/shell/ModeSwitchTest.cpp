// Mode switches through the controller, frame by frame: a request without a
// fade switches at the controller's next step, one with a fade only after
// the 30 frames of the fade-out (the old mode runs on with its data
// meanwhile); each mode has its tasks and its data only while it is
// current, and a request while another waits is refused.
#include "CTaskModeDataPlayErrDisp.h"
#include "CTaskModeDataTitle.h"
#include "ModeTasks.h"
#include "ShellFixture.h"
#include "TitleMode.h"

#include "AssertRecorder.h"

#include <set>

namespace {

using shelltest::ShellTest;

class ModeSwitch : public ShellTest {
 protected:
  // The mode's tasks among those a mode may add.
  std::set<uint32_t> ModeTasks() const {
    std::set<uint32_t> alive;
    for (const uint32_t id : {10u, 20u, 21u, 30u, 152u, 153u})
      if (HasTask(id)) alive.insert(id);
    return alive;
  }
};

struct Request {
  const char* what;
  bool (*request)(CGameContextCl&);
  bool fade;
  uint32_t mode;
  std::set<uint32_t> tasks;
  int32_t data;
  int32_t oldData;
};

const Request kRequests[] = {
    {"the error screen at once",
     [](CGameContextCl& c) { return c.EnterErrorMode(false); },
     false,
     9,
     {10, 20, 30, 152},
     CTaskModeDataPlayErrDisp::kDataId,
     CTaskModeDataTitle::kDataId},
    {"the title after a fade-out",
     [](CGameContextCl& c) { return c.ReturnToTitle(true); },
     true,
     3,
     {10, 20, 30, 152},
     CTaskModeDataTitle::kDataId,
     CTaskModeDataPlayErrDisp::kDataId},
    {"the error screen after a fade-out",
     [](CGameContextCl& c) { return c.EnterErrorMode(true); },
     true,
     9,
     {10, 20, 30, 152},
     CTaskModeDataPlayErrDisp::kDataId,
     CTaskModeDataTitle::kDataId},
    {"the title at once",
     [](CGameContextCl& c) { return c.ReturnToTitle(false); },
     false,
     3,
     {10, 20, 30, 152},
     CTaskModeDataTitle::kDataId,
     CTaskModeDataPlayErrDisp::kDataId},
};

TEST_F(ModeSwitch, RequestsSwitchAtTheirTimeWithTheirTasksAndData) {
  // The controller reports each refused request.
  testsupport::ExpectAssert("Gam_CNTaskCtrl.cpp: 0", 8);
  Start();
  ASSERT_TRUE(FramesUntilMode(2, 200));
  Frames(40);  // the title's fade-in ends
  ASSERT_FALSE(HasTask(200));
  for (const Request& request : kRequests) {
    SCOPED_TRACE(request.what);
    const uint32_t oldMode = Mode();
    const std::set<uint32_t> oldTasks = ModeTasks();
    ASSERT_TRUE(request.request(*Context()));
    // A second request while this one waits is refused.
    EXPECT_FALSE(Context()->EnterErrorMode(false));
    EXPECT_FALSE(Context()->ReturnToTitle(true));
    int frames = 0;
    if (request.fade) {
      EXPECT_TRUE(HasTask(200));
    }
    // Until the switch the old mode runs on with its data.
    for (; frames < 40 && Mode() == oldMode; ++frames) {
      EXPECT_TRUE(HasData(request.oldData));
      EXPECT_EQ(ModeTasks(), oldTasks);
      Frame();
    }
    // A deferred request waits for the fade-out: the fade task starts in the
    // next step and gives the go at its 30th, and the controller, the first
    // task of a step, switches one step later.
    EXPECT_EQ(frames, request.fade ? 32 : 1);
    ASSERT_EQ(Mode(), request.mode);
    EXPECT_EQ(ModeTasks(), request.tasks);
    EXPECT_TRUE(HasData(request.data));
    EXPECT_FALSE(HasData(request.oldData));
    // Both modes fade in; the title only when the fade-out left its task,
    // else it shows at once.
    const bool fadesIn = request.mode != 3 || request.fade;
    EXPECT_EQ(HasTask(200), fadesIn);
    int fade = 0;
    for (; fade < 40 && HasTask(200); ++fade) Frame();
    EXPECT_EQ(fade, fadesIn ? 32 : 0);
  }
  EXPECT_EQ(Close(), 0);
  // The leave of the last mode ran at the end: nothing is left in the map.
}

// An id is registered once; a second registration is refused and the first
// data stays.
TEST_F(ModeSwitch, ASecondRegistrationOfAnIdIsRefused) {
  Start();
  ASSERT_TRUE(FramesUntilMode(2, 200));
  testsupport::ExpectAssert("!IsRegisted(nID)");
  EXPECT_EQ(RegisterModeData<CTaskModeDataTitle>(CTaskModeDataTitle::kDataId), nullptr);
  EXPECT_TRUE(HasData(CTaskModeDataTitle::kDataId));
  EXPECT_EQ(Close(), 0);
}

}  // namespace
