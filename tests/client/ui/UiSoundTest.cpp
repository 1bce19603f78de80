// UI sounds through the game's sound-effect manager on the headless host:
// each id plays its sound number of table 0, heard in the mix at the level of
// that sound's file; nothing with UI sounds off or for an unknown id.
#include "CGWLayoutFrame.h"
#include "CGameSoundCl.h"
#include "CGWScrollBarCtrl.h"
#include "ScratchFolder.h"
#include "SoundTestRig.h"
#include "UiTestWindows.h"
#include "WaveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The game's table of UI sounds: id -> sound number, all in table 0.
constexpr std::pair<int, int> kUISounds[] = {{0, 141}, {1, 191}, {2, 112}, {3, 142}, {4, 140},
                                             {5, 143}, {6, 141}, {7, 142}, {8, 118}, {9, 138}};

// Each sound number's file holds one level: 100 times the number.
int16_t Level(int sound) {
  return int16_t(sound * 100);
}

class ClickFrame : public CGWLayoutFrame {};

class UiSound : public ::testing::Test {
 protected:
  // Table 0 with a record per sound number, each naming its own file.
  void LoadTable(SoundTestRig& rig) {
    m_records.assign(200, qvk::NSeTblRec{});
    for (int i = 0; i < 200; ++i) {
      qvk::NSeTblRec& r = m_records[size_t(i)];
      std::snprintf(r.m_szFileName, sizeof r.m_szFileName, "s%d.wav", i);
      r.m_fMinDistance = 1.0f;
      r.m_fMaxDistance = 100.0f;
      r.m_fNearDistance = 0.5f;
      r.m_fVolume = 10.0f;
      r.m_dwPriority = 3;
    }
    rig.Se().LoadTable(0, int(m_records.size()), m_records.data(), "se");
  }
  // What the mix plays after the action, in a fresh sound front; the UI
  // sounds registered by the test or, with bGameSound, by the game sound's Init.
  int Heard(const std::function<void(CGWUISystem&)>& act, bool bGameSound = false) {
    ScratchFolder folder;
    for (const auto& [id, sound] : kUISounds)
      folder.Write("se/s" + std::to_string(sound) + ".wav",
                   zorvtest::BuildWave({1, 44100, 16},
                                       zorvtest::Pcm16Bytes(std::vector<int16_t>(20000, Level(sound)))));
    SoundTestRig rig(folder);
    LoadTable(rig);
    uitest::UiFixture ui;
    CGameSoundCl game;
    if (bGameSound)
      EXPECT_TRUE(game.Init(&rig.Front(), &ui.Ui(), true, true, true));
    else
      for (const auto& [id, sound] : kUISounds) EXPECT_TRUE(ui.Ui().RegisterUISound(id, 0, sound));
    act(ui.Ui());
    rig.Frame();
    return rig.Left(10).back();
  }

  std::vector<qvk::NSeTblRec> m_records;
};

TEST_F(UiSound, EachIdPlaysItsSoundNumberAtTenPercent) {
  const std::pair<const char*, std::function<void(CGWUISystem&)>> shortcuts[] = {
      {"0", [](CGWUISystem& u) { u.PlayUISound0(); }}, {"1", [](CGWUISystem& u) { u.PlayUISound1(); }},
      {"2", [](CGWUISystem& u) { u.PlayUISound2(); }}, {"3", [](CGWUISystem& u) { u.PlayUISound3(); }},
      {"4", [](CGWUISystem& u) { u.PlayUISound4(); }}, {"5", [](CGWUISystem& u) { u.PlayUISound5(); }},
      {"6", [](CGWUISystem& u) { u.PlayUISound6(); }}, {"7", [](CGWUISystem& u) { u.PlayUISound7(); }},
      {"8", [](CGWUISystem& u) { u.PlayUISound8(); }}, {"9", [](CGWUISystem& u) { u.PlayUISound(9); }}};
  for (size_t i = 0; i < std::size(shortcuts); ++i) {
    SCOPED_TRACE(shortcuts[i].first);
    EXPECT_EQ(Heard(shortcuts[i].second), Level(kUISounds[i].second));
  }
}

// The game sound's Init registers the same table: each id sounds its number.
TEST_F(UiSound, TheGameSoundRegistersTheTableOfUISounds) {
  for (const auto& [id, sound] : kUISounds) {
    const int uiId = id;
    EXPECT_EQ(Heard([uiId](CGWUISystem& u) { u.PlayUISound(uiId); }, true), Level(sound)) << id;
  }
  EXPECT_EQ(Heard([](CGWUISystem& u) { u.PlayUISound(10); }, true), 0) << "ten sounds only";
}

TEST_F(UiSound, NothingWithUISoundsOffForAnUnknownIdOrWithoutASoundFront) {
  EXPECT_EQ(Heard([](CGWUISystem& u) {
              u.m_bUISound = false;
              u.PlayUISound4();
            }),
            0);
  EXPECT_EQ(Heard([](CGWUISystem& u) { u.PlayUISound(10); }), 0);
  // A later registration replaces the entry.
  EXPECT_EQ(Heard([](CGWUISystem& u) {
              u.RegisterUISound(4, 0, 138);
              u.PlayUISound4();
            }),
            Level(138));
  uitest::UiFixture alone;  // no game interface at all
  alone.Ui().RegisterUISound(4, 0, 140);
  alone.Ui().PlayUISound4();
}

TEST_F(UiSound, LayoutFrameCaptionBoxesClick) {
  const struct {
    uint32_t code;  // close box, minimise box
    int sound;
  } rows[] = {{1, 142}, {2, 141}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(Heard([&row](CGWUISystem& u) {
                ClickFrame frame;
                ASSERT_TRUE(frame.Create(&u, u"f", 10, 10, 100, 100, GWS_VISIBLE | GWS_OVERLAPPED, 0, nullptr,
                                         nullptr, 0, 0, 0));
                frame.PostNotify(&frame, row.code, 0, 0, 0, &frame);
                frame.DestroyWindow();
              }),
              Level(row.sound));
  }
}

TEST_F(UiSound, ScrollBarArrowsClickAndTheTrackIsSilent) {
  const struct {
    const char* part;
    int y;  // client y of the press in a bar 100 high: arrows 0-16 and 84-100
    int sound;
  } rows[] = {{"first arrow", 5, 140}, {"last arrow", 95, 140}, {"track", 60, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.part);
    EXPECT_EQ(Heard([&row](CGWUISystem& u) {
                CGWScrollBarCtrl bar;
                ASSERT_TRUE(bar.Create(&u, nullptr, 10, 10, 16, 100, GWS_VISIBLE | GWS_VSCROLL, 0, nullptr,
                                       nullptr, 0, 0, 0));
                bar.SetRange(0, 50);
                bar.SetPage(10);
                bar.SetPos(20);
                bar.OnButtonDown(1, 0, 8, row.y);
                bar.DestroyWindow();
              }),
              row.sound != 0 ? Level(row.sound) : 0);
  }
}

}  // namespace
