/*
 * Checks three small wrappers over Win32: a module holder that keeps its first library until it is
 * freed, a timer period that can be replaced or ended, and a query of the desktop's mode. The
 * holder and the period are each driven through a whole life on one object, so an expectation
 * depends on the calls before it. The modules to load are registered by the test itself under
 * names of its own.
 */
#include "AssertRecorder.h"
#include "Sys_CNLoadLibrary.h"
#include "Sys_CNTimePeriod.h"
#include "Sys_CustomAssert.h"
#include "Sys_NDisplayInfo.h"

#include <layer/modules.h>

#include <gtest/gtest.h>

namespace {

class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

INT_PTR WINAPI Answer() {
  return 42;
}

TEST_F(UtilTest, LoadLibraryKeepsTheFirstModule) {
  // Both names are registered, so a second Load that returns the first module does so because one
  // is held and not because the name is unknown.
  layer::RegisterModule("zorvtest_first.dll", {{"Answer", layer::ExportOf(&Answer)}});
  layer::RegisterModule("zorvtest_second.dll", {{"Answer", layer::ExportOf(&Answer)}});
  qvk::CNLoadLibrary lib;
  EXPECT_EQ(lib.GetModule(), nullptr);
  HMODULE first = lib.Load("zorvtest_first.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(lib.GetFileName(), "zorvtest_first.dll");
  EXPECT_EQ(lib.Load("zorvtest_second.dll"), first);
  EXPECT_EQ(lib.Load(nullptr), first);  // the name is not looked at while one is held
  EXPECT_EQ(lib.GetFileName(), "zorvtest_first.dll");
  EXPECT_NE(GetProcAddress(first, "Answer"), nullptr);
  lib.Free();
  EXPECT_EQ(lib.GetModule(), nullptr);
  EXPECT_EQ(lib.GetFileName(), "");
  // The name that had no effect before loads now, since Free let go of the first module.
  EXPECT_EQ(lib.Load("zorvtest_second.dll") != nullptr, true);
}

TEST_F(UtilTest, LoadLibraryFailureHoldsNothing) {
  // The Load(nullptr) at the end trips this check. Unlike in the test above no module is held, so
  // the name is looked at.
  testsupport::ExpectAssert("Sys_CNLoadLibrary.cpp: pszFileName != 0");
  qvk::CNLoadLibrary missing("no_such_library.dll");
  EXPECT_EQ(missing.GetModule(), nullptr);
  EXPECT_EQ(missing.GetFileName(), "");
  EXPECT_EQ(missing.Load(nullptr), nullptr);
}

TEST_F(UtilTest, TimePeriod) {
  qvk::CNTimePeriod period;
  // Nothing has begun yet, so there is no period to end.
  EXPECT_EQ(period.End(), static_cast<uint32_t>(TIMERR_NOCANDO));
  EXPECT_EQ(period.Begin(1), static_cast<uint32_t>(TIMERR_NOERROR));
  EXPECT_EQ(period.GetPeriod(), 1u);
  EXPECT_EQ(period.Begin(5), static_cast<uint32_t>(TIMERR_NOERROR));  // replaces the held one
  EXPECT_EQ(period.GetPeriod(), 5u);
  EXPECT_EQ(period.End(), static_cast<uint32_t>(TIMERR_NOERROR));
  EXPECT_EQ(period.GetPeriod(), 0u);
  EXPECT_EQ(period.Begin(0), static_cast<uint32_t>(TIMERR_NOCANDO));  // refused: nothing held
  EXPECT_EQ(period.GetPeriod(), 0u);
}

// The headless display: a 1024x768 desktop at 32 bits and 60 Hz.
TEST_F(UtilTest, DisplayInfoReadsTheDesktop) {
  qvk::t_NDisplayInfo info;
  EXPECT_TRUE(qvk::NGetDisplayInfo(info));
  EXPECT_EQ(info.m_nWidth, 1024);
  EXPECT_EQ(info.m_nHeight, 768);
  EXPECT_EQ(info.m_nBitsPerPixel, 32);
  EXPECT_EQ(info.m_nRefreshRate, 60);
}

}  // namespace
