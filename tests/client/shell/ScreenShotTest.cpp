// A screen shot taken through the resident tasks: refused until the start-up
// is done and while a mode request waits; once taken it lands in
// "./userdata/ss" as "snap" and the local time, in the option's format, and
// reads back as the frame presented just before it was written, with the
// strip that the draw task stamped over the view's bottom band.
#include "CScreenShotState.h"
#include "CTaskScreenShot.h"
#include "ShellFixture.h"

#include <DX9_CNDxGraphics.h>
#include <d3dx9image.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

using shelltest::ShellTest;

// Today's date as a shot's name starts: "snap" and yyyymmdd.
std::string SnapDate() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char text[32];
  std::snprintf(text, sizeof text, "snap%04d%02d%02d", t.wYear, t.wMonth, t.wDay);
  return text;
}

class ScreenShot : public ShellTest {
 protected:
  // The file's pixels (X8R8G8B8 rows) through the device's image readers.
  std::vector<uint32_t> ReadImage(const std::string& bytes) {
    IDirect3DDevice9* device = g_pGameInterface->m_pGraphics->m_pd3dDevice;
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    if (D3DXCreateTextureFromFileInMemoryEx(
            device, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_X8R8G8B8,
            D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture) != D3D_OK)
      return {};
    std::vector<uint32_t> out;
    D3DLOCKED_RECT locked{};
    if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      for (UINT y = 0; y < info.Height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < info.Width; ++x) out.push_back(row[x] & 0xFFFFFF);
      }
      texture->UnlockRect(0);
    }
    texture->Release();
    return out;
  }
  CScreenShotState& Shot() { return *Context()->m_pScreenShot; }
};

TEST_F(ScreenShot, AShotLandsInSsAndReadsBackAsThePresentedFrame) {
  Start("ScreenShotFormat=png\r\nFrameBufferDepth=1\r\n");
  // Before the start-up is done no shot is taken.
  EXPECT_FALSE(CTaskScreenShot::RequestShot(Context()->m_pTaskSys));
  ASSERT_TRUE(FramesUntilMode(2, 200));
  Frames(40);
  // Nor while a mode request waits.
  ASSERT_TRUE(Context()->ReturnToTitle(true));
  EXPECT_FALSE(CTaskScreenShot::RequestShot(Context()->m_pTaskSys));
  ASSERT_TRUE(FramesUntilMode(3, 100));
  Frames(40);
  Context()->m_dwClearColor = 0xFF204060;
  // Without the title's drawing the frame is the clear colour.
  Context()->m_pTaskSys->KillTaskID(30, 0);
  ASSERT_TRUE(CTaskScreenShot::RequestShot(Context()->m_pTaskSys));
  EXPECT_EQ(Shot().GetFolder(), "./userdata/ss");
  std::vector<uint32_t> presented;
  int frames = 0;
  while (Shot().IsRequested() && frames < 10) {
    presented = layer::headless::LastPresentedFrame(window_).pixels;
    Frame();
    ++frames;
  }
  ASSERT_FALSE(Shot().IsRequested());
  EXPECT_EQ(frames, 4);  // written once the strip was drawn on more than two frames
  for (uint32_t& pixel : presented) pixel &= 0xFFFFFF;
  // The strip lies over the bottom band, the clear colour above it.
  EXPECT_EQ(presented[550 * 800 + 400], zorvtest::kStripColor & 0xFFFFFF);
  EXPECT_EQ(presented[100 * 800 + 400], 0x204060u);
  // One file: "snap", the local time to hundredths, the format's extension.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_->Path() / "userdata/ss"))
    names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex("snap[0-9]{16}\\.png"))) << names[0];
  EXPECT_EQ(names[0].substr(0, 12), SnapDate());
  const std::vector<uint32_t> read = ReadImage(folder_->Read("userdata/ss/" + names[0]));
  ASSERT_EQ(read.size(), presented.size());
  EXPECT_TRUE(read == presented);
  EXPECT_EQ(Close(), 0);
}

}  // namespace
