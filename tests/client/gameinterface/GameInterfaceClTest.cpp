/*
 * Follows the client's game interface through its life: service pointers that start null, a Create
 * that fills some of them, and a Release that may run twice and that the destructor also runs. The
 * tests share one global interface pointer, which the fixture sets back to null after each of
 * them. To look inside a deletion, one test gives the process system a witness process, whose kill
 * callback reads the interface through that global pointer.
 */
#include <CGameInterfaceCl.h>

#include <Gam_CNBaseGame.h>
#include <Gam_CNVrpSys.h>
#include <Sys_CustomAssert.h>

#include <gtest/gtest.h>

namespace {

class GameInterfaceClTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
  void TearDown() override { SetGameInterface(nullptr); }
};

// Records what it can see of the interface while the services are deleted.
class WitnessProcess : public qvk::CNVrpProcess {
 public:
  static inline bool killed = false;
  // Starts true, so the test's final check passes only if OnKill ran and found the window pointer
  // already null. Both flags are static because they are read after the interface is deleted.
  static inline bool sawWindow = true;
  void Exec(const qvk::t_NFrameInfo&, bool) override {}
  void OnKill() override {
    killed = true;
    sawWindow = g_pGameInterface->m_pMainWnd != nullptr;
  }
};

// Gives a non-null address that is the same on every call, so a test can compare it. There is no
// window behind it, so nothing may call through it.
qvk::CNBaseAppWnd* FakeWindow() {
  static char storage;
  return reinterpret_cast<qvk::CNBaseAppWnd*>(&storage);
}

TEST_F(GameInterfaceClTest, ServicesAreNullUntilCreated) {
  CGameInterfaceCl gi;
  EXPECT_EQ(gi.m_pMainWnd, nullptr);
  EXPECT_EQ(gi.m_pBaseGame, nullptr);
  EXPECT_EQ(gi.m_pVrpSys, nullptr);
  EXPECT_EQ(gi.m_pFileSys, nullptr);
  EXPECT_EQ(gi.m_pGraphics, nullptr);
  EXPECT_EQ(gi.m_pImageBankMap, nullptr);
  EXPECT_EQ(gi.m_pGameOption, nullptr);
  gi.Release();  // harmless on a fresh interface
  EXPECT_EQ(gi.m_pBaseGame, nullptr);
}

TEST_F(GameInterfaceClTest, SetsTheOnePointerForClientAndEngine) {
  auto* gi = new CGameInterfaceCl;
  SetGameInterface(gi);
  EXPECT_EQ(g_pGameInterface, gi);
  EXPECT_EQ(qvk::g_pNGameInterface, gi);
  delete gi;
  SetGameInterface(nullptr);
  EXPECT_EQ(qvk::g_pNGameInterface, nullptr);
}

TEST_F(GameInterfaceClTest, CreateMakesTheGameObjectFileSystemAndProcessSystem) {
  CGameInterfaceCl gi;
  ASSERT_TRUE(gi.Create(FakeWindow()));
  EXPECT_EQ(gi.m_pMainWnd, FakeWindow());
  ASSERT_NE(gi.m_pBaseGame, nullptr);
  EXPECT_FALSE(gi.m_pBaseGame->IsInited());
  EXPECT_NE(gi.m_pVrpSys, nullptr);
  EXPECT_NE(gi.m_pFileSys, nullptr);
  EXPECT_EQ(gi.m_pTaskSys, nullptr);
  EXPECT_EQ(gi.m_pDataMap, nullptr);
  EXPECT_NE(gi.m_pInput, nullptr);
  EXPECT_NE(gi.m_pKeyMapMan, nullptr);
  EXPECT_NE(gi.m_pWindowsIME, nullptr);
  EXPECT_EQ(gi.m_pKeyMapperMan, nullptr);
  EXPECT_NE(gi.m_pImageBankMap, nullptr);
  EXPECT_NE(gi.m_pImageSrcRegistry, nullptr);
  gi.Release();
  gi.Release();  // twice is harmless
  EXPECT_EQ(gi.m_pImageBankMap, nullptr);
  EXPECT_EQ(gi.m_pImageSrcRegistry, nullptr);
  EXPECT_EQ(gi.m_pInput, nullptr);
  EXPECT_EQ(gi.m_pKeyMapMan, nullptr);
  EXPECT_EQ(gi.m_pWindowsIME, nullptr);
  EXPECT_EQ(gi.m_pBaseGame, nullptr);
  EXPECT_EQ(gi.m_pVrpSys, nullptr);
}

TEST_F(GameInterfaceClTest, ReleaseForgetsTheWindowBeforeDeletingServices) {
  auto* gi = new CGameInterfaceCl;
  SetGameInterface(gi);
  ASSERT_TRUE(gi->Create(FakeWindow()));
  gi->m_pVrpSys->ResetProcessId();
  ASSERT_NE(gi->m_pVrpSys->CreateProcess("main", new WitnessProcess), 0u);
  // The global pointer must still lead to this interface here, since OnKill reads it during the
  // deletion.
  delete gi;  // the destructor releases
  EXPECT_TRUE(WitnessProcess::killed);
  EXPECT_FALSE(WitnessProcess::sawWindow);
}

}  // namespace
