// Screen shots of play: requests and the strip's strength over the frames,
// where the strip lies, a shot's name and file in each format the option
// may ask for (read back as the frame), a shot without a folder, and the
// strip's fallback image.
#include "CScreenShotState.h"

#include "FramePicture.h"
#include "GameOptions.h"
#include "OverlayFixture.h"
#include "PlayOverlayFiles.h"

#include <Gam_CNGameProperty.h>
#include <ZivA_CNImageMap.h>
#include <d3dx9image.h>

#include <filesystem>

namespace {

using namespace overlaytest;

constexpr float kFadeStep = 0.016666668f;
constexpr uint64_t kShotInstant = 133278808891250000ull;  // 2023-05-06 07:08:09.125 UTC

// The name a shot taken now gets: "snap" and the local time to hundredths.
std::string SnapName() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char name[64];
  std::snprintf(name, sizeof name, "snap%04d%02d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds / 10);
  return name;
}

class ScreenShotState : public OverlayFixture {
 protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    WriteScreenShotStripFiles(folder, "data");
    RegisterGameOptions(options);
    gi.m_pGameOption = &options;
  }
  void TearDown() override {
    gi.m_pGameOption = nullptr;
    gi.m_pImageMap = nullptr;
    OverlayFixture::TearDown();
  }
  void ReleaseUsers() override { shot.reset(); }
  void UseFormat(const std::string& text) {
    folder.Write("userdata/gameoption.ini", "[GameProperty]\r\nScreenShotFormat=" + text + "\r\n");
    LoadGameOptions(options);
  }
  // One frame of play: stripes, the strip over the view's bottom band, one
  // drawn frame counted; the frame as drawn, then presented.
  std::vector<uint32_t> PlayFrame() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
    for (int i = 0; i < 8; ++i) {
      const D3DRECT r{i * 100, i * 40, i * 100 + 60, i * 40 + 500};
      device_->Clear(1, &r, D3DCLEAR_TARGET, 0xFF000000u | (i * 0x1F2D3B), 1.0f, 0);
    }
    device_->BeginScene();
    Frame2D();
    if (shot->IsOverlayVisible()) shot->DrawOverlay(device_, 0.0f, 524.0f);
    device_->EndScene();
    shot->StepFrame();
    std::vector<uint32_t> frame = Frame();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    return frame;
  }
  // Frames from a request to the update that writes the shot: the last frame drawn.
  std::vector<uint32_t> ShootFrames(const char* pszFolder) {
    EXPECT_TRUE(shot->Request(pszFolder));
    std::vector<uint32_t> last;
    for (int frame = 0; frame < 3; ++frame) {
      shot->Update();
      EXPECT_TRUE(shot->IsRequested());
      last = PlayFrame();
    }
    shot->Update();
    EXPECT_FALSE(shot->IsRequested());
    return last;
  }
  // The file as ARGB pixels through the image readers; empty when unreadable.
  std::vector<uint32_t> ReadImage(const std::string& bytes) {
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    if (D3DXCreateTextureFromFileInMemoryEx(
            device_, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_X8R8G8B8,
            D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture) != D3D_OK ||
        info.Width != 800 || info.Height != 600) {
      if (texture) texture->Release();
      return {};
    }
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    const std::vector<uint32_t> texels = Texels(texture);
    texture->Release();
    std::vector<uint32_t> out;
    const size_t pitch = desc.Width;
    for (size_t y = 0; y < 600; ++y) out.insert(out.end(), &texels[y * pitch], &texels[y * pitch] + 800);
    return out;
  }
  static int WorstChannel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
      for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(int(a[i] >> s & 255) - int(b[i] >> s & 255)));
    return worst;
  }

  qvk::CNGameProperty options;
  std::unique_ptr<CScreenShotState> shot = std::make_unique<CScreenShotState>();
};

TEST_F(ScreenShotState, ARequestHoldsTheStripUntilTheShotThenItFadesIn61Updates) {
  ASSERT_TRUE(shot->Init(&banks));
  EXPECT_FALSE(shot->IsOverlayVisible());
  ASSERT_TRUE(shot->Request("ss"));
  EXPECT_FALSE(shot->Request("ss"));  // one at a time
  for (int frame = 0; frame < 3; ++frame) {
    shot->Update();
    EXPECT_EQ(shot->GetOverlayAlpha(), 1.0f);
    shot->StepFrame();
  }
  shot->Update();  // the shot is written: the fade starts in the same update
  EXPECT_FALSE(shot->IsRequested());
  EXPECT_EQ(shot->GetFolder(), "");
  EXPECT_EQ(shot->GetOverlayAlpha(), 1.0f - kFadeStep);
  for (int i = 2; i <= 60; ++i) shot->Update();
  EXPECT_GT(shot->GetOverlayAlpha(), 0.0f);
  EXPECT_TRUE(shot->IsOverlayVisible());
  shot->Update();
  EXPECT_EQ(shot->GetOverlayAlpha(), 0.0f);
  EXPECT_FALSE(shot->IsOverlayVisible());
  // A request while the strip fades is taken: the strip is at full strength again.
  for (int i = 0; i < 3; ++i) shot->Update();
  ASSERT_TRUE(shot->Request(nullptr));
  EXPECT_EQ(shot->GetOverlayAlpha(), 1.0f);
  EXPECT_EQ(shot->GetFrameCount(), 0u);
}

