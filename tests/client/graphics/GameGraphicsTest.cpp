// The client's graphics object on the headless host: creation with its
// choices and fall-backs, the device events in their order, loss and reset,
// pause and window messages, dialog-box and display-change counters.
#include "AssertRecorder.h"
#include "CGameGraphicsCl.h"

#include <DX9_CNDxDeviceObjSetContainer.h>
#include <DX9_CNDxPalette.h>
#include <DX9_CNDxPaletteContainer.h>
#include <DX9_NDxFormat.h>
#include <Sys_CustomAssert.h>
#include <layer/d3d9_control.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The callbacks below are plain functions without a context argument, so what they see goes into
// these globals. The fixture empties them before each test.
std::vector<std::string> g_events;
std::vector<std::pair<HRESULT, int>> g_errors;
int g_renders = 0;

// Returns the code it was given, so the callback does not alter the failure. In these tests type 2
// marks a retry and type 1 the failure that ends the attempt.
HRESULT RecordError(HRESULT result, int type, const char*) {
  g_errors.emplace_back(result, type);
  return result;
}

HRESULT CountRender(qvk::CNDxGraphics*) {
  ++g_renders;
  return S_OK;
}

// Notes each device event; optionally keeps a default-pool texture across a
// loss, as a leaking device object would.
class Probe : public qvk::CNDxDeviceObj {
 public:
  Probe(qvk::CNDxGraphics* pGraphics, const char* name, bool leak = false)
      : CNDxDeviceObj(pGraphics), m_Name(name), m_bLeak(leak) {}
  // Covers a probe that never got its destroy event. OnDestroyDevice nulls the pointer after its
  // own release, so the texture is not released twice.
  ~Probe() override {
    if (m_pTexture) m_pTexture->Release();
  }
  HRESULT OnCreateDevice(qvk::CNDxGraphics*) override { return Note("create"); }
  HRESULT OnResetDevice(qvk::CNDxGraphics* pGraphics) override {
    // The null test keeps a second reset from overwriting the pointer and losing the first
    // texture. OnLostDevice does not release it: Direct3D 9 refuses to reset a device while a
    // default-pool resource is alive, and the leak test depends on that refusal.
    if (m_bLeak && m_pTexture == nullptr)
      pGraphics->m_pd3dDevice->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &m_pTexture, nullptr);
    return Note("reset");
  }
  HRESULT OnLostDevice(qvk::CNDxGraphics*) override { return Note("lost"); }
  HRESULT OnDestroyDevice(qvk::CNDxGraphics*) override {
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    return Note("destroy");
  }

 private:
  HRESULT Note(const char* event) {
    g_events.push_back(std::string(event) + " " + m_Name);
    return S_OK;
  }
  std::string m_Name;
  bool m_bLeak;
  IDirect3DTexture9* m_pTexture = nullptr;
};

class GameGraphics : public ::testing::Test {
 protected:
  // Injected device failures and the headless state outlast a single test, so they are cleared
  // before anything is created. The callbacks are set before a test can call Create, so that
  // errors during creation are recorded too.
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    layer::headless::Reset();
    layer::d3d9control::Clear();
    g_events.clear();
    g_errors.clear();
    g_renders = 0;
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "GraphicsTest";
    RegisterClassExA(&info);
    window_ = CreateWindowExA(0, "GraphicsTest", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    graphics_.SetDisplayErrorCallback(RecordError);
    graphics_.SetRenderCallback(CountRender);
  }
  // The graphics object shuts down first, while the window its device was made for still exists.
  // The window class can be unregistered only once its window is gone.
  void TearDown() override {
    graphics_.Shutdown();
    DestroyWindow(window_);
    UnregisterClassA("GraphicsTest", nullptr);
    layer::d3d9control::Clear();
  }
  // Without arguments this asks for a 16-bit windowed device of 800 x 600; startWindowed 0 asks
  // for full screen.
  HRESULT Create(int depth = 16, int startWindowed = 1) {
    return graphics_.Create(nullptr, window_, 800, 600, depth, 0, startWindowed, 1024);
  }

