/*
 * Checks CNLogFile against real files: which numbered file a log opens, which banners, stamps and
 * encodings it writes, and when queued lines reach the disk. A typical test opens a log in a
 * scratch folder under a fixed clock, queues lines with Printf or PrintfW, and calls Flush before
 * it reads, because a queued line stays in memory until then. PrintfNow and Close push the queue
 * out by themselves. ReadWide turns the file back into text, so that whole contents can be
 * compared exactly. The closing tests cover the global log pointer and the debug output.
 */
#include "AssertRecorder.h"
#include "Sys_CNBaseThread.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

#include "FixedClock.h"
#include "ScratchFolder.h"

#include <layer/clock.h>
#include <layer/debug_output.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qvk::CNLogFile;

constexpr uint32_t kMaxSize = 1048576;
// The fixture's fixed clock, 2009-02-03 04:05:06, in the form the log prints it; the two must
// change together.
const std::u16string kStamp = u"09/02/03 04:05:06";

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    // Open does not create folders: with the folder missing it returns false, as the test with
    // "./missing" shows.
    std::filesystem::create_directory(dir.Path() / "log");
  }

  // Opens as the client does: wide, emptied, banners, stamped lines.
  bool OpenClientLog(CNLogFile& log) {
    return log.Open("./log/client", "log", true, false, false, false, true, true, true, false, false);
  }

  // A wide log file without its byte-order mark; empty when it has none.
  std::u16string ReadWide(const std::string& name) {
    const std::string bytes = dir.Read("log/" + name);
    // An empty result can also mean a file that holds the mark and nothing else.
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return u"";
    std::u16string text;
    // Starts after the two mark bytes and takes the low byte first, so 42 30 becomes U+3042.
    // Without the uint8_t casts a byte such as 0x82 could be sign-extended and overwrite the high
    // half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text +=
          static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
    return text;
  }

  // Counts CR LF pairs, so text after the last pair is not counted and the start banner counts as
  // one line.
  static size_t CountLines(const std::u16string& text) {
    size_t n = 0;
    for (size_t pos = text.find(u"\r\n"); pos != std::u16string::npos; pos = text.find(u"\r\n", pos + 2)) ++n;
    return n;
  }

  uintmax_t SizeOf(const std::string& name) { return std::filesystem::file_size(dir.Path() / "log" / name); }

  ScratchFolder dir;
  FixedClock clock{SYSTEMTIME{2009, 2, 0, 3, 4, 5, 6, 0}};
};

TEST_F(LogFileTest, FreshStartWritesTheMarkAndTheStartBanner) {
  dir.Write("log/client_0.log", std::string(5000, 'x'));  // below 1 MB: emptied and begun again
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  EXPECT_EQ(log.GetFileNo(), 0);
  EXPECT_EQ(ReadWide("client_0.log"), u"client log start. " + kStamp + u"\r\n");
}

TEST_F(LogFileTest, AFullFirstFileMovesTheStartToTheNextNumber) {
  // Exactly the maximum already counts as full, so file 0 is passed over and must keep its size.
  dir.Write("log/client_0.log", std::string(kMaxSize, 'x'));
  {
    CNLogFile log;
    ASSERT_TRUE(OpenClientLog(log));
    EXPECT_EQ(log.GetFileNo(), 1);
    EXPECT_EQ(SizeOf("client_0.log"), kMaxSize);
    EXPECT_EQ(ReadWide("client_1.log"), u"client log start. " + kStamp + u"\r\n");
  }
  // the next below the maximum is taken even when it exists
  dir.Write("log/client_1.log", std::string(kMaxSize + 10, 'y'));
  // Files 0 and 1 are both at or over the maximum by now, so number 2 is the first with room; its
  // three old bytes must be gone afterwards.
  dir.Write("log/client_2.log", "old");
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  EXPECT_EQ(log.GetFileNo(), 2);
  EXPECT_EQ(ReadWide("client_2.log"), u"client log start. " + kStamp + u"\r\n");
}

