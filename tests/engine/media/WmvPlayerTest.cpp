// The video player over the DirectShow layer: fitting the video into its
// owner, playing a generated clip to its end with its frames in the video
// window, and releasing everything.
#include "DX9_CNDsWmvPlayer.h"

#include "AssertRecorder.h"
#include "Eventually.h"
#include "MediaWriter.h"
#include "ScratchFolder.h"

#include <d3d9.h>
#include <layer/clock.h>
#include <layer/headless.h>
#include <layer/video.h>

#include <gtest/gtest.h>

namespace {

using zorvtest::Clip;

// Supplies the owner window, the test clock and generated clips. The tests follow the player's own
// order: Open, SetOwnerWindow, FitToOwner, Run, then Stop and Close, and look at the result
// through the layer's list of video windows.
class WmvPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::SetAudioDevices({"Headless Output"});
    layer::UseTestClock(true);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "MovieWindow";
    RegisterClassExA(&wc);
    // A popup without a border has a client area of the full 800 x 600, on which the expected
    // placements rest.
    m_owner = CreateWindowExA(0, "MovieWindow", "movie", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(m_owner, nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_owner);
    layer::UseTestClock(false);
  }
  // Writes the clip into the scratch folder and returns its path; a failed write is recorded, and
  // the path is returned all the same.
  std::string Movie(const std::string& name, Clip clip) {
    const std::string path = (m_folder.Path() / name).string();
    EXPECT_TRUE(zorvtest::WriteClip(path, clip));
    return path;
  }
  // The RECT carries left, top, width and height, not four edges, to match the expected values of
  // the fitting test.
  RECT Placed(qvk::CNDsWmvPlayer& player) {
    LONG l = 0, t = 0, w = 0, h = 0;
    player.m_pVideoWindow->GetWindowPosition(&l, &t, &w, &h);
    return RECT{l, t, w, h};
  }

  ScratchFolder m_folder;
  HWND m_owner = nullptr;
};

TEST_F(WmvPlayerTest, VideoIsFittedIntoTheOwner) {
  // A video that fits is centred: (800 - 640) / 2 = 80. A larger one is shrunk even without
  // stretch: 1280 x 720 by 0.625 to 800 x 450, top 75. With stretch the proportions stay: 720 x
  // 480 by 800 / 720 gives a height of 533.3, cut to 533, and a top of 33.5, cut to 33.
  const struct {
    int width;
    int height;
    bool stretch;
    RECT expected;  // left, top, width, height
  } cases[] = {
      {640, 480, false, {80, 60, 640, 480}}, {640, 480, true, {0, 0, 800, 600}},
      {1280, 720, false, {0, 75, 800, 450}}, {720, 480, true, {0, 33, 800, 533}},
      {800, 600, false, {0, 0, 800, 600}},   {801, 600, false, {0, 0, 800, 599}},
  };
  for (const auto& c : cases) {
    Clip clip;
    clip.width = c.width;
    clip.height = c.height;
    clip.colours = {0x808080};
    const std::string path = Movie("fit.avi", clip);
    qvk::CNDsWmvPlayer player;
    ASSERT_TRUE(player.Open(path.c_str(), nullptr));
    ASSERT_TRUE(player.SetOwnerWindow(m_owner));
    ASSERT_TRUE(player.FitToOwner(c.stretch));
    const RECT placed = Placed(player);
    EXPECT_EQ(placed.left, c.expected.left) << c.width << "x" << c.height;
    EXPECT_EQ(placed.top, c.expected.top) << c.width << "x" << c.height;
    EXPECT_EQ(placed.right, c.expected.right) << c.width << "x" << c.height;
    EXPECT_EQ(placed.bottom, c.expected.bottom) << c.width << "x" << c.height;
    // The next case writes to the same file name, so the player lets go of it first.
    player.Close();
  }
}