  HWND window_ = nullptr;
  CGameGraphicsCl graphics_;
};

TEST_F(GameGraphics, CreatesAWindowedDeviceInTheWantedDepth) {
  // Both depths run on the same object, so the second round also proves that Create works again
  // after Shutdown.
  for (auto [depth, format] : {std::pair{16, D3DFMT_R5G6B5}, std::pair{32, D3DFMT_X8R8G8B8}}) {
    ASSERT_EQ(Create(depth), S_OK);
    EXPECT_TRUE(graphics_.m_bInited);
    EXPECT_TRUE(graphics_.m_bActive);
    EXPECT_EQ(graphics_.GetPauseCount(), 0);
    EXPECT_EQ(graphics_.m_d3dsdBackBuffer.Format, format);
    EXPECT_EQ(graphics_.m_d3dsdBackBuffer.Width, 800u);
    EXPECT_EQ(graphics_.m_d3dsdBackBuffer.Height, 600u);
    EXPECT_TRUE(graphics_.m_d3dpp.Windowed);
    EXPECT_TRUE(graphics_.m_d3dpp.EnableAutoDepthStencil);
    EXPECT_EQ(graphics_.m_d3dpp.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(graphics_.m_d3dpp.Flags,
              DWORD(D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL | D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
    EXPECT_EQ(graphics_.m_d3dpp.PresentationInterval, DWORD(D3DPRESENT_INTERVAL_DEFAULT));
    // UsePureDevice defaults to 1: hardware processing on a pure device.
    EXPECT_EQ(graphics_.m_dwBehaviorFlags, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE));
    EXPECT_TRUE(graphics_.m_bTexture32Supported);
    EXPECT_NE(graphics_.m_pd3dEventQuery, nullptr);
    EXPECT_EQ(graphics_.m_nInitStage, 0);
    graphics_.Shutdown();
    EXPECT_FALSE(graphics_.m_bInited);
    EXPECT_EQ(graphics_.m_pd3dDevice, nullptr);
    EXPECT_EQ(graphics_.m_pDeviceObjContainer, nullptr);
    EXPECT_EQ(layer::d3d9control::LiveDevices(), 0);
    graphics_.SetPause(true);  // Create ends the pause the constructor holds
  }
  EXPECT_TRUE(g_errors.empty());
}

// The window the device is made for may still be hidden: a windowed device
// shows it where it was.
TEST_F(GameGraphics, AWindowedDeviceShowsItsWindowInItsPlace) {
  // Position and size all differ from the 0, 0 and 800 x 600 the fixture used, so a device that
  // moved the window or fitted it to the back buffer would be noticed.
  ASSERT_TRUE(SetWindowPos(window_, nullptr, 30, 40, 816, 639, SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_FALSE(IsWindowVisible(window_));
  ASSERT_EQ(Create(), S_OK);
  EXPECT_TRUE(IsWindowVisible(window_));
  RECT rect{};
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 816);
  EXPECT_EQ(rect.bottom - rect.top, 639);
}

TEST_F(GameGraphics, DeviceEventsReachTheContainersInTheirOrder) {
  // The containers exist only inside Create: register from the create callback.
  static Probe* normal = nullptr;
  static Probe* high = nullptr;
  static qvk::CNDxPalette* palette = nullptr;
  graphics_.SetDeviceCallbacks(nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(Create(), S_OK);
  normal = new Probe(&graphics_, "normal");
  high = new Probe(&graphics_, "high");
  palette = new qvk::CNDxPalette(&graphics_, 3);
  normal->SetContainer(graphics_.m_pDeviceObjContainer);
  high->SetContainer(graphics_.m_pDeviceObjHighContainer);
  palette->SetContainer(graphics_.m_pPaletteContainer);
  EXPECT_EQ(palette->Apply(), S_OK);
  EXPECT_EQ(palette->GetAppliedIndex(), 3);

  // Present itself succeeds on the lost device and only raises the flag. While the loss lasts,
  // RestoreLostDevice also returns S_OK but neither draws nor sends an event, hence 0 renders.
  layer::d3d9control::LoseDevices();
  EXPECT_EQ(graphics_.Present(), S_OK);
  EXPECT_TRUE(graphics_.m_bDeviceLost);
  EXPECT_EQ(graphics_.RestoreLostDevice(), S_OK);  // still lost: nothing drawn
  EXPECT_EQ(g_renders, 0);
  EXPECT_TRUE(g_events.empty());
  layer::d3d9control::EndDeviceLoss();
  EXPECT_EQ(graphics_.RestoreLostDevice(), S_OK);  // reset; the flag clears next frame
  EXPECT_TRUE(graphics_.m_bDeviceLost);
  // Loss reaches the high container first and reset reaches it last, so its objects are without
  // device resources for the whole time the normal ones are being rebuilt.
  EXPECT_EQ(g_events, (std::vector<std::string>{"lost high", "lost normal", "reset normal", "reset high"}));
  EXPECT_EQ(palette->GetAppliedIndex(), 3);
  // Recovery takes two calls: the one above reset the device, and this one finds it working,
  // clears the flag and draws the first frame.
  EXPECT_EQ(graphics_.RestoreLostDevice(), S_OK);
  EXPECT_FALSE(graphics_.m_bDeviceLost);
  EXPECT_EQ(g_renders, 1);

  g_events.clear();
  // Both containers hear of the loss before either hears of the destruction. The palette kept its
  // index 3 through the reset, but here it falls to -1, meaning not applied.
  graphics_.Cleanup3DEnvironment();
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"lost high", "lost normal", "destroy high", "destroy normal"}));
  EXPECT_EQ(palette->GetAppliedIndex(), -1);
  // The test still owns the reference it got from each new, so the objects outlive the cleanup and
  // can be asked about it before they are let go.
  for (qvk::CNDxDeviceObj* p :
       {static_cast<qvk::CNDxDeviceObj*>(normal), static_cast<qvk::CNDxDeviceObj*>(high),
        static_cast<qvk::CNDxDeviceObj*>(palette)})
    p->Release();
}

TEST_F(GameGraphics, AResetWithALeakedDefaultPoolTextureFailsAsASwitchFailure) {
  ASSERT_EQ(Create(), S_OK);
  auto* leaker = new Probe(&graphics_, "leaker", true);
  leaker->SetContainer(graphics_.m_pDeviceObjContainer);
  // The probe is registered after the device was created, so the event is sent by hand to make it
  // take its texture before the loss.
  leaker->OnResetDevice(&graphics_);
  layer::d3d9control::LoseDevices();
  graphics_.Present();
  layer::d3d9control::EndDeviceLoss();
  // The loss is over, so it is the reset itself that fails on the texture still held. The error
  // comes back as the return value and is also the last one reported.
  EXPECT_EQ(graphics_.RestoreLostDevice(), qvk::GRAPHICS_ERR_SWITCH_FAILED);
  ASSERT_FALSE(g_errors.empty());
  EXPECT_EQ(g_errors.back(), std::make_pair(qvk::GRAPHICS_ERR_SWITCH_FAILED, 1));
  graphics_.Cleanup3DEnvironment();
  leaker->Release();
}

TEST_F(GameGraphics, CreationFallsBackFromPureToHardwareToSoftware) {
  // One failure for the pure device is enough: the next attempt drops that flag and succeeds with
  // hardware processing.
  layer::d3d9control::FailCreateDevice(D3DCREATE_PUREDEVICE, 1);
  ASSERT_EQ(Create(), S_OK);
  EXPECT_EQ(graphics_.m_dwBehaviorFlags, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
  graphics_.Shutdown();
  graphics_.SetPause(true);
  // The pure attempt carries the hardware flag as well, so the two failures use up the pure and
  // the plain hardware attempt, and the third gets software processing. These fall-backs are not
  // reported as errors.
  layer::d3d9control::FailCreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, 2);
  ASSERT_EQ(Create(), S_OK);
  EXPECT_EQ(graphics_.m_dwBehaviorFlags, DWORD(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(GameGraphics, FailuresLeaveTheirStage) {
  layer::d3d9control::FailDirect3DCreate(true);
  EXPECT_EQ(Create(), qvk::GRAPHICS_ERR_D3D_UNAVAILABLE);
  EXPECT_EQ(graphics_.m_nInitStage, 4);
  graphics_.Shutdown();
  // Must be switched off again, or the next Create would stop at stage 4 once more and never reach
  // the creation of a device.
  layer::d3d9control::FailDirect3DCreate(false);
  // Every creation fails: windowed retries, each reported, then stage 7.
  layer::d3d9control::FailCreateDevice(0, 1000, D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(Create(), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(graphics_.m_nInitStage, 7);
  EXPECT_EQ(graphics_.m_pd3dDevice, nullptr);
  EXPECT_EQ(graphics_.m_pD3D, nullptr);
  int fallbacks = 0;
  // Adds one for each report of type 2. The bounds accept one to three retries, so the test does
  // not fix their exact number; the last report must be the final failure, type 1.
  for (auto [result, type] : g_errors) fallbacks += type == 2;
  EXPECT_GE(fallbacks, 1);
  EXPECT_LE(fallbacks, 3);
  EXPECT_EQ(g_errors.back(), std::make_pair(D3DERR_OUTOFVIDEOMEMORY, 1));
}

TEST_F(GameGraphics, PausesNestAndWindowMessagesHoldThem) {
  ASSERT_EQ(Create(), S_OK);
  LRESULT result = 0;
  // The pause is taken although the call returns false, which leaves the message to the window
  // procedure. While it is held, Present refuses with E_FAIL.
  EXPECT_FALSE(graphics_.HandleWindowMessage(window_, WM_SIZE, SIZE_MINIMIZED, 0, &result));
  EXPECT_FALSE(graphics_.m_bActive);
  EXPECT_EQ(graphics_.Present(), E_FAIL);
  graphics_.HandleWindowMessage(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600), &result);
  EXPECT_EQ(graphics_.GetPauseCount(), 0);
  EXPECT_TRUE(g_events.empty());  // same size: no reset
  graphics_.HandleWindowMessage(window_, WM_ENTERSIZEMOVE, 0, 0, &result);
  // A second enter message without an exit between them must not take a second pause: the count
  // stays 1, so the single exit below brings it back to 0.
  graphics_.HandleWindowMessage(window_, WM_ENTERSIZEMOVE, 0, 0, &result);
  EXPECT_EQ(graphics_.GetPauseCount(), 1);
  graphics_.HandleWindowMessage(window_, WM_EXITSIZEMOVE, 0, 0, &result);
  EXPECT_EQ(graphics_.GetPauseCount(), 0);
  EXPECT_FALSE(graphics_.HandleWindowMessage(window_, WM_NCHITTEST, 0, 0, &result));
  // The same message is answered or passed on depending on wParam: 0 is handled with TRUE as the
  // result, 4 is left to the caller.
  EXPECT_TRUE(graphics_.HandleWindowMessage(window_, WM_POWERBROADCAST, 0, 0, &result));
  EXPECT_EQ(result, TRUE);
  EXPECT_FALSE(graphics_.HandleWindowMessage(window_, WM_POWERBROADCAST, 4, 0, &result));
  EXPECT_EQ(graphics_.Present(), S_OK);
  // No pause is held at this point, as the Present just before shows, so it is the closing state
  // alone that makes the next one fail.
  graphics_.SetClosing();
  EXPECT_EQ(graphics_.Present(), E_FAIL);
}

TEST_F(GameGraphics, DialogBoxModeAndDisplayChangeLockCount) {
  // Misuse on purpose: each refusal reports.
  testsupport::ExpectAssert("m_iSetDialogBoxMode > 0");
  testsupport::ExpectAssert("m_iForbitDisplayChange > 0");
  ASSERT_EQ(Create(), S_OK);
  // A pop without a push still returns S_OK; the refusal shows in the assertion and in the count,
  // which does not go below 0. After that, two pushes and two pops pass through 1 back to 0.
  EXPECT_EQ(graphics_.PopDialogBoxMode(), S_OK);  // no holder: stays 0
  EXPECT_EQ(graphics_.m_iSetDialogBoxMode, 0);
  EXPECT_EQ(graphics_.PushDialogBoxMode(), S_OK);
  EXPECT_EQ(graphics_.PushDialogBoxMode(), S_OK);
  EXPECT_EQ(graphics_.PopDialogBoxMode(), S_OK);
  EXPECT_EQ(graphics_.m_iSetDialogBoxMode, 1);
  EXPECT_EQ(graphics_.PopDialogBoxMode(), S_OK);
  EXPECT_EQ(graphics_.m_iSetDialogBoxMode, 0);
  graphics_.ForbidDisplayChange();
  graphics_.ForbidDisplayChange();
  // Returns the number of locks still held: 2 becomes 1, then 0. The third call has no lock to
  // give back, so it asserts and stays at 0.
  EXPECT_EQ(graphics_.PermitDisplayChange(), 1);
  EXPECT_EQ(graphics_.PermitDisplayChange(), 0);
  EXPECT_EQ(graphics_.PermitDisplayChange(), 0);
  graphics_.Shutdown();
  EXPECT_EQ(graphics_.GetForbidDisplayChange(), 0);
  graphics_.SetPause(true);
}

TEST_F(GameGraphics, FullScreenModesComeFromTheModeList) {
  ShowWindow(window_, SW_SHOW);
  ASSERT_EQ(Create(16, 0), S_OK);
  EXPECT_FALSE(graphics_.m_d3dpp.Windowed);
  EXPECT_EQ(graphics_.GetSettings().Fullscreen_DisplayMode.Width, 800u);
  EXPECT_EQ(graphics_.GetSettings().Fullscreen_DisplayMode.Height, 600u);
  EXPECT_EQ(graphics_.m_d3dpp.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(graphics_.m_d3dDisplayMode.RefreshRate, 60u);
  // Dialog-box mode is allowed: the full-screen back buffer is lockable.
  EXPECT_TRUE(graphics_.m_d3dpp.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
  EXPECT_EQ(GetWindowLongA(window_, GWL_STYLE),
            LONG(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU));
  // The client's cursor mode -1: the procedure keeps its own cursor handling.
  LRESULT result = 0;
  // The return value and the result are separate: the result is set to TRUE here, yet the false
  // return leaves the message to the window procedure.
  EXPECT_FALSE(graphics_.HandleWindowMessage(window_, WM_SETCURSOR, 0, 0, &result));
  EXPECT_EQ(result, TRUE);
  // In full screen the whole window counts as client area, so it has no border or caption to drag.
  // The same message is not handled for a windowed device.
  EXPECT_TRUE(graphics_.HandleWindowMessage(window_, WM_NCHITTEST, 0, 0, &result));
  EXPECT_EQ(result, HTCLIENT);
  // Maximised from minimised: one pause released.
  graphics_.HandleWindowMessage(window_, WM_SIZE, SIZE_MINIMIZED, 0, &result);
  EXPECT_EQ(graphics_.GetPauseCount(), 1);
  graphics_.HandleWindowMessage(window_, WM_SIZE, SIZE_MAXIMIZED, 0, &result);
  EXPECT_EQ(graphics_.GetPauseCount(), 0);
  // A width the list lacks: the desktop's size is taken (the headless desktop is 1024x768).
  graphics_.Shutdown();
  graphics_.SetPause(true);
  // 1000 x 600 is not in the mode list, so both dimensions are replaced, not just the width: the
  // result is 1024 x 768 and not 1024 x 600. The depth of 32 is still honoured.
  ASSERT_EQ(graphics_.Create(nullptr, window_, 1000, 600, 32, 0, 0, 1024), S_OK);
  EXPECT_EQ(graphics_.GetSettings().Fullscreen_DisplayMode.Width, 1024u);
  EXPECT_EQ(graphics_.GetSettings().Fullscreen_DisplayMode.Height, 768u);
  EXPECT_EQ(graphics_.m_d3dpp.BackBufferFormat, D3DFMT_X8R8G8B8);
}

// Notes the placement messages the window gets, with their arguments.
LRESULT CALLBACK RecordPlacement(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Valid only in the two WINDOWPOS cases. For WM_MOVE and WM_SIZE lParam holds two packed 16-bit
  // numbers, so the pointer must not be read there.
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  switch (message) {
    case WM_STYLECHANGED:
      // styleNew is unsigned, so a style with the top bit WS_POPUP is written as a large positive
      // number, as in the text expected below.
      g_events.push_back("style " + std::to_string(reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew));
      break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      g_events.push_back(std::string(message == WM_WINDOWPOSCHANGING ? "changing " : "changed ") +
                         std::to_string(pos->x) + "," + std::to_string(pos->y) + " " +
                         std::to_string(pos->cx) + "x" + std::to_string(pos->cy));
      break;
    case WM_MOVE:
      g_events.push_back("move " + std::to_string(LOWORD(lParam)) + "," + std::to_string(HIWORD(lParam)));
      break;
    case WM_SIZE:
      g_events.push_back("size " + std::to_string(LOWORD(lParam)) + "x" + std::to_string(HIWORD(lParam)));
      break;
  }
  // Must be passed on: the default procedure sends WM_MOVE and WM_SIZE in answer to
  // WM_WINDOWPOSCHANGED, so without this call the last two expected events would be missing.
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(GameGraphics, FullScreenCoversTheDesktopWithoutAFrameAndWindowedComesBack) {
  // A place away from the origin, so that the return to windowed mode can be told from a window
  // left at 0, 0.
  ASSERT_TRUE(MoveWindow(window_, 100, 50, 800, 600, FALSE));
  ShowWindow(window_, SW_SHOW);
  ASSERT_EQ(Create(32), S_OK);
  // The recorder goes in after Create, so the messages of the creation itself are not noted.
  SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPlacement));
  // Asks the headless host where the surface really lies, apart from what the window reports.
  // Left, top, right and bottom are written out, so 800 x 600 at 100, 50 reads 100,50,900,650.
  const auto placement = [this] {
    RECT rect{};
    bool bordered = false;
    EXPECT_TRUE(layer::headless::SurfacePlacement(window_, &rect, &bordered));
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom) + (bordered ? " framed" : " bare");
  };
  // Draws and presents one frame. The host's count runs on through the whole test, so the expected
  // numbers 1, 2 and 3 also prove that the mode changes present nothing themselves. The frame
  // stays 800 x 600 even while the window covers 1024 x 768.
  const auto presents = [this](int count) {
    EXPECT_EQ(graphics_.RestoreLostDevice(), S_OK);
    EXPECT_EQ(graphics_.Present(), S_OK);
    const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window_);
    EXPECT_EQ(frame.count, count);
    EXPECT_EQ(frame.width, 800);
    EXPECT_EQ(frame.height, 600);
  };
  presents(1);

  g_events.clear();
  // The style has to change before the window is placed, and the placement must come as a single
  // change: one changing and changed pair, then one move and one size.
  ASSERT_EQ(graphics_.SetWindowMode(3), S_OK);
  // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU; the headless desktop is 1024x768.
  EXPECT_EQ(g_events, (std::vector<std::string>{"style 2517106688", "changing 0,0 1024x768",
                                                "changed 0,0 1024x768", "move 0,0", "size 1024x768"}));
  RECT rect{};
  GetWindowRect(window_, &rect);
  EXPECT_EQ(placement(), "0,0,1024,768 bare");
  EXPECT_EQ(rect.right - rect.left, 1024);
  EXPECT_TRUE(IsWindowVisible(window_));
  presents(2);

  g_events.clear();
  ASSERT_EQ(graphics_.SetWindowMode(2), S_OK);
  // WS_OVERLAPPED | WS_VISIBLE, then the windowed rectangle it had.
  EXPECT_EQ(g_events, (std::vector<std::string>{"style 268435456", "changing 100,50 800x600",
                                                "changed 100,50 800x600", "move 100,50", "size 800x600"}));
  EXPECT_EQ(placement(), "100,50,900,650 framed");
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height. They must
  // match the back buffer again after the return.
  GetClientRect(window_, &rect);
  EXPECT_EQ(rect.right, 800);
  EXPECT_EQ(rect.bottom, 600);
  presents(3);
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(GameGraphics, ALeakedDeviceReferenceIsReportedAtCleanup) {
  ASSERT_EQ(Create(), S_OK);
  graphics_.m_pd3dDevice->AddRef();
  // The pointer is copied first, since the cleanup gives up the object's own. The extra reference
  // keeps the device alive past the cleanup, which reports it; the final Release returns 0, so the
  // test's reference was the only one left.
  IDirect3DDevice9* device = graphics_.m_pd3dDevice;
  graphics_.Cleanup3DEnvironment();
  ASSERT_FALSE(g_errors.empty());
  EXPECT_EQ(g_errors.back(), std::make_pair(qvk::GRAPHICS_ERR_DEVICE_REFERENCED, 1));
  EXPECT_EQ(device->Release(), 0u);
}

// Needs no device and does not use the fixture, so it sets the assert options itself.
TEST(DxFormat, BytesPitchAndNames) {
  // Misuse on purpose: each refusal reports.
  testsupport::ExpectAssert("!\"NDxGetFormatBytes: a format without a pixel size\"", 2);
  testsupport::ExpectAssert("!\"NDxGetFormatName: unknown format\"");
  qvk::NSetAssertOptions(11);
  struct Case {
    D3DFORMAT format;
    UINT bytes;
    // The bytes are those a row needs per pixel of width. DXT1 stores 8 bytes for a block four
    // pixels wide, hence 2; DXT5 stores 16, hence 4. UYVY has no size here and gives 0; both the
    // size and the pitch call assert on it, which makes the two reports expected above.
    const char* name;
  } cases[] = {{D3DFMT_A8, 1, "D3DFMT_A8"},
               {D3DFMT_R5G6B5, 2, "D3DFMT_R5G6B5"},
               {D3DFMT_DXT1, 2, "D3DFMT_DXT1"},
               {D3DFMT_R8G8B8, 3, "D3DFMT_R8G8B8"},
               {D3DFMT_A8R8G8B8, 4, "D3DFMT_A8R8G8B8"},
               {D3DFMT_DXT5, 4, "D3DFMT_DXT5"},
               {D3DFMT_G32R32F, 8, "D3DFMT_G32R32F"},
               {D3DFMT_A32B32G32R32F, 16, "D3DFMT_A32B32G32R32F"},
               {D3DFMT_UYVY, 0, "D3DFMT_UYVY"}};
  for (const Case& c : cases) {
    EXPECT_EQ(qvk::NDxGetFormatBytes(c.format), c.bytes) << c.name;
    EXPECT_EQ(qvk::NDxCalcFormatPitch(c.format, 10), c.bytes * 10) << c.name;
    EXPECT_STREQ(qvk::NDxGetFormatName(c.format), c.name);
  }
  // A value outside the known formats still gives a printable name and not null, besides its
  // assertion.
  EXPECT_STREQ(qvk::NDxGetFormatName(static_cast<D3DFORMAT>(12345)), "D3DFMT_ERROR");
}

}  // namespace
