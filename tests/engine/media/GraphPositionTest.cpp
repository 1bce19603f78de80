// The graph's position on the test clock across Run, Pause and Stop, and
// the state each leaves the graph in.
#include <dshow.h>
#include <layer/clock.h>
#include <layer/headless.h>
#include <objbase.h>

#include "MediaWriter.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr LONGLONG kUnitsPerMs = 10000;  // positions are in 100-ns units

// Provides the clock and a tone but no graph, since the cases need a fresh one each. Two seconds
// of tone are ample: the longest case runs for 400 ms, and even counting the halt stays below a
// second.
class GraphPosition : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::SetAudioDevices({"Headless Output"});
    layer::UseTestClock(true);
    ASSERT_TRUE(zorvtest::WriteTone((m_folder.Path() / "tone.ogg").string(), zorvtest::Tone{2.0}));
  }
  void TearDown() override { layer::UseTestClock(false); }

  ScratchFolder m_folder;
};

TEST_F(GraphPosition, PauseAndStopHoldThePositionAndRunGoesOnFromIt) {
  struct Case {
    const char* name;
    uint32_t runFirst;  // ms of running before the halt; 0: halted before any run
    // Holds the method that halts the graph, so that Pause and Stop go through the same steps.
    HRESULT (IMediaControl::*halt)();
    OAFilterState state;
  };
  const Case cases[] = {
      {"paused while running", 300, &IMediaControl::Pause, State_Paused},
      {"stopped while running", 300, &IMediaControl::Stop, State_Stopped},
      {"paused before running", 0, &IMediaControl::Pause, State_Paused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IGraphBuilder* graph = nullptr;
    // A graph takes one file and keeps its position when stopped, so a graph reused from the last
    // case would not start at 0.
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&graph)),
              S_OK);
    const std::string path = (m_folder.Path() / "tone.ogg").string();
    ASSERT_EQ(graph->RenderFile(std::u16string(path.begin(), path.end()).c_str(), nullptr), S_OK);
    IMediaControl* control = nullptr;
    IMediaSeeking* seeking = nullptr;
    IMediaEvent* events = nullptr;
    ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)), S_OK);
    const auto position = [&] {
      // -1 is no valid position, so a call that succeeds without writing its result is noticed.
      LONGLONG now = -1;
      EXPECT_EQ(seeking->GetCurrentPosition(&now), S_OK);
      return now;
    };
    const auto state = [&] {
      OAFilterState now = -1;
      EXPECT_EQ(control->GetState(0, &now), S_OK);
      return now;
    };
    EXPECT_EQ(state(), State_Stopped);
    if (c.runFirst > 0) {
      ASSERT_EQ(control->Run(), S_OK);
      EXPECT_EQ(state(), State_Running);
      layer::AdvanceTestClock(c.runFirst);
    }
    ASSERT_EQ((control->*c.halt)(), S_OK);
    EXPECT_EQ(state(), c.state);
    // 300 ms give 3000000 units; the case that never ran stays at 0.
    EXPECT_EQ(position(), c.runFirst * kUnitsPerMs);
    LONG code = 0;
    EXPECT_EQ(events->WaitForCompletion(0, &code), VFW_E_WRONG_STATE);  // not running
    // If the halt did not hold the clock, the first two cases would now stand at 800 ms instead of
    // 300.
    layer::AdvanceTestClock(500);
    EXPECT_EQ(position(), c.runFirst * kUnitsPerMs) << "the clock moved while halted";
    ASSERT_EQ(control->Run(), S_OK);
    EXPECT_EQ(state(), State_Running);
    layer::AdvanceTestClock(100);
    // Running goes on from the held position: 300 + 100 ms make 4000000, and the third case
    // reaches 1000000.
    EXPECT_EQ(position(), (c.runFirst + 100) * kUnitsPerMs);
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(state(), State_Stopped);
    // Stop keeps the position as well; it does not rewind to the start.
    EXPECT_EQ(position(), (c.runFirst + 100) * kUnitsPerMs);
    // The queried interfaces and the graph hold a reference each, so all four must be released
    // before the next case.
    for (IUnknown* p : std::initializer_list<IUnknown*>{events, seeking, control, graph}) p->Release();
  }
}

}  // namespace
