// The UI system's per-frame work over 50 frame windows of 20 controls each
// (ten labels, ten filled panels): the mouse moves across the screen and
// clicks, so every frame picks the window under it, dispatches the move and,
// on clicks, activates and brings windows to the front; then, with the
// software device, the whole UI is drawn: frames with edges, caption bars,
// close boxes and caption text from the UI image list, labels and panels.
#include "FileSysInterface.h"
#include "ScratchFolder.h"
#include "UiInput.h"
#include "UiTextureSet.h"

#include <CGWBase.h>
#include <CGWScreen.h>
#include <CGWStaticText.h>
#include <CGWUISystem.h>
#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CustomAssert.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNImageMap.h>
#include <ZivA_CNStdFont.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class Panel : public CGWBase {};

class Scene {
 public:
  Scene() : m_ui(800, 600) {
    auto* desktop = new CGWScreen;
    desktop->InitScreenWindow(&m_ui, 0, 0, 800, 600, GWS_INPUTPASS);
    m_ui.Init(nullptr, desktop);
    constexpr uint32_t kFrame =
        GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION | GWS_BORDER | GWS_CLOSEBOX | GWS_SKINBACK;
    for (int f = 0; f < 50; ++f) {
      CGWBase* frame = Add(std::make_unique<Panel>());
      frame->Create(&m_ui, u"ウィンドウ", (f % 10) * 60, (f / 10) * 84, 200, 180, kFrame, 0, nullptr, nullptr, f,
                    0, 0);
      frame->SetBackColor(0xFF304050);
      for (int c = 0; c < 20; ++c) {
        const int x = (c % 5) * 36, y = (c / 5) * 30;
        if (c % 2 == 0) {
          auto* label = static_cast<CGWStaticText*>(Add(std::make_unique<CGWStaticText>()));
          label->Create(&m_ui, u"ラベル", x, y, 32, 26, GWS_VISIBLE, GWS_EX_ST_LEFT, frame, nullptr, c, 0, 0);
        } else {
          CGWBase* panel = Add(std::make_unique<Panel>());
          panel->Create(&m_ui, u"", x, y, 32, 26, GWS_VISIBLE | GWS_SKINBACK, 0, frame, nullptr, c, 0, 0);
          panel->SetBackColor(0xFF6080A0);
        }
      }
    }
  }
  virtual ~Scene() { m_ui.Term(); }

  void Input(int step) {
    m_input.MoveTo((step * 7) % 800, (step * 3) % 600);
    if (step % 16 == 0) m_input.Button(0, true);
    if (step % 16 == 1) m_input.Button(0, false);
    m_input.Step(16);
    benchmark::DoNotOptimize(m_ui.ProcessInput(m_input.Mapper(), false, 0));
  }

 protected:
  CGWBase* Add(std::unique_ptr<CGWBase> w) {
    m_windows.push_back(std::move(w));
    return m_windows.back().get();
  }

  std::vector<std::unique_ptr<CGWBase>> m_windows;
  CGWUISystem m_ui;
  UiInput m_input;
};

// The scene on the software device with the UI textures loaded and a 16-pixel font.
class DrawnScene : public Scene {
 public:
  DrawnScene() {
    qvk::NSetAssertOptions(11);
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "UiBench";
    RegisterClassExA(&info);
    m_window =
        CreateWindowExA(0, "UiBench", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    m_graphics.Create(nullptr, m_window, 800, 600, 32, 0, 1, 256);
    qvk::NDxDrawInit(64);
    zorvtest::WriteUiTextureSet(m_folder, "data");
    m_interface = std::make_unique<FileSysInterface>((m_folder.Path() / "data").string().c_str());
    m_map.Init(&m_graphics, m_interface->m_pFileSys);
    m_interface->m_pGraphics = &m_graphics;
    m_interface->m_pImageMap = &m_map;
    m_fonts = new qvk::CNFontManager(&m_graphics);
    auto* font = new qvk::CNStdFont(&m_graphics);
    char face[32] = {};
    WideCharToMultiByte(932, 0, u"ＭＳ ゴシック", -1, face, sizeof(face), nullptr, nullptr);
    font->Create(face, SHIFTJIS_CHARSET, 16, qvk::NFONT_ANTIALIASED, nullptr, 512, 512, 4, 0xFFFFFF, 0, 0x202020);
    m_fonts->AddFont(m_ui.GetMetric(GWM_DEFAULT_FONT), qvk::TNref_ptr<qvk::CNFont>(font));
    m_interface->m_pFontMan = m_fonts;
    m_ui.GetImageSrc()->LoadAll();
    m_interface->m_pFileSys->WaitAll(true);
    m_interface->m_pFileSys->Update();
  }
  ~DrawnScene() override {
    m_ui.Term();
    m_ui.ReleaseUIImages();
    m_interface->m_pFontMan = nullptr;
    delete m_fonts;
    m_map.Term();
    m_interface->m_pImageMap = nullptr;
    m_interface->m_pGraphics = nullptr;
    m_interface.reset();
    qvk::NDxDrawTerm();
    m_graphics.Shutdown();
    DestroyWindow(m_window);
  }

  void Draw() {
    IDirect3DDevice9* device = m_graphics.m_pd3dDevice;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    device->BeginScene();
    qvk::NDxSetRenderState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetBlendMode(device, 0);
    m_ui.Draw(&m_graphics, 0);
    device->EndScene();
    m_fonts->Update();
  }

 private:
  HWND m_window = nullptr;
  qvk::CNDxGraphics m_graphics;
  ScratchFolder m_folder;
  std::unique_ptr<FileSysInterface> m_interface;
  qvk::CNImageMap m_map;
  qvk::CNFontManager* m_fonts = nullptr;
};

void BM_ProcessInput50x20(benchmark::State& state) {
  Scene scene;
  int step = 0;
  for (auto _ : state) scene.Input(step++);
}
BENCHMARK(BM_ProcessInput50x20)->Unit(benchmark::kMicrosecond);

// One whole UI frame: input dispatch, then drawing (the device clear included).
void BM_InputAndDraw50x20(benchmark::State& state) {
  DrawnScene scene;
  int step = 0;
  scene.Draw();  // glyphs rendered once, as after the first frame
  for (auto _ : state) {
    scene.Input(step++);
    scene.Draw();
  }
}
BENCHMARK(BM_InputAndDraw50x20)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
