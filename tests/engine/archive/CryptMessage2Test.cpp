/*
 * Checks how a message table file is loaded and how its texts are looked up by number. Tables are
 * built in memory, some then damaged byte by byte, and pass through the fixture's scratch file
 * into one table object, whose result code and lookups are compared. A broken head or entry table
 * refuses the whole file, while a broken entry loses only its own text.
 */
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LeBytes.h"
#include "ScratchFolder.h"
#include "Sms2Writer.h"
#include "Sys_CCryptMessage2.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace {

using zorvtest::BuildSms2;
using zorvtest::PutLE32;
using zorvtest::Sms2Message;

class CryptMessage2Test : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }

  // Returns the table's own code: in these tests 0 is loaded, 1 a missing or empty file, 3 a
  // refused format. Repeated calls reuse the file name and the table object, so they also test
  // loading over earlier contents.
  int Load(const std::string& bytes) {
    m_folder.Write("table.sms", bytes);
    return m_table.Load("table.sms");
  }

  ScratchFolder m_folder;
  qvk::CCryptMessage2 m_table;
};

TEST_F(CryptMessage2Test, GivesTextsByNumber) {
  // Number 1 stands twice, and the lookup must give the earlier entry.
  ASSERT_EQ(Load(BuildSms2({{1, u"first"}, {7, u"日本語のテキスト"}, {3, u""}, {1, u"second of number 1"}})),
            0);
  EXPECT_EQ(std::u16string(m_table.GetMessage(1)), u"first");
  EXPECT_EQ(std::u16string(m_table.GetMessage(7)), u"日本語のテキスト");
  EXPECT_EQ(std::u16string(m_table.GetMessage(3)), u"");
  EXPECT_EQ(m_table.GetMessage(2), nullptr);
}

TEST_F(CryptMessage2Test, OneBufferServesEveryLookup) {
  const std::u16string long31(31, u'L');  // 64 bytes with its NUL
  // The longest text is looked up first, so the later ones fit the buffer it needed and the
  // pointers can be compared.
  ASSERT_EQ(Load(BuildSms2({{10, long31}, {20, u"short"}, {30, u"abcd", false}})), 0);
  const char16_t* first = m_table.GetMessage(10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(first), long31);
  const char16_t* second = m_table.GetMessage(20);
  EXPECT_EQ(second, first);  // the larger buffer is reused
  // The old pointer now reads the new text: a caller must copy a message before the next lookup.
  EXPECT_EQ(std::u16string(first), u"short");
  // A text that fills its blocks without a NUL still ends.
  EXPECT_EQ(std::u16string(m_table.GetMessage(30)), u"abcd");
}

TEST_F(CryptMessage2Test, LoadResults) {
  testsupport::ExpectAssert("Sys_CCryptMessage2.cpp: dwFileSize > 0");
  // One for each of the four cases below that return 3.
  testsupport::ExpectAssert("Sys_CCryptMessage2.cpp: 0", 4);
  const std::string good = BuildSms2({{1, u"one"}, {2, u"two"}});
  const struct {
    const char* name;
    std::function<std::string()> bytes;
    int result;
  } cases[] = {
      {"no entries", [] { return BuildSms2({}); }, 0},
      {"empty file", [] { return std::string(); }, 1},
      {"bad magic", [&] { return "SMS3" + good.substr(4); }, 3},
      {"version 1",
       [&] {
         std::string b = good;
         b[4] = 1;
         return b;
       },
       3},
      {"shorter than its head", [&] { return good.substr(0, 10); }, 3},
      {"entry table past the end",
       [&] {
         std::string b = good;
         // The entry count at offset 8: 1000 entries of 16 bytes need 16012 bytes with the head,
         // far more than the file has.
         PutLE32(b, 8, 1000);
         return b;
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.bytes()), c.result);
    EXPECT_EQ(m_table.GetMessage(1), nullptr);
  }
  EXPECT_EQ(m_table.Load("missing.sms"), 1);
}

// One damaged entry costs only its own message, with a line in the log; the
// table loads and every other message stays readable.
TEST_F(CryptMessage2Test, DamagedEntryMakesOnlyItsMessageUnavailable) {
  const std::string good = BuildSms2({{1, u"one"}, {2, u"two"}});
  // The second entry's text offset: 12 bytes of head, 16 of the first entry, then 4 for the
  // number.
  const uint32_t lastText = zorvtest::GetLE32(good, 12 + 16 + 4);
  const struct {
    const char* name;
    std::string bytes;
    uint32_t lost;
  } cases[] = {
      {"text one byte past the end", good.substr(0, good.size() - 1), 2},
      {"text offset past the end",
       [&] {
         std::string b = good;
         // An 8-byte text starting 4 bytes before the end runs 4 bytes past it.
         PutLE32(b, 12 + 4, static_cast<uint32_t>(b.size() - 4));
         return b;
       }(),
       1},
      {"text size not whole blocks",
       [&] {
         std::string b = good;
         PutLE32(b, 12 + 8, 6);
         return b;
       }(),
       1},
  };
  ASSERT_EQ(lastText + 8u, good.size()) << "the last text fills the file exactly";
  qvk::CNLogFile log;
  ASSERT_TRUE(log.Open((m_folder.Path() / "client").string().c_str(), "log"));
  qvk::NSetGlobalLog(&log);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.bytes), 0);
    EXPECT_EQ(m_table.GetMessage(c.lost), nullptr);
    const uint32_t kept = c.lost == 1 ? 2 : 1;
    ASSERT_NE(m_table.GetMessage(kept), nullptr);
    EXPECT_EQ(std::u16string(m_table.GetMessage(kept)), kept == 1 ? u"one" : u"two");
  }
  // The global pointer is cleared before the local log it points to is closed and destroyed.
  qvk::NSetGlobalLog(nullptr);
  log.Close();
  const std::string text = m_folder.Read("client_0.log");
  for (const char* line : {"SMS2 message 2 unavailable", "SMS2 message 1 unavailable"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// The entry table must be whole: a head and one entry of 28 bytes load (the
// entry's empty text ends the file), 27 bytes do not.
TEST_F(CryptMessage2Test, EntryTableIsRefusedOneByteShort) {
  testsupport::ExpectAssert("Sys_CCryptMessage2.cpp: 0");
  // The explicit lengths keep the zero bytes, at which a plain literal would end.
  std::string bytes("SMS2\0\0\0\0", 8);
  bytes += std::string("\x01\0\0\0", 4);                             // one entry
  bytes += std::string("\x05\0\0\0\x1C\0\0\0\0\0\0\0\0\0\0\0", 16);  // number 5, text at 28, 0 bytes
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(Load(bytes), 0);
  ASSERT_NE(m_table.GetMessage(5), nullptr);
  EXPECT_EQ(std::u16string(m_table.GetMessage(5)), u"");
  // The refused load must also drop message 5, readable until now.
  EXPECT_EQ(Load(bytes.substr(0, 27)), 3);
  EXPECT_EQ(m_table.GetMessage(5), nullptr);
}

TEST_F(CryptMessage2Test, ReloadAndClearForgetTheOldTable) {
  ASSERT_EQ(Load(BuildSms2({{1, u"one"}})), 0);
  ASSERT_NE(m_table.GetMessage(1), nullptr);
  EXPECT_EQ(m_table.Load("missing.sms"), 1);
  EXPECT_EQ(m_table.GetMessage(1), nullptr);
  ASSERT_EQ(Load(BuildSms2({{1, u"one"}})), 0);
  m_table.Clear();
  EXPECT_EQ(m_table.GetMessage(1), nullptr);
}

}  // namespace