TEST_F(ScreenShotState, TheStripCoversTheViewsBottomBand) {
  ASSERT_TRUE(shot->Init(&banks));
  ASSERT_TRUE(shot->Request("ss"));
  const std::vector<uint32_t> frame = Drawn([&] { shot->DrawOverlay(device_, 0.0f, 524.0f); });
  EXPECT_EQ(Str(Box(frame, kStripColor)), "0,524,800,588");
  EXPECT_EQ(FramePicture::Count(frame, {0, 0, 800, 600}, kStripColor), 800 * 64);
  // Half way through the fade: the strip at about half its strength over black.
  for (int i = 0; i < 3; ++i) {
    shot->Update();
    shot->StepFrame();
  }
  for (int i = 0; i < 30; ++i) shot->Update();
  ASSERT_NEAR(shot->GetOverlayAlpha(), 0.5f, 0.001f);
  const uint32_t half = Drawn([&] { shot->DrawOverlay(device_, 0.0f, 524.0f); })[550 * 800 + 400];
  EXPECT_NEAR(double(half >> 16 & 255), (kStripColor >> 16 & 255) * 0.5, 2.0);
  EXPECT_NEAR(double(half & 255), (kStripColor & 255) * 0.5, 2.0);
}

TEST_F(ScreenShotState, ShotsInTheOptionsFormatReadBackAsTheFrame) {
  ASSERT_TRUE(shot->Init(&banks));
  Drawn([&] { shot->DrawOverlay(device_, 0.0f, 524.0f); });  // the strip's image is made
  layer::SetTestSystemTime(kShotInstant);
  struct t_Case {
    const char* option;
    const char* extension;
    int tolerance;
  };
  // JPEG stays lossy; a format the client does not list is a bitmap.
  for (const t_Case& c :
       {t_Case{"bmp", ".bmp", 0}, {"JPG", ".jpg", 8}, {"png", ".png", 0}, {"tga", ".bmp", 0}}) {
    SCOPED_TRACE(c.option);
    UseFormat(c.option);
    const std::vector<uint32_t> frame = ShootFrames("ss");
    EXPECT_EQ(FramePicture::Count(frame, {0, 524, 800, 588}, kStripColor), 800 * 64);  // the strip is in it
    const std::string file = "ss/" + SnapName() + c.extension;
    const std::vector<uint32_t> read = ReadImage(folder.Read(file));
    ASSERT_EQ(read.size(), frame.size()) << file;
    EXPECT_LE(WorstChannel(read, frame), c.tolerance);
    std::filesystem::remove(folder.Path() / file);
    for (int i = 0; i < 61; ++i) shot->Update();
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "ss"));
}

TEST_F(ScreenShotState, FormatNamesOfTheOption) {
  const std::vector<std::pair<const char*, int32_t>> cases = {
      {"bmp", 0}, {"jpg", 1}, {"png", 3}, {"PNG", 3}, {"Jpg", 1}, {"tga", 0}, {"", 0}, {"jpeg", 0}};
  for (const auto& [text, format] : cases) {
    UseFormat(text);
    EXPECT_EQ(GetScreenShotFormat(&options), format) << text;
  }
  EXPECT_EQ(GetScreenShotFormat(nullptr), 0);
}

TEST_F(ScreenShotState, AShotWithoutAFolderGoesToTheCurrentOne) {
  ASSERT_TRUE(shot->Init(&banks));
  layer::SetTestSystemTime(kShotInstant);
  ASSERT_TRUE(shot->Request(nullptr));
  EXPECT_EQ(shot->GetFolder(), "");
  for (int frame = 0; frame < 3; ++frame) {
    shot->Update();
    PlayFrame();
  }
  shot->Update();
  EXPECT_TRUE(folder.Exists(SnapName() + ".bmp"));
}

TEST_F(ScreenShotState, WithoutABankMapTheStripIsTheFallbackFile) {
  EXPECT_FALSE(shot->Init(nullptr));  // no engine image map either
  EXPECT_FALSE(shot->Request("ss"));
  qvk::CNImageMap images;
  images.Init(&graphics_, fileSys.get());
  gi.m_pImageMap = &images;
  ASSERT_TRUE(shot->Init(nullptr));
  ASSERT_TRUE(shot->Request("ss"));
  // While the file loads nothing is drawn.
  EXPECT_EQ(Str(Box(DrawnOnce([&] { shot->DrawOverlay(device_, 0.0f, 524.0f); }), kFallbackStripColor)),
            "0,0,0,0");
  fileSys->WaitAll(true);
  EXPECT_EQ(Str(Box(DrawnOnce([&] { shot->DrawOverlay(device_, 0.0f, 524.0f); }), kFallbackStripColor)),
            "0,524,800,588");
  shot.reset();  // the image goes back before its map ends
}

TEST_F(ScreenShotState, WithoutTheStripsBankNoShotIsTaken) {
  std::filesystem::remove(folder.Path() / "data/resource/ttlbe.bnd");
  EXPECT_FALSE(shot->Init(&banks));
  EXPECT_FALSE(shot->Request("ss"));
  for (int i = 0; i < 5; ++i) shot->Update();
  EXPECT_FALSE(folder.Exists("ss"));
}

}  // namespace
