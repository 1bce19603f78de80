// The built client's start-up on the headless host with a scratch data/ and
// userdata/: every step's line in order on success; one broken input at a
// time either stops the start-up with its step's line, the boxes and exit
// code -1, or is absorbed and the start-up completes. The program runs under
// the sanitizers of the build, so a leak at its exit fails it too.
#include "ClientProcess.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The steps built so far, in the order they run.
const std::vector<std::u16string> kStepLines = {
    u"DXVER = 00090002, 9.0b",      u"GameBase...Initialized.",     u"Property Loaded.",
    u"DirectGraphics Initialized.", u"DirectInput Initialized.",    u"FileSystem Initialized.",
    u"RenderSystem Initialized.",   u"GameContext Initialized.",    u"NetContext Initialized.",
    u"CNTaskSys Initialized.",      u"Client Initialize Completed."};

class ClientStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(zorvtest::ClientProgram().empty()) << "client/Zorv_CL not found in the build tree";
    zorvtest::WriteStaticDataFiles(folder_, "data");
  }
  // Runs the client to its end (a signal once its log exists ends a client
  // that started); its exit status.
  int Run() {
    const pid_t pid = zorvtest::StartClient(folder_.Path(), zorvtest::ClientDisplay::kHeadless);
    if (zorvtest::WaitForFile(folder_.Path() / "log" / "client_0.log")) kill(pid, SIGTERM);
    return zorvtest::WaitForExit(pid);
  }
  std::u16string Log() const { return zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log"); }

  ScratchFolder folder_;
};

TEST_F(ClientStartupTest, EveryStepWritesItsLineInOrderAndTheLogEndsWithItsBanner) {
  const int status = Run();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << folder_.Read("stderr.txt");
  const std::u16string log = Log();
  size_t at = 0;
  for (const std::u16string& line : kStepLines) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::u16string::npos) << "missing or out of order: " << testing::PrintToString(line);
    at = found + line.size();
  }
  EXPECT_NE(log.find(u" log end. ", at), std::u16string::npos);
  EXPECT_EQ(log.find(u"\r\n\r\n"), std::u16string::npos);
}

struct BrokenInput {
  const char* what;
  void (*breakIt)(const ScratchFolder& folder);
  const char16_t* lastLine;  // the last line before the end banner; null: the start-up completes
  const char* boxText;       // on standard error with the boxes
};

const BrokenInput kBrokenInputs[] = {
    {"a missing message table",
     [](const ScratchFolder& folder) {
       std::filesystem::remove(folder.Path() / "data/resource/zorvmsg_jp.sms");
     },
     u"Error, LoadData Initialize Failed.", "Zorv_CL: LoadData Initialize Failed."},
    {"a damaged word list",
     [](const ScratchFolder& folder) { folder.Write("data/resource/dataf03.dat", "junk"); },
     u"Error, LoadData Initialize Failed.", "Zorv_CL: LoadData Initialize Failed."},
    // The item icons are read first: their line and standard error name the file.
    {"no data folder",
     [](const ScratchFolder& folder) { std::filesystem::remove_all(folder.Path() / "data"); },
     u"/data/resource/icon_item.icd", "Zorv_CL: Item icons cannot be read: /"},
    // The screen shot's strip is part of the process's start.
    {"a missing screen-shot strip",
     [](const ScratchFolder& folder) { std::filesystem::remove(folder.Path() / "data/resource/ttlbe.bnd"); },
     u"Error, ScreenShot Initialize Failed.", "Zorv_CL: ゲーム初期化に失敗しました"},
    {"a damaged options file",
     [](const ScratchFolder& folder) {
       folder.Write("userdata/gameoption.ini", "\xFF\xFE[GameProperty\nFrameBufferDepth=junk\n\x81=\n[\n");
     },
     nullptr, nullptr},
};

TEST_F(ClientStartupTest, ABrokenInputStopsTheStartUpAtItsStepOrIsAbsorbed) {
  for (const BrokenInput& input : kBrokenInputs) {
    SCOPED_TRACE(input.what);
    std::filesystem::remove_all(folder_.Path() / "log");
    std::filesystem::remove_all(folder_.Path() / "userdata");
    zorvtest::WriteStaticDataFiles(folder_, "data");
    input.breakIt(folder_);
    const int status = Run();
    ASSERT_TRUE(WIFEXITED(status));
    const std::u16string log = Log();
    const std::string err = folder_.Read("stderr.txt");
    EXPECT_NE(log.find(u" log end. "), std::u16string::npos);
    EXPECT_EQ(log.find(u"\r\n\r\n"), std::u16string::npos);
    if (input.lastLine == nullptr) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << err;
      EXPECT_NE(log.find(u"Client Initialize Completed."), std::u16string::npos);
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 255) << err;  // -1
    EXPECT_EQ(log.find(u"Client Initialize Completed."), std::u16string::npos);
    // The failed step's line is the last before the end banner.
    const size_t line = log.find(input.lastLine);
    ASSERT_NE(line, std::u16string::npos);
    EXPECT_EQ(log.find(u": ", line + 1), std::u16string::npos);
    const size_t box = err.find(input.boxText);
    ASSERT_NE(box, std::string::npos) << err;
    // A path named is below the folder the client runs in, made absolute.
    const size_t path = err.find(": /", box + 9);
    if (path != std::string::npos && path < err.find('\n', box)) {
      EXPECT_EQ(err.find(folder_.Path().string() + "/data", path), path + 2) << err;
    }
    EXPECT_NE(err.find("Zorv_CL: ゲーム初期化に失敗しました", box), std::string::npos) << err;
  }
}

}  // namespace