TEST_F(WmvPlayerTest, ClipPlaysToItsEndInTheOwnersChildWindow) {
  Clip clip;
  clip.width = 160;
  clip.height = 120;
  clip.colours = {0xFF0000, 0x00FF00, 0x0000FF};
  clip.withTone = true;
  const std::string path = Movie("clip.wmv", clip);
  // On the heap, so that the test can destroy it and still look at what is left.
  auto* player = new qvk::CNDsWmvPlayer;
  ASSERT_TRUE(player->Open(path.c_str(), nullptr));
  ASSERT_TRUE(player->SetOwnerWindow(m_owner));
  // Hidden with auto-show off, so that Run does not bring the window up before put_Visible asks
  // for it.
  player->m_pVideoWindow->put_AutoShow(OAFALSE);
  player->m_pVideoWindow->put_Visible(OAFALSE);
  // Needs the owner set above, whose client area it centres the video in: (800 - 160) / 2 = 320
  // and (600 - 120) / 2 = 240.
  ASSERT_TRUE(player->FitToOwner(false));
  EXPECT_TRUE(player->SetVolume(10.0f));
  EXPECT_FALSE(player->IsPlaying());
  ASSERT_TRUE(player->Run());
  player->HideCursor();
  player->m_pVideoWindow->put_Visible(OATRUE);
  EXPECT_TRUE(player->IsPlaying());
  layer::AdvanceTestClock(150);
  // The second picture (100 ms in, after the sound's start padding) is the one due.
  ASSERT_TRUE(Eventually([] { return layer::VideoWindows().at(0).frame.time >= 1000000; }));
  const layer::VideoWindowState shown = layer::VideoWindows().at(0);
  // No picture may be ahead of the clock, which stands at 150 ms.
  EXPECT_LE(shown.frame.time, 1500000);
  EXPECT_EQ(shown.owner, m_owner);
  EXPECT_TRUE(shown.visible);
  EXPECT_TRUE(shown.hideCursor);
  EXPECT_EQ(shown.rect.left, 320);
  EXPECT_EQ(shown.rect.top, 240);
  EXPECT_EQ(shown.rect.right, 480);
  ASSERT_EQ(shown.frame.width, 160);
  // Row 60, column 80 of a 160 x 120 picture, its centre. The colour is checked by thresholds
  // because the clip is compressed.
  const uint32_t centre = shown.frame.argb[60 * 160 + 80];
  EXPECT_GT((centre >> 8) & 0xFF, 200u);  // the second frame is green
  EXPECT_LT((centre >> 16) & 0xFF, 60u);
  // 350 ms in total, past the three pictures of 100 ms each.
  layer::AdvanceTestClock(200);
  ASSERT_TRUE(Eventually([&] { return !player->IsPlaying(); }));  // the end, with no call in between
  player->Stop();
  player->Close();
  EXPECT_EQ(player->m_pVideoWindow, nullptr);
  delete player;
  EXPECT_TRUE(layer::VideoWindows().empty());  // the graph is gone with its window
  EXPECT_FALSE(layer::headless::AudioOpen());  // and its sound
}

TEST_F(WmvPlayerTest, MovieWithoutSoundTakesAVolume) {
  const std::string path = Movie("silent.avi", Clip{});
  qvk::CNDsWmvPlayer player;
  ASSERT_TRUE(player.Open(path.c_str(), ""));
  // The player reports success although a graph without sound has no volume to set.
  EXPECT_TRUE(player.SetVolume(5.0f));
  EXPECT_TRUE(player.SetOwnerWindow(reinterpret_cast<HWND>(0x1234)));  // not a window: detached
  EXPECT_TRUE(player.FitToOwner(true));                                // nothing to fit
}

TEST_F(WmvPlayerTest, UnreadableMovieFailsToOpen) {
  m_folder.Write("bad.wmv", std::string(1000, '\x01'));
  qvk::CNDsWmvPlayer player;
  // The assert is announced before Open, which raises it and returns false.
  testsupport::ExpectAssert("bOpen");
  EXPECT_FALSE(player.Open((m_folder.Path() / "bad.wmv").string().c_str(), nullptr));
  EXPECT_EQ(player.m_pVideoWindow, nullptr);
  // After a failed Open these two just answer false; FitToOwner below also asserts, as it needs
  // the video window.
  EXPECT_FALSE(player.Run());
  EXPECT_FALSE(player.IsPlaying());
  testsupport::ExpectAssert("m_pVideoWindow != 0");
  EXPECT_FALSE(player.FitToOwner(false));
}

