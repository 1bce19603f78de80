/*
 * Checks that destroying a game interface reports each service pointer that is still set, in a
 * fixed order, and frees none of them. The test destroys one interface with nothing set, which
 * must stay silent, and then one with fake pointers in the service members. The reports are read
 * back from the captured debug output and compared by order and by number.
 */
#include <Sys_CustomAssert.h>
#include <ZivA_CNGameInterfaceX.h>
#include "AssertRecorder.h"

#include <layer/debug_output.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An interface whose Create and Release leave the members to the test.
class BareInterface : public qvk::CNGameInterfaceX {
 public:
  bool Create(qvk::CNBaseAppWnd* pMainWnd) override {
    m_pMainWnd = pMainWnd;
    return true;
  }
  void Release() override {}
};

// Gives a non-null pointer to stand for a service. Each type gets its own static byte, and no T is
// ever built there, so the pointer may be stored and compared with null but not dereferenced or
// deleted.
template <class T>
T* Fake() {
  static char storage;
  return reinterpret_cast<T*>(&storage);
}

// Assertion sites report once per process, so the two cases share one test:
// a clean interface first (no report), then one with every member set.
TEST(GameInterface, DestructorsReportEveryServiceStillSetGraphicsFirst) {
  // The expected failures are announced before the first delete, one for each condition the second
  // interface will break.
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pGraphics == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pRenderMan == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pFontMan == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pIconMan == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pInput == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pKeyMapMan == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pKeyMapperMan == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pImageMap == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pColorMap == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pSound == 0");
  testsupport::ExpectAssert("ZivA_CNGameInterfaceX.cpp: m_pSound2 == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pBaseGame == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pFileSys == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pTaskSys == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pWindowsIME == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pWinMsgRouter == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pDataMap == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pPkdFileMap == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pSharedFileMap == 0");
  testsupport::ExpectAssert("Gam_CNGameInterface.cpp: m_pVrpSys == 0");
  // The reports have to reach the debug output that this test reads, so the options name just the
  // message box and the clipboard as switched off.
  qvk::NSetAssertOptions(qvk::NASSERT_OPT_NO_MESSAGEBOX | qvk::NASSERT_OPT_NO_CLIPBOARD);
  layer::CaptureDebugOutput(true);
  // Throws away output captured earlier, so that the silent case below starts from an empty text.
  layer::TakeDebugOutput();

  delete new BareInterface;
  EXPECT_EQ(layer::TakeDebugOutput(), "");

  auto* gi = new BareInterface;
  gi->m_pBaseGame = Fake<qvk::CNBaseGame>();
  gi->m_pFileSys = Fake<qvk::CNFileSys>();
  gi->m_pTaskSys = Fake<qvk::CNTaskSys>();
  gi->m_pWindowsIME = Fake<qvk::CNWindowsIME>();
  gi->m_pWinMsgRouter = Fake<qvk::CNWinMsgRouter>();
  gi->m_pDataMap = Fake<qvk::CNAllPurposeDataMap>();
  gi->m_pPkdFileMap = Fake<qvk::CNPkdFileMap>();
  gi->m_pSharedFileMap = Fake<qvk::CNSharedFileMap>();
  gi->m_pVrpSys = Fake<qvk::CNVrpSys>();
  gi->m_pGraphics = Fake<qvk::CNDxGraphics>();
  gi->m_pRenderMan = Fake<qvk::CNRenderManager>();
  gi->m_pFontMan = Fake<qvk::CNFontManager>();
  gi->m_pIconMan = Fake<qvk::CNIconManager>();
  gi->m_pInput = Fake<qvk::CNDxInput>();
  gi->m_pKeyMapMan = Fake<qvk::CNKeyMapManager>();
  gi->m_pKeyMapperMan = Fake<qvk::CNKeyMapperManager>();
  gi->m_pImageMap = Fake<qvk::CNImageMap>();
  gi->m_pColorMap = Fake<qvk::CNColorMapper>();
  gi->m_pSound = Fake<qvk::CNGameSound>();
  gi->m_pSound2 = Fake<qvk::CNGameSound2>();
  delete gi;  // the services are fakes: nothing may be freed
  const std::string output = layer::TakeDebugOutput();
  // The text has been taken, so capturing ends before the first check that could leave the test
  // early.
  layer::CaptureDebugOutput(false);

  // A derived destructor runs before that of its base, so the eleven conditions from
  // ZivA_CNGameInterfaceX.cpp precede the nine from Gam_CNGameInterface.cpp. A further service
  // member needs an ExpectAssert, a Fake and its place in this list.
  const std::vector<std::string> expected = {
      "m_pGraphics == 0", "m_pRenderMan == 0",  "m_pFontMan == 0",       "m_pIconMan == 0",
      "m_pInput == 0",    "m_pKeyMapMan == 0",  "m_pKeyMapperMan == 0",  "m_pImageMap == 0",
      "m_pColorMap == 0", "m_pSound == 0",      "m_pSound2 == 0",        "m_pBaseGame == 0",
      "m_pFileSys == 0",  "m_pTaskSys == 0",    "m_pWindowsIME == 0",    "m_pWinMsgRouter == 0",
      "m_pDataMap == 0",  "m_pPkdFileMap == 0", "m_pSharedFileMap == 0", "m_pVrpSys == 0",
  };
  size_t from = 0;
  for (const std::string& condition : expected) {
    const size_t at = output.find(condition, from);
    ASSERT_NE(at, std::string::npos) << condition << " missing or out of order in:\n" << output;
    // The next search starts behind this match, so a condition reported too early is not found and
    // the test fails.
    from = at + condition.size();
  }
  size_t reports = 0;
  // The search above would pass over extra reports. Counting the marker closes that gap: twenty
  // conditions, twenty reports.
  for (size_t at = output.find("Assert!"); at != std::string::npos; at = output.find("Assert!", at + 1))
    ++reports;
  EXPECT_EQ(reports, expected.size());
}

}  // namespace
