// The window-positions file: the bytes written are the head and 76-byte
// records of the file's layout; a file read back moves, sizes and shows the
// registered windows; a foreign, older, short or over-counted file is
// refused with a log line and replaced by the registered places.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWWndPosData.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "net/WireBytes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using nettest::WireBytes;

constexpr uint32_t kVisible = GWS_VISIBLE | GWS_OVERLAPPED;

// The head: magic "WPSL", version 4.351 as its float bytes, the count, 0.
WireBytes Head(uint32_t count, uint32_t versionBits = 0x408B3B64) {
  return WireBytes().U8('W').U8('P').U8('S').U8('L').U32(versionBits).U32(count).U32(0);
}

// One record as the regular writer puts it: 48 bytes, then 28 zero bytes.
WireBytes& Record(WireBytes& out, uint32_t id, uint32_t visible, int32_t x, int32_t y, int32_t w, int32_t h,
                  uint32_t flags, int32_t extra = 0) {
  out.U32(id).U32(visible).U32(static_cast<uint32_t>(x)).U32(static_cast<uint32_t>(y));
  out.U32(static_cast<uint32_t>(w)).U32(static_cast<uint32_t>(h)).U32(flags).U8(0).Zeros(3);
  return out.U32(static_cast<uint32_t>(extra)).Zeros(12).Zeros(28);
}

class WndPosFileTest : public ::testing::Test, public uitest::UiFixture {
 protected:
  void SetUp() override {
    inventory = Make("inventory", Desktop(), {392, 126, 800, 526}, kVisible, 2);
    map = Make("map", Desktop(), {640, 0, 800, 176}, kVisible, 13);
    bank = Make("bank", Desktop(), {16, 16, 252, 396}, GWS_OVERLAPPED, 16);
    macro = Make("macro", Desktop(), {636, 193, 800, 499}, kVisible, 25);
    positions = std::make_unique<CGWWndPosData>(&Ui(), Path());
    ASSERT_TRUE(positions->Register(2, 5, true));
    ASSERT_TRUE(positions->Register(13, 5, true));
    ASSERT_TRUE(positions->Register(16, 1, true));
    ASSERT_TRUE(positions->Register(25, 7, true));
  }
  std::string Path() const { return (folder.Path() / "wndpos" / "window.psl").string(); }
  std::vector<uint8_t> File() const {
    const std::string text = folder.Read("wndpos/window.psl");
    return {text.begin(), text.end()};
  }
  void Put(const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(folder.Path() / "wndpos");
    folder.Write("wndpos/window.psl", std::string(bytes.begin(), bytes.end()));
  }
  static RECT Rect(const CGWBase* w) { return w->WindowRect(); }

  ScratchFolder folder;
  uitest::LogWindow* inventory = nullptr;
  uitest::LogWindow* map = nullptr;
  uitest::LogWindow* bank = nullptr;
  uitest::LogWindow* macro = nullptr;
  std::unique_ptr<CGWWndPosData> positions;
};

TEST_F(WndPosFileTest, TheWrittenFileHoldsTheHeadAndTheCapturedRecords) {
  inventory->SetWindowPos(100, 50, 0, 0, 2);
  bank->ShowWindow(GW_SW_NORMAL);
  positions->Capture();
  ASSERT_TRUE(positions->Save());
  WireBytes expected = Head(4);
  Record(expected, 2, 1, 100, 50, 408, 400, 5);
  // The mini map's registration gives it view mode 1.
  Record(expected, 13, 1, 640, 0, 160, 176, 5, 1);
  // Window 16 keeps only its place: its visibility stays as registered.
  Record(expected, 16, 0, 16, 16, 236, 380, 1);
  Record(expected, 25, 1, 636, 193, 164, 306, 7);
  EXPECT_EQ(File(), expected.bytes);
  EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
}

