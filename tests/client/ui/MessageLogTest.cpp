#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Bas_GNStr.h"
#include "CGWChatWndManager.h"
#include "CGWMessageLog.h"
#include "CGWUIManager.h"
#include "FixedClock.h"
#include "LogCapture.h"
#include "ScratchFolder.h"

#include <layer/clock.h>

namespace {

// 2026-03-04 05:06:07 UTC, shown as "26/03/04 05:06:07".
constexpr SYSTEMTIME kNow = {2026, 3, 3, 4, 5, 6, 7, 0};
const std::u16string kStamp = u"26/03/04 05:06:07: ";

// The file's bytes as UTF-16LE text, the mark included.
std::u16string Utf16(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
  return text;
}

class MessageLogTest : public ::testing::Test {
 protected:
  void SetUp() override { log.SetPath(Path().c_str()); }
  std::string Path() const { return (folder.Path() / "chatlog.txt").string(); }
  std::u16string File() const {
    return std::filesystem::exists(Path()) ? Utf16(folder.Read("chatlog.txt")) : u"";
  }

  ScratchFolder folder;
  FixedClock clock{kNow};
  CGWMessageLog log;
};

// 19 lines wait in memory; the 20th writes all 20 after the mark, each
// behind the time and ending in CR LF.
TEST_F(MessageLogTest, TwentyLinesMakeOneBatch) {
  for (int i = 0; i < 19; ++i) {
    log.AddLine((u"line " + std::u16string(1, char16_t(u'a' + i))).c_str());
    log.FlushFrame();
  }
  EXPECT_FALSE(std::filesystem::exists(Path()));
  EXPECT_EQ(log.GetPendingNum(), 19u);
  log.AddLine(u"line t");
  log.FlushFrame();
  EXPECT_EQ(log.GetPendingNum(), 0u);
  std::u16string expected = u"\xFEFF";
  for (int i = 0; i < 20; ++i)
    expected += kStamp + u"line " + std::u16string(1, char16_t(u'a' + i)) + u"\r\n";
  EXPECT_EQ(File(), expected);
  log.AddLine(u"next");
  log.AddLine(nullptr);
  layer::AdvanceTestClock(9999);
  log.FlushFrame();
  EXPECT_EQ(log.GetPendingNum(), 1u) << "not yet 10 seconds";
  layer::AdvanceTestClock(1);
  log.FlushFrame();
  EXPECT_EQ(File(), expected + kStamp + u"next\r\n") << "appended, one mark";
}

// A line is written once 10 seconds have passed since the path was set; a
// line break inside it becomes CR LF; a long entry is cut to 2047
// characters, its line break included.
TEST_F(MessageLogTest, TimeLineBreaksAndLongLines) {
  log.AddLine(u"one\ntwo");
  layer::AdvanceTestClock(10000);
  log.FlushFrame();
  EXPECT_EQ(File(), u"\xFEFF" + kStamp + u"one\r\ntwo\r\n");
  const std::u16string longLine(3000, u'x');
  log.AddLine(longLine.c_str());
  log.Flush(0);
  const std::u16string later = u"26/03/04 05:06:17: ";
  EXPECT_EQ(File(), u"\xFEFF" + kStamp + u"one\r\ntwo\r\n" + later + longLine.substr(0, 2047 - later.size()));
}

// Four failed opens in a row stop the log (the lines stay queued until then);
// a new path starts it again.
TEST_F(MessageLogTest, FourFailedOpensStopTheLog) {
  LogCapture capture(folder.Path());
  const std::string blocked = (folder.Path() / "missing" / "chatlog.txt").string();
  log.SetPath(blocked.c_str());
  log.AddLine(u"kept");
  for (int attempt = 1; attempt <= 3; ++attempt) {
    log.Flush(0);
    EXPECT_EQ(log.GetPath(), blocked) << attempt;
    EXPECT_EQ(log.GetPendingNum(), 1u);
  }
  log.Flush(0);
  EXPECT_TRUE(log.GetPath().empty());
  const std::string text = capture.Text();
  // The log is written in code page 932.
  EXPECT_NE(text.find(qvk::NToString(u"メッセージログファイルを開けませんでした。'") + blocked + "'"),
            std::string::npos);
  EXPECT_NE(text.find(qvk::NToString(u"メッセージログファイル出力を中止します。")), std::string::npos);
  log.AddLine(u"dropped while stopped");
  EXPECT_EQ(log.GetPendingNum(), 1u);
  log.SetPath(Path().c_str());
  EXPECT_EQ(File(), u"") << "the queued line waits for the clock";
  layer::AdvanceTestClock(10000);
  log.FlushFrame();
  EXPECT_EQ(File(), u"\xFEFF" + kStamp + u"kept\r\n");
}

// The UI manager hands every line to the message log while logging is on;
// turning it off writes out what waits.
TEST(MessageLogUiTest, LoggingFollowsTheSwitch) {
  ScratchFolder folder;
  FixedClock clock{kNow};
  CGWUIManager ui;
  ASSERT_TRUE(ui.InitPlayMain());
  ASSERT_NE(ui.GetMessageLog(), nullptr);
  const std::string path = (folder.Path() / "chatlog.txt").string();
  ui.GetMessageLog()->SetPath(path.c_str());
  ui.AddChatLine(14, 0, 0, 0xFFFFFFFF, u"before");
  ui.SetMessageLogEnabled(true);
  ui.AddChatLine(14, 0, 0, 0xFFFFFFFF, u"during");
  EXPECT_EQ(ui.GetMessageLog()->GetPendingNum(), 1u);
  ui.SetMessageLogEnabled(false);
  ui.AddChatLine(14, 0, 0, 0xFFFFFFFF, u"after");
  EXPECT_EQ(Utf16(folder.Read("chatlog.txt")), u"\xFEFF" + kStamp + u"during\r\n");
  EXPECT_EQ(ui.GetChatManager()->GetHistory().size(), 3u) << "the chat windows get every line";
  ui.ReleasePlayMain();
  EXPECT_EQ(ui.GetMessageLog(), nullptr);
}

}  // namespace
