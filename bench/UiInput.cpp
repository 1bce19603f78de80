// The UI system's per-frame input over 50 frame windows of 20 controls each:
// the mouse moves across the screen and clicks, so every frame picks the
// window under it, dispatches the move and, on clicks, activates and brings
// windows to the front.
#include "UiInput.h"
#include "CGWBase.h"
#include "CGWScreen.h"
#include "CGWUISystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class Control : public CGWBase {};

class Scene {
 public:
  Scene() : m_ui(800, 600) {
    auto* desktop = new CGWScreen;
    desktop->InitScreenWindow(&m_ui, 0, 0, 800, 600, GWS_INPUTPASS);
    m_ui.Init(desktop);
    constexpr uint32_t kFrame = GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION | GWS_BORDER | GWS_CLOSEBOX;
    for (int f = 0; f < 50; ++f) {
      m_windows.push_back(std::make_unique<Control>());
      CGWBase* frame = m_windows.back().get();
      frame->Create(&m_ui, u"frame", (f % 10) * 70, (f / 10) * 100, 200, 180, kFrame, 0, nullptr, nullptr, f,
                    0, 0);
      for (int c = 0; c < 20; ++c) {
        m_windows.push_back(std::make_unique<Control>());
        m_windows.back()->Create(&m_ui, u"c", (c % 5) * 36, (c / 5) * 30, 32, 26, GWS_VISIBLE, 0, frame,
                                 nullptr, c, 0, 0);
      }
    }
  }
  ~Scene() { m_ui.Term(); }

  void Frame(int step) {
    m_input.MoveTo((step * 7) % 800, (step * 3) % 600);
    if (step % 16 == 0) m_input.Button(0, true);
    if (step % 16 == 1) m_input.Button(0, false);
    m_input.Step(16);
    benchmark::DoNotOptimize(m_ui.ProcessInput(m_input.Mapper(), false, 0));
  }

 private:
  std::vector<std::unique_ptr<Control>> m_windows;
  CGWUISystem m_ui;
  UiInput m_input;
};

void BM_ProcessInput50x20(benchmark::State& state) {
  Scene scene;
  int step = 0;
  for (auto _ : state) scene.Frame(step++);
}
BENCHMARK(BM_ProcessInput50x20)->Unit(benchmark::kMicrosecond);

}  // namespace