TEST_F(LogFileTest, QueuedLineIsStampedAndEndsInCrLf) {
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  log.Printf("hello %d", 5);
  log.PrintfW(u"wide %s", u"\u3042");
  log.Flush(0);
  EXPECT_EQ(ReadWide("client_0.log"), u"client log start. " + kStamp + u"\r\n" + kStamp + u": hello 5\r\n" +
                                          kStamp + u": wide \u3042\r\n");
}

TEST_F(LogFileTest, ConvertedTextIsNotFormattedAgain) {
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  // The argument holds percent signs on purpose. If the finished text went through a formatter
  // again, %d, %s and %n would look for arguments that nobody passed.
  log.Printf("%s", "100%d %s %n");
  // 82 A0 is one character in code page 932, U+3042, so narrow text has to be converted from that
  // code page on its way into the wide file.
  log.Printf("\x82\xa0%s", "!");
  log.Flush(0);
  const std::u16string text = ReadWide("client_0.log");
  EXPECT_NE(text.find(u": 100%d %s %n\r\n"), std::u16string::npos);
  EXPECT_NE(text.find(u": \u3042!\r\n"), std::u16string::npos);
}

// Flush(50) writes when 50 lines are waiting or 10 seconds have passed since the last write, and
// at most 100 lines per call. Flush(0), used in the other tests, empties the queue whatever its
// length.
TEST_F(LogFileTest, PerFrameFlushWaitsForFiftyLinesOrTenSeconds) {
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  log.Printf("first");
  log.Flush(50);  // the first flush: no flush has written yet
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 2u);

  for (int i = 0; i < 49; ++i) log.Printf("line %d", i);
  layer::AdvanceTestClock(3000);
  log.Flush(50);
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 2u) << "49 lines, 3 seconds: nothing";
  log.Printf("line 49");
  log.Flush(50);
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 52u) << "50 lines: all of them";

  for (int i = 0; i < 250; ++i) log.Printf("more %d", i);
  log.Flush(50);
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 152u) << "250 lines: 100 of them";
  // 150 lines are left: this call takes 100 and the next the last 50, which just meets the
  // threshold. 52 + 250 gives the 302.
  log.Flush(50);
  log.Flush(50);
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 302u);

  log.Printf("lonely");
  layer::AdvanceTestClock(9000);
  // Nothing is written here, and the wait is not restarted either: one more second completes the
  // ten and lets the line out.
  log.Flush(50);
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 302u);
  layer::AdvanceTestClock(1000);
  log.Flush(50);
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 303u) << "1 line after 10 seconds";
}

// Lines without stamps: a text of T characters takes 2T + 4 bytes with its CR LF.
class LogRotationTest : public LogFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(LogRotationTest, TheLineThatReachesTheMaximumIsTheLastInItsFile) {
  const int overshoot = GetParam();  // bytes the crossing line goes past the maximum
  CNLogFile log;
  // The ninth argument is false here, which leaves the stamps off the lines, so a line's size
  // depends on its text alone.
  ASSERT_TRUE(log.Open("./log/client", "log", true, false, false, false, true, true, false));
  // Open has already written the mark and the start banner: 2 bytes plus 37 characters of 2 bytes,
  // 76 in all.
  const uint32_t start = static_cast<uint32_t>(SizeOf("client_0.log"));
  const uint32_t lineBytes = 2 * 2000 + 4;
  // Full lines up to a gap of 4 to 4,007 bytes below the maximum, then one
  // line that fills the gap and goes the overshoot past it.
  const uint32_t target = kMaxSize - start;
  // With a start of 76 the target is 1,048,500, which gives 261 full lines and a gap of 3,456
  // bytes. Taking 4 off first keeps the gap large enough for a CR LF.
  const uint32_t full = (target - 4) / lineBytes;
  const uint32_t gap = target - full * lineBytes;
  for (uint32_t i = 0; i < full; ++i) log.Printf("%s", std::string(2000, 'a').c_str());
  // For an overshoot of 0 this is 1,726 characters: 2 * 1,726 + 4 = 3,456 bytes, exactly the gap.
  log.Printf("%s", std::string((gap + overshoot - 4) / 2, 'b').c_str());
  log.Printf("next");
  log.Flush(0);

