// The start-up's sound step: the sound front set up on the main window with
// the program's tables, and a machine without sound hardware starting all
// the same with silent effects.
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "SndTables.h"

#include "ClientProcess.h"
#include "DX9_CNDsBgmManager.h"
#include "Dx8_CNSeManager2.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNGameSound2.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"
#include "WaveWriter.h"

#include <layer/headless.h>

#include <Sys_ExLogFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Starts the client with a chosen list of audio devices and checks what the sound front holds and
// what the program says about it. Tests call Start themselves instead of using SetUp, so that they
// can write a wave file or begin capturing standard error first. TearDown closes the client
// through its main window, so it relies on Start having created one. Messages are looked for both
// on standard error and in the client's UTF-16 log.
class SoundSetupTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> devices) {
    layer::headless::Reset();
    // The list must be in place before InitInstance, which sets up the sound.
    layer::headless::SetAudioDevices(std::move(devices));
    zorvtest::WriteStaticDataFiles(folder_, "data");
    // A failed ASSERT returns only from Start, not from the test that called it. Callers that go
    // on to use the front therefore check for a fatal failure themselves.
    ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    ASSERT_NE(g_pGameInterface, nullptr);
    ASSERT_NE(g_pGameInterface->m_pSound2, nullptr);
  }
  void TearDown() override {
    app_.m_bConfirmClose = 0;
    PostMessageA(app_.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app_.Run(), 0);
    // A test may have left the list empty, so one device is put back for the tests that follow in
    // this process.
    layer::headless::SetAudioDevices({"Headless Output"});
    layer::headless::Reset();
  }

  // Whether the client's log holds the text (its queue written out first).
  bool LogHas(const std::u16string& text) {
    qvk::NGetGlobalLog()->Flush(0);
    const std::string bytes = folder_.Read("log/client_0.log");
    // Two bytes make one UTF-16 unit, and an odd last byte is dropped: 9 bytes give 4 units.
    // Copying the bytes avoids reading the string's buffer through a wrongly aligned pointer.
    std::u16string log(bytes.size() / 2, u'\0');
    std::memcpy(log.data(), bytes.data(), log.size() * 2);
    return log.find(text) != std::u16string::npos;
  }

  ScratchFolder folder_;
  CZorvAppCl app_;
};

TEST_F(SoundSetupTest, WithASoundDeviceNothingIsSaid) {
  testing::internal::CaptureStderr();
  Start({"Headless Output"});
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("without sound"), std::string::npos);
  EXPECT_FALSE(LogHas(u"without sound"));
}

TEST_F(SoundSetupTest, FrontHoldsTheProgramsTablesAndPlaysFromTheResourceFolder) {
  const std::string first = GetSeTable(0).at(0).m_szFile;
  // The file name comes from the program's own table, so the test still plays an existing file
  // when the table's first entry changes.
  folder_.Write("data/resource/" + first, zorvtest::BuildWave({1, 22050, 16}, std::string(4000, '\x10')));
  ASSERT_NO_FATAL_FAILURE(Start({"Headless Output"}));
  qvk::CNGameSound2* front = g_pGameInterface->m_pSound2;
  ASSERT_NE(front->m_pSeManager, nullptr);
  ASSERT_NE(front->m_pBgmManager, nullptr);
  for (uint32_t table : {0u, 1u, 2u, 4u}) {
    const qvk::CNSeTblInfo* info = front->m_pSeManager->GetTable(table);
    ASSERT_NE(info, nullptr) << table;
    EXPECT_EQ(info->m_nCount, static_cast<int>(GetSeTable(static_cast<int>(table)).size())) << table;
    EXPECT_EQ(info->m_strFolder, "resource") << table;
  }
  EXPECT_STREQ(front->m_pSeManager->GetRecord(0, 0)->m_szFileName, first.c_str());
  EXPECT_EQ(front->m_pBgmManager->FindBgmByName(GetMusicList().at(0).m_szFile), 0);
  const uint32_t handle = front->m_pSeManager->Play(0, 0, nullptr, 10.0f, 0);
  ASSERT_NE(handle, 0u);
  // A handle is given out before the sound's data need be there. The pending file work is finished
  // first and one frame update follows, and only then is the handle expected to be playing.
  g_pGameInterface->m_pFileSys->WaitAll(true);
  front->UpdateFrame();
  EXPECT_TRUE(front->m_pSeManager->IsPlaying(handle));
}

TEST_F(SoundSetupTest, NoSoundHardwareIsASoftFailure) {
  testing::internal::CaptureStderr();
  Start({});
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(HasFatalFailure());  // the start-up completes
  // Said once, in the program's own words, on standard error and in the log.
  const std::string line = "Zorv_CL: no sound device was found; the game runs without sound.";
  EXPECT_NE(said.find(line + "\n"), std::string::npos) << said;
  // The second search begins one character past the first hit, so npos means the line was printed
  // once. If the line is absent, npos + 1 wraps to 0 and the search again finds nothing, leaving
  // the failure to the expectation above.
  EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
  EXPECT_TRUE(LogHas(u"Zorv_CL: no sound device was found; the game runs without sound."));
  qvk::CNGameSound2* front = g_pGameInterface->m_pSound2;
  ASSERT_NE(front->m_pSeManager, nullptr);
  // The manager exists even without a device: Play answers with handle 0, and Stop reports a bad
  // handle, so callers need no special case for a silent machine.
  EXPECT_EQ(front->m_pSeManager->Play(0, 0, nullptr, 10.0f, 0), 0u);
  EXPECT_EQ(front->m_pSeManager->Stop(1), qvk::NSE_BAD_HANDLE);
}

}  // namespace