TEST_F(WndPosFileTest, AReadFileMovesSizesAndShowsTheRegisteredWindowsOnce) {
  WireBytes file = Head(4);
  Record(file, 99, 1, 1, 2, 3, 4, 7);  // no longer registered: skipped
  Record(file, 2, 0, 10, 20, 300, 200, 5);
  Record(file, 16, 1, 30, 40, 50, 60, 1);
  Record(file, 25, 0, 70, 80, 90, 100, 7);
  Put(file.bytes);
  positions->Load();
  positions->Apply();
  // Flags 5: the inventory moves and hides, its size stays.
  EXPECT_EQ(Rect(inventory).left, 10);
  EXPECT_EQ(Rect(inventory).top, 20);
  EXPECT_EQ(Rect(inventory).right - Rect(inventory).left, 408);
  EXPECT_EQ(Rect(inventory).bottom - Rect(inventory).top, 400);
  EXPECT_EQ(inventory->GetShowState(), GW_SW_HIDE);
  // Flags 7: the macro list takes all three.
  EXPECT_EQ(Rect(macro).left, 70);
  EXPECT_EQ(Rect(macro).right - Rect(macro).left, 90);
  EXPECT_EQ(Rect(macro).bottom - Rect(macro).top, 100);
  EXPECT_EQ(macro->GetShowState(), GW_SW_HIDE);
  // Flags 1: the bank moves, keeps its size and stays hidden.
  EXPECT_EQ(Rect(bank).left, 30);
  EXPECT_EQ(Rect(bank).right - Rect(bank).left, 236);
  EXPECT_EQ(bank->GetShowState(), GW_SW_HIDE);
  // Missing from the file, the mini map keeps its registration-time place.
  EXPECT_EQ(Rect(map).left, 640);
  EXPECT_EQ(map->GetShowState(), GW_SW_NORMAL);

  inventory->SetWindowPos(5, 5, 0, 0, 2);
  positions->Apply();
  EXPECT_EQ(Rect(inventory).left, 5) << "applied only the first time";
}

TEST_F(WndPosFileTest, AMiniMapSavedHiddenOrSmallComesBackMinimised) {
  WireBytes file = Head(1);
  Record(file, 13, 0, 600, 10, 160, 176, 5, 2);
  Put(file.bytes);
  positions->Load();
  positions->Apply();
  EXPECT_EQ(map->GetShowState(), GW_SW_MINIMIZE);
}

// Each damaged or foreign file is refused: the registered places are
// written over it (whole records, the placement included) and read back.
TEST_F(WndPosFileTest, AForeignOlderShortOrOvercountedFileIsReplacedByTheRegisteredPlaces) {
  WireBytes one = Head(1);
  Record(one, 2, 0, 1, 2, 3, 4, 5);
  WireBytes foreign = one;
  foreign.bytes[3] = 'X';
  WireBytes older = Head(1, 0x408B3333);  // 4.35
  Record(older, 2, 0, 1, 2, 3, 4, 5);
  WireBytes overcount = Head(1000);
  Record(overcount, 2, 0, 1, 2, 3, 4, 5);
  const std::vector<uint8_t> cases[] = {
      foreign.bytes, older.bytes, overcount.bytes, {'W', 'P', 'S', 'L', 0x64}, {}};
  for (const std::vector<uint8_t>& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    CGWWndPosData fresh(&Ui(), Path());
    fresh.Register(2, 5, true);
    Put(bytes);
    LogCapture log(folder.Path());
    EXPECT_FALSE(fresh.ReadFile());
    fresh.Load();
    const std::string logged = log.Text();
    EXPECT_NE(logged.find("window.psl"), std::string::npos) << logged;
    WireBytes expected = Head(1);
    expected.U32(2).U32(1).U32(392).U32(126).U32(408).U32(400).U32(5).Zeros(4).Zeros(16);
    // The placement: shown, the rectangle, the top-left corner.
    expected.U32(1).U32(392).U32(126).U32(800).U32(526).U32(392).U32(126);
    EXPECT_EQ(File(), expected.bytes);
    ASSERT_NE(fresh.Find(2), nullptr);
    EXPECT_EQ(fresh.Find(2)->m_nX, 392) << "nothing of the refused file is taken";
  }
}

TEST_F(WndPosFileTest, AMissingFileIsWrittenWithTheRegisteredPlaces) {
  positions->Load();
  ASSERT_TRUE(std::filesystem::exists(Path()));
  EXPECT_EQ(File().size(), 16u + 4 * 76u);
}

}  // namespace