  EXPECT_EQ(SizeOf("client_0.log"), kMaxSize + overshoot);
  const std::u16string first = ReadWide("client_0.log");
  // The crossing line is neither split nor moved on, and no end banner follows it in the full
  // file.
  EXPECT_EQ(first.substr(first.size() - 3), u"b\r\n");
  EXPECT_EQ(ReadWide("client_1.log"), u"client log start. " + kStamp + u"\r\nnext\r\n");
  EXPECT_EQ(log.GetFileNo(), 1);
}

// The overshoot must be even, since a wide file grows by two bytes per character.
INSTANTIATE_TEST_SUITE_P(ExactlyAndPast, LogRotationTest, ::testing::Values(0, 2, 1000));

TEST_F(LogFileTest, CloseWritesTheQueueThenTheEndBannerAndNothingAfter) {
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  log.Printf("queued");
  log.Close();
  const std::u16string closed = ReadWide("client_0.log");
  EXPECT_EQ(closed, u"client log start. " + kStamp + u"\r\n" + kStamp + u": queued\r\nclient log end. " +
                        kStamp + u"\r\n");
  // A closed log drops new lines, unlike one that has not been opened yet, which keeps them.
  log.Printf("late");
  log.PrintfNow("late now");
  log.Flush(0);
  EXPECT_EQ(ReadWide("client_0.log"), closed);
  EXPECT_FALSE(log.IsOpen());
}

TEST_F(LogFileTest, ImmediateLinesFollowTheQueuedOnes) {
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  log.Printf("queued");
  log.PrintfNow("now %d", 1);
  log.PrintfNowW(u"now %s", u"2");
  // Read without a Flush: the first immediate line must have written the queued one ahead of
  // itself.
  const std::u16string text = ReadWide("client_0.log");
  const size_t queued = text.find(u": queued\r\n");
  const size_t now1 = text.find(kStamp + u": now 1\r\n");
  const size_t now2 = text.find(kStamp + u": now 2\r\n");
  ASSERT_NE(queued, std::u16string::npos);
  ASSERT_NE(now1, std::u16string::npos);
  ASSERT_NE(now2, std::u16string::npos);
  EXPECT_LT(queued, now1);
  EXPECT_LT(now1, now2);
}

TEST_F(LogFileTest, EightBitLogWritesCodePage932WithoutAMark) {
  CNLogFile log;
  log.Printf("before open");  // stamped, and kept until the log can write
  // The extension is already part of the path and must not be doubled: the file is app_0.txt.
  // Stamps are switched off only from here on, so the earlier line keeps the one it got when it
  // was queued.
  ASSERT_TRUE(log.Open("./log/app.txt", "txt", false, false, false, false, true, true, false));
  log.PrintfW(u"\u3042%d", 1);
  log.Flush(0);
  // The literal is split after \xa0 because a hex escape would otherwise swallow the digit 1 that
  // follows.
  EXPECT_EQ(dir.Read("log/app_0.txt"),
            "app log start. 09/02/03 04:05:06\r\n09/02/03 04:05:06: before open\r\n\x82\xa0"
            "1\r\n");
}

TEST_F(LogFileTest, AppendModeKeepsTheFileAndItsMark) {
  {
    CNLogFile log;
    ASSERT_TRUE(OpenClientLog(log));
    log.Printf("one");
    log.Close();
  }
  CNLogFile log;
  ASSERT_TRUE(log.Open("./log/client", "log", true, true));
  log.Printf("two");
  log.Flush(0);
  const std::u16string text = ReadWide("client_0.log");
  // The first run leaves three lines: start banner, "one" and end banner. The other two belong to
  // the second run.
  EXPECT_EQ(CountLines(text), 5u) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(u": one\r\n"), std::u16string::npos);
  EXPECT_NE(text.find(u": two\r\n"), std::u16string::npos);
  // ReadWide has removed the mark at the front, so a U+FEFF found here could only come from the
  // second Open.
  EXPECT_EQ(text.find(u'\uFEFF'), std::u16string::npos) << "a second mark inside the text";
}

