// The sample world's target marks as the client loads them: six marks in the
// marks table, each a ring 32 pixels across centred on the point it is
// drawn at (the battle lays it on the ground at the walk's marker).
#include <gtest/gtest.h>

#include "CSprAnim.h"
#include "CSprAnimTable.h"
#include "SampleBattleMarks.h"
#include "SprAnimFixture.h"
#include "StartupRegistration.h"

#include <vector>

namespace {

using namespace zorvtest;

class SampleBattleMarks : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    WriteSampleBattleMarks(folder, "data");
    ASSERT_TRUE(table.Init(fileSys.get(), &pkdMap, &banks));
    ASSERT_TRUE(RegisterTargetMarkAnims(table));
  }
  void ReleaseUsers() override { table.Release(); }
  // Selects the mark and waits until it is ready.
  bool Ready(int32_t id) {
    if (!table.Select(id)) return false;
    for (int i = 0; i < 200; ++i) {
      fileSys->WaitAll(true);
      fileSys->Update();
      table.Update();
      if (table.GetInstance() != nullptr && table.GetInstance()->CheckLoaded() == 1) return true;
    }
    return false;
  }

  CSprAnimTable table;
};

// Laid on the ground and doubled at x 20: the 32-pixel ring spans x -12..52
// and z -32..32, which the view puts at 400 + 4 x and 300 - 3 z.
TEST_F(SampleBattleMarks, EveryMarkIsARingCentredOnItsPoint) {
  const uint32_t ring = kTargetMarkColour | 0xFF000000;
  for (int32_t id = 1; id <= 6; ++id) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(Ready(id));
    ViewGroundFromAbove();
    const float at[3] = {20.0f, 0.0f, 0.0f};
    const std::vector<uint32_t> frame = Drawn([&] { table.DrawInBattle(device_, at); });
    EXPECT_EQ(Str(Box(frame, ring)), Str({352, 204, 608, 396}));
    EXPECT_EQ(frame[300 * 800 + 480], kAnimBlack) << "the ring's middle is clear";
  }
}

}  // namespace
