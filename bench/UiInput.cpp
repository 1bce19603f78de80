// The UI system's per-frame work over 50 frame windows of 20 controls each
// (ten labels, ten filled panels): the mouse moves across the screen and
// clicks, so every frame picks the window under it, dispatches the move and,
// on clicks, activates and brings windows to the front; then, with the
// software device, the whole UI is drawn: frames with edges, caption bars,
// close boxes and caption text from the UI image list, labels and panels.
// Also 30 frames of 10 stock controls each, skinned from the test skins:
// buttons (one face image at the button's size, and three pieces), check boxes (box and push-like),
// radio buttons, sliders, combo boxes, list boxes with their scroll bars,
// progress bars and border panels.
#include "BenchControls.h"
#include "BenchMouse.h"
#include "BenchPlayWindows.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "UiInput.h"
#include "FileSysInterface.h"
#include "SampleElmStatusSkin.h"
#include "SampleRefineSkin.h"
#include "ScratchFolder.h"
#include "UiSkinSet.h"
#include "UiTextureSet.h"

#include <CGWInventoryFrame.h>
#include <CGWScreen.h>
#include <CGWPlayWindows.h>
#include <CGWStaticText.h>
#include <CGWUIManager.h>
#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNPkdFileMap.h>
#include <Sys_CustomAssert.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNImageMap.h>
#include <ZivA_CNStdFont.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class Scene {
 public:
  Scene() : m_ui(800, 600) {
    auto* desktop = new CGWScreen;
    desktop->InitScreenWindow(&m_ui, 0, 0, 800, 600, GWS_INPUTPASS);
    m_ui.Init(nullptr, desktop);
  }
  virtual ~Scene() { m_ui.Term(); }

  // 50 frames of ten labels and ten filled panels.
  void BuildPanels() {
    for (int f = 0; f < 50; ++f) {
      CGWBase* frame = m_windows.AddFrame((f % 10) * 60, (f / 10) * 84, f);
      for (int c = 0; c < 20; ++c) {
        const int x = (c % 5) * 36, y = (c / 5) * 30;
        if (c % 2 == 0) {
          auto* label = m_windows.Add<CGWStaticText>();
          label->Create(&m_ui, u"ラベル", x, y, 32, 26, GWS_VISIBLE, GWS_EX_ST_LEFT, frame, nullptr, c, 0, 0);
        } else {
          CGWBase* panel = m_windows.Add<BenchPanel>();
          panel->Create(&m_ui, u"", x, y, 32, 26, GWS_VISIBLE | GWS_SKINBACK, 0, frame, nullptr, c, 0, 0);
          panel->SetBackColor(0xFF6080A0);
        }
      }
    }
  }

  // 30 frames of ten skinned stock controls; the skins must be readable when they are made.
  void BuildControls() {
    for (int f = 0; f < 30; ++f) m_windows.AddStockControls(m_windows.AddFrame((f % 6) * 100, (f / 6) * 84, f), f);
  }

  void Input(int step, const RECT& area = {0, 0, 800, 600}) {
    StepInputIn(step, area);
    benchmark::DoNotOptimize(m_ui.ProcessInput(m_input.Mapper(), false, 0));
  }
  // The inventory window at its place with 200 items on its first page.
  CGWInventoryFrame* BuildInventory200() {
    auto* inventory = m_windows.Add<CGWInventoryFrame>();
    inventory->Create(&m_ui, u"inventoryframe", 392, 126, 408, 400, 0x20105582 | GWS_VISIBLE, 0, nullptr, nullptr,
                      kWndInventory, 0, 0);
    for (int page = 0; page < CGWInventoryFrame::kPageCount; ++page) inventory->Page(page).SetMaxItemCount(-1);
    for (uint32_t i = 1; i <= 200; ++i)
      inventory->Page(0).InsertItem(-1, CGWInventoryFrame::kItemIconSet, i, 0, u"item", int(i % 7), i, 0);
    return inventory;
  }
  void StepInputIn(int step, const RECT& area) { StepBenchMouse(m_input, step, area, 16); }
  // The play screen's owner over this UI system, its windows built; false
  // when a window of the table could not be made.
  bool BuildPlayScreen(CGWUIManager& manager) {
    manager.Init(&m_ui, nullptr);
    return manager.InitPlayMain();
  }
  // One frame as the play task runs it: the UI manager's update, the mouse
  // moving within an area.
  void ManagerInput(CGWUIManager& manager, int step, const RECT& area = {0, 0, 800, 600}) {
    StepInputIn(step, area);
    benchmark::DoNotOptimize(manager.Update(m_input.Mapper(), false, false, 0));
  }
  // The windows of the play screen's table, as plain frames at their places
  // and sizes (the classes that fill them come with their windows).
  void BuildTableStandIns() {
    size_t count = 0;
    const t_PlayWindowRow* rows = PlayWindowRows(&count);
    for (size_t i = 0; i < count; ++i) {
      const t_PlayWindowRow& row = rows[i];
      CGWBase* frame = m_windows.Add<BenchPanel>();
      frame->Create(&m_ui, u"ウィンドウ", row.m_nX, row.m_nY, std::max(row.m_nWidth, 64), std::max(row.m_nHeight, 48),
                    BenchWindows::kFrameStyle, 0, nullptr, nullptr, row.m_dwId, 0, 0);
      frame->SetBackColor(0xFF304050);
    }
  }

 protected:
  BenchWindows m_windows{&m_ui};  // goes after the UI system, as the windows did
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
    zorvtest::WriteControlSkins(m_folder, "data");
    zorvtest::WriteButtonFaces(m_folder, "data", {80, 24});
    zorvtest::WriteElmStatusSkin(m_folder, "data");  // the status window's elemental rows
    zorvtest::WriteRefineSkin(m_folder, "data");     // the item synthesis window's
    m_interface = std::make_unique<FileSysInterface>((m_folder.Path() / "data").string().c_str());
    m_map.Init(&m_graphics, m_interface->m_pFileSys);
    m_interface->m_pGraphics = &m_graphics;
    m_interface->m_pImageMap = &m_map;
    m_fonts = new qvk::CNFontManager(&m_graphics);
    auto* font = new qvk::CNStdFont(&m_graphics);
    char face[32] = {};
    WideCharToMultiByte(932, 0, u"ＭＳ ゴシック", -1, face, sizeof(face), nullptr, nullptr);
    font->Create(face, SHIFTJIS_CHARSET, 16, qvk::NFONT_ANTIALIASED, nullptr, 512, 512, 4, 0xFFFFFF, 0,
                 0x202020);
    m_fonts->AddFont(m_ui.GetMetric(GWM_DEFAULT_FONT), qvk::TNref_ptr<qvk::CNFont>(font));
    m_interface->m_pFontMan = m_fonts;
    m_ui.GetImageSrc()->LoadAll();
    m_interface->m_pFileSys->WaitAll(true);
    m_interface->m_pFileSys->Update();
  }
  ~DrawnScene() override {
    m_ui.Term();
    if (g_pGameInterface == &m_client) {
      // The services are the scene's: the client's interface lets go of them.
      SetGameInterface(nullptr);
      qvk::g_pNGameInterface = m_interface.get();
      m_client.m_pFileSys = nullptr;
      m_client.m_pGraphics = nullptr;
      m_client.m_pImageMap = nullptr;
      m_client.m_pFontMan = nullptr;
      m_client.m_pPkdFileMap = nullptr;
      m_client.m_pImageBankMap = nullptr;
    }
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

  // The client's own interface over the scene's services, with an archive
  // and a bank map, as the play screen's windows find them in the game (the
  // guide figure's window reads its animations through them).
  void ServeTheClient() {
    m_pkdMap.Create(m_interface->m_pFileSys, "brim tav");
    m_banks.Init(m_interface->m_pFileSys, &m_graphics);
    m_client.m_pFileSys = m_interface->m_pFileSys;
    m_client.m_pGraphics = &m_graphics;
    m_client.m_pImageMap = &m_map;
    m_client.m_pFontMan = m_fonts;
    m_client.m_pPkdFileMap = &m_pkdMap;
    m_client.m_pImageBankMap = &m_banks;
    SetGameInterface(&m_client);
  }

  // Loads every texture the windows asked for.
  void FinishLoads() {
    m_interface->m_pFileSys->WaitAll(true);
    m_interface->m_pFileSys->Update();
  }
  void Draw(CGWUIManager* manager = nullptr) {
    IDirect3DDevice9* device = m_graphics.m_pd3dDevice;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    device->BeginScene();
    qvk::NDxSetRenderState(device, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetBlendMode(device, 0);
    if (manager != nullptr)
      manager->Draw(&m_graphics, 0);
    else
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
  qvk::CNPkdFileMap m_pkdMap;
  CImageBankMap m_banks;
  CGameInterfaceCl m_client;
};

void BM_ProcessInput50x20(benchmark::State& state) {
  Scene scene;
  scene.BuildPanels();
  int step = 0;
  for (auto _ : state) scene.Input(step++);
}
BENCHMARK(BM_ProcessInput50x20)->Unit(benchmark::kMicrosecond);

// One whole UI frame: input dispatch, then drawing (the device clear included).
void BM_InputAndDraw50x20(benchmark::State& state) {
  DrawnScene scene;
  scene.BuildPanels();
  int step = 0;
  scene.Draw();  // glyphs rendered once, as after the first frame
  for (auto _ : state) {
    scene.Input(step++);
    scene.Draw();
  }
}
BENCHMARK(BM_InputAndDraw50x20)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One whole UI frame of the 300 skinned controls: input dispatch, then drawing.
void BM_InputAndDrawSkinnedControls30x10(benchmark::State& state) {
  DrawnScene scene;
  scene.BuildControls();
  for (int i = 0; i < 10; ++i) {  // the skins' textures loaded and every window past its wait
    scene.FinishLoads();
    scene.Draw();
  }
  int step = 0;
  for (auto _ : state) {
    scene.Input(step++);
    scene.Draw();
  }
}
BENCHMARK(BM_InputAndDrawSkinnedControls30x10)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The play screen's UI frame: the UI manager's update (input, the message
// log, the key commands) and its drawing, with the play screen built and
// every window of its table that this client makes open at once;
// BM_PlayScreenStandIns puts plain frames at the table's places and sizes
// over them.
void PlayScreenFrame(benchmark::State& state, bool standIns) {
  DrawnScene scene;
  scene.ServeTheClient();
  CGWUIManager manager;
  if (!scene.BuildPlayScreen(manager)) {
    state.SkipWithError("the play screen's windows could not all be made");
    return;
  }
  const int open = OpenEveryTableWindow(manager);
  if (standIns) scene.BuildTableStandIns();
  for (int i = 0; i < 10; ++i) {  // the skins' textures loaded, the glyphs rendered
    scene.FinishLoads();
    scene.Draw(&manager);
  }
  int step = 0;
  for (auto _ : state) {
    scene.ManagerInput(manager, step++);
    scene.Draw(&manager);
  }
  state.counters["open_windows"] = open;
  state.counters["table_rows"] = static_cast<double>(kPlayWindowCount);
  manager.ReleasePlayMain();
}
void BM_PlayScreenFrame(benchmark::State& state) {
  PlayScreenFrame(state, false);
}
void BM_PlayScreenStandIns(benchmark::State& state) {
  PlayScreenFrame(state, true);
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PlayScreenStandIns)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The inventory with 200 items open beside the field: the inventory window
// filled and drawn with the other windows of a frame, the mouse over its grid.
void BM_InventoryDrawn200Items(benchmark::State& state) {
  DrawnScene scene;
  const RECT grid = scene.BuildInventory200()->Page(0).ClientRectScreen();
  for (int i = 0; i < 10; ++i) {
    scene.FinishLoads();
    scene.Draw();
  }
  int step = 0;
  for (auto _ : state) {
    scene.Input(step++, grid);
    scene.Draw();
  }
}
BENCHMARK(BM_InventoryDrawn200Items)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