TEST_F(LogFileTest, DeferredOpenWritesNothingUntilTheFirstFlush) {
  CNLogFile log;
  ASSERT_TRUE(log.Open("./log/late", "log", true, false, false, true));
  EXPECT_FALSE(dir.Exists("log/late_0.log"));
  log.Printf("x");
  log.Flush(0);
  EXPECT_EQ(ReadWide("late_0.log"), kStamp + u": x\r\n");
}

TEST_F(LogFileTest, TimeStampedFileNames) {
  CNLogFile log;
  ASSERT_TRUE(log.Open("./log/client", "log", true, false, true));
  EXPECT_TRUE(dir.Exists("log/client_090203_040506_0.log"));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedKeepsTheLinesQueued) {
  CNLogFile log;
  ASSERT_FALSE(log.Open("./missing/client", "log", true));
  log.Printf("kept");
  log.Flush(0);
  std::filesystem::create_directory(dir.Path() / "missing");
  // The flush tries the open again, so a log whose folder appears later still delivers its early
  // lines.
  log.Flush(0);
  const std::string bytes = dir.Read("missing/client_0.log");
  // The length is given because the text contains zero bytes, which would end a plain C string
  // after "k".
  EXPECT_NE(bytes.find(std::string("k\0e\0p\0t\0", 8)), std::string::npos);
}

class QueueingThread : public qvk::CNBaseThread {
 public:
  // Keeps a reference, so the log must outlive the thread; the test declares the log first.
  explicit QueueingThread(CNLogFile& log) : m_log(log) {}

 protected:
  uint32_t Run(uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i) m_log.Printf("thread line %u", i);
    return 0;
  }

 private:
  CNLogFile& m_log;
};

TEST_F(LogFileTest, AnyThreadMayQueueLines) {
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  QueueingThread a(log), b(log), c(log);
  HANDLE handles[] = {a.Start(500), b.Start(500), c.Start(500)};
  // Flushes while the threads are still queueing, so that writing and adding overlap.
  for (int i = 0; i < 20; ++i) log.Flush(50);
  ASSERT_EQ(WaitForMultipleObjects(3, handles, TRUE, 30000), WAIT_OBJECT_0);
  a.Close();
  b.Close();
  c.Close();
  // Must come after the wait, or lines queued later would be missing: 3 * 500 plus the start
  // banner makes 1,501.
  log.Flush(0);
  EXPECT_EQ(CountLines(ReadWide("client_0.log")), 1501u);
}

TEST_F(LogFileTest, GlobalLogIsNullUntilSetAndANullLogWritesNothing) {
  // Announced before the calls, one assertion for each of the two null logs.
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", 2);
  EXPECT_EQ(qvk::NGetGlobalLog(), nullptr);
  qvk::NLogPrintf(nullptr, "nothing %d", 1);
  qvk::NLogPrintfNow(nullptr, "nothing");
  CNLogFile log;
  ASSERT_TRUE(OpenClientLog(log));
  qvk::NSetGlobalLog(&log);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "through the pointer");
  log.Flush(0);
  // The log is a local object, so the global pointer must be cleared before it goes out of scope.
  qvk::NSetGlobalLog(nullptr);
  EXPECT_NE(ReadWide("client_0.log").find(u": through the pointer\r\n"), std::u16string::npos);
}

TEST_F(LogFileTest, DebugPrintfCutsTo255Characters) {
  layer::CaptureDebugOutput(true);
  qvk::NDebugPrintf("%s", std::string(300, 'd').c_str());
  qvk::NDebugPrintfW(u"w%d", 7);
  const std::string out = layer::TakeDebugOutput();
  layer::CaptureDebugOutput(false);
  EXPECT_EQ(out, std::string(255, 'd') + "w7");
}

}  // namespace