TEST_F(WmvPlayerTest, DestroyingAPlayingMovieSilencesAndReleasesIt) {
  const std::string path = Movie("long.avi", Clip{});
  auto* player = new qvk::CNDsWmvPlayer;
  ASSERT_TRUE(player->Open(path.c_str(), nullptr));
  ASSERT_TRUE(player->SetOwnerWindow(m_owner));
  ASSERT_TRUE(player->Run());
  // Deleting without Stop raises this assert, but the destructor still has to take the video
  // window down.
  testsupport::ExpectAssert("!\"the movie is still playing\"");
  delete player;
  EXPECT_TRUE(layer::VideoWindows().empty());
}

TEST_F(WmvPlayerTest, PresentedFrameShowsTheMovieInItsChildWindowsPlace) {
  // The main window (800 x 600, m_owner) holds the movie window at (100, 50);
  // a 160 x 120 movie centred in its 320 x 240 client area lands at (180, 110).
  HWND movieWindow = CreateWindowExA(0, "MovieWindow", "", WS_CHILD | WS_VISIBLE, 100, 50, 320, 240, m_owner,
                                     nullptr, nullptr, nullptr);
  ASSERT_NE(movieWindow, nullptr);
  Clip clip;
  clip.width = 160;
  clip.height = 120;
  // Two pictures of the same colour, so it does not matter which one is showing when the frame is
  // presented.
  clip.colours = {0x00FF00, 0x00FF00};
  const std::string path = Movie("green.avi", clip);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS p{};
  // The back buffer is as large as the main window's client area, so a pixel's position equals its
  // window coordinate.
  p.BackBufferWidth = 800;
  p.BackBufferHeight = 600;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = m_owner;
  p.Windowed = TRUE;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, m_owner, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
            D3D_OK);
  qvk::CNDsWmvPlayer player;
  ASSERT_TRUE(player.Open(path.c_str(), nullptr));
  ASSERT_TRUE(player.SetOwnerWindow(movieWindow));
  ASSERT_TRUE(player.FitToOwner(false));
  ASSERT_TRUE(player.Run());
  layer::AdvanceTestClock(50);
  // The picture must have arrived before Present, which puts the movie into the presented frame.
  ASSERT_TRUE(Eventually([] { return layer::VideoWindows().at(0).frame.time >= 0; }));
  // Opaque blue, easily told from the green movie at its borders.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(m_owner);
  ASSERT_EQ(frame.width, 800);
  // Rows are 800 pixels wide; the mask drops the top byte, which carries no colour.
  const auto at = [&](int x, int y) { return frame.pixels[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(179, 170), 0x0000FFu);  // just left of the movie: the drawn picture
  EXPECT_EQ(at(260, 109), 0x0000FFu);  // just above it
  EXPECT_EQ(at(340, 170), 0x0000FFu);  // just right of it
  // The movie covers x from 180 to 339 and y from 110 to 229. These points are its first corner,
  // its centre and its last corner; the checks above lie one pixel outside.
  for (const auto& [x, y] : {std::pair{180, 110}, std::pair{260, 170}, std::pair{339, 229}}) {
    EXPECT_GT((at(x, y) >> 8) & 0xFF, 200u) << x << "," << y;
    EXPECT_LT(at(x, y) & 0xFF, 60u) << x << "," << y;
  }
  player.Stop();
  player.Close();
  // A count of 0 shows that the movie left no reference behind. The device goes first, as it holds
  // a reference to the Direct3D object.
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(d3d->Release(), 0u);
  // Comes after Close, since this window owned the player's video window.
  DestroyWindow(movieWindow);
}

}  // namespace
