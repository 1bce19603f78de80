// The game server's chat messages: the line said (81) pinned against
// hand-written bytes, text and name cut; the echoed line (82) decoded, and
// refused when its length or check value is wrong; the loopback servers'
// printout of a line said names its kind, name and text.
#include <gtest/gtest.h>

#include "Chat/ChatMessages.h"
#include "loopback/ChatEcho.h"
#include "loopback/ClientMessage.h"
#include "net/WireBytes.h"

#include <Sys_ExNameCRC.h>

#include <string>
#include <vector>

namespace {

using nettest::WireBytes;

// Checks both directions of the chat messages on raw bytes. An outgoing line is built from
// t_ChatSayFields by BuildChatSay and compared with bytes laid out by hand. An incoming line
// starts as a record made by the helper Record, which is either read bare or wrapped by the
// loopback server's function and then decoded. Damaged copies and short lengths must be refused
// rather than partly accepted.
TEST(ChatMessagesTest, SayLineFollowsTheLayout) {
  t_ChatSayFields f;
  f.m_dwSerial = 7;
  f.m_dwFloorId = 0x1234;
  f.m_qwActorId = 0xC000000100000002ull;
  f.m_dwTime = 1700000000;
  f.m_adwPos[0] = 0x11;
  f.m_adwPos[1] = 0x22;
  f.m_byKind = 7;
  f.m_dwFlags = 5;
  f.m_Name = u"Ab";
  f.m_Text = u"こん";
  // The fixed part is 52 bytes. "Ab" and the two kana each take two UTF-16 units and a NUL, 6
  // bytes apiece, so the size is 64.
  const uint16_t size = 52 + 6 + 6;
  WireBytes w;
  w.Head(0x80, 81, size).At(12).U32(7).U32(0x1234).U64(0xC000000100000002ull).U32(1700000000);
  w.U32(0x11).U32(0x22).At(40).U8(7).U8(1).U16(0).U16(size).U16(2).U32(5);
  w.At(52).Text16(u"Ab").U16(0).Text16(u"こん").U16(0);
  EXPECT_EQ(BuildChatSay(f), w.bytes);
}

TEST(ChatMessagesTest, SayLineCutsTextAndName) {
  t_ChatSayFields f;
  f.m_byKind = 1;
  f.m_Name = std::u16string(40, u'n');
  f.m_Text = std::u16string(150, u'x');
  const std::vector<uint8_t> msg = BuildChatSay(f);
  // The name is cut to 31 letters and the text to 99, each with its NUL inside the limit: 52 + 64
  // + 200 = 316 bytes.
  ASSERT_EQ(msg.size(), 52u + 2 * 32 + 2 * 100);
  EXPECT_EQ(msg[41], 0);  // only kind 7 is marked
  EXPECT_EQ(msg[46], 31);
  EXPECT_EQ(msg[52 + 64 + 2 * 99], 0);
  EXPECT_EQ(msg[52 + 64 + 2 * 98], 'x');
}

// Makes a record with a head of 40 bytes. An empty name adds nothing, not even a NUL, so the text
// then starts at 40. For "Bob" and "hi" the size is 40 + 8 + 6 = 54.
std::vector<uint8_t> Record(const std::u16string& name, const std::u16string& text) {
  WireBytes r;
  r.U32(9).U32(0).U64(0xC000000000000005ull).Zeros(12).At(28).U8(3).U8(1).U16(0);
  const size_t size = 40 + (name.empty() ? 0 : 2 * (name.size() + 1)) + 2 * (text.size() + 1);
  r.At(32).U16(size).U16(name.size()).U8(1).Zeros(3).At(40);
  if (!name.empty()) r.Text16(name).U16(0);
  r.Text16(text).U16(0);
  return r.bytes;
}

TEST(ChatMessagesTest, LineRecordReadsItsFields) {
  t_ChatLineRecord line;
  const std::vector<uint8_t> rec = Record(u"Bob", u"hi");
  ASSERT_TRUE(ReadChatLineRecord(rec.data(), rec.size(), line));
  EXPECT_EQ(line.m_dwSerial, 9u);
  EXPECT_EQ(line.m_qwSpeakerId, 0xC000000000000005ull);
  EXPECT_EQ(line.m_cKind, 3);
  EXPECT_TRUE(line.m_bAnnouncement);
  EXPECT_TRUE(line.m_bGmMark);
  EXPECT_EQ(line.m_Name, u"Bob");
  EXPECT_EQ(line.m_Text, u"hi");
  const std::vector<uint8_t> nameless = Record(u"", u"notice");
  ASSERT_TRUE(ReadChatLineRecord(nameless.data(), nameless.size(), line));
  EXPECT_EQ(line.m_Name, u"");
  EXPECT_EQ(line.m_Text, u"notice");
  // One byte less than the head.
  EXPECT_FALSE(ReadChatLineRecord(rec.data(), 39, line));
}

TEST(ChatMessagesTest, LineDecodesAndRefusesDamage) {
  const std::vector<uint8_t> rec = Record(u"Bob", u"hello there");
  const std::vector<uint8_t> msg = loopback::ChatLineMessage(rec);
  ASSERT_GE(msg.size(), 24u);
  EXPECT_EQ(msg[1] | msg[2] << 8, 82);
  // The check value at offset 20 is taken over the record as it was before wrapping.
  EXPECT_EQ(static_cast<uint32_t>(msg[20] | msg[21] << 8 | msg[22] << 16 | msg[23] << 24),
            CalcCRCDataVal(rec.data(), static_cast<uint32_t>(rec.size())));
  t_ChatLineRecord line;
  ASSERT_TRUE(DecodeChatLine(msg.data(), msg.size(), line));
  EXPECT_EQ(line.m_Text, u"hello there");

  std::vector<uint8_t> badCheck = msg;
  // Each copy differs from the good message in one byte, so each refusal has a single cause.
  badCheck[20] ^= 1;
  std::vector<uint8_t> badLength = msg;
  badLength[18] += 1;
  std::vector<uint8_t> overPacked = msg;
  overPacked[16] += 1;
  for (const auto* m : {&badCheck, &badLength, &overPacked}) EXPECT_FALSE(DecodeChatLine(m->data(), m->size(), line));
  // 23 bytes cannot hold the check value, which ends at 24.
  EXPECT_FALSE(DecodeChatLine(msg.data(), 23, line));
}

TEST(ChatMessagesTest, TheServersPrintoutOfASaidLineShowsItsText) {
  t_ChatSayFields f;
  f.m_dwSerial = 3;
  f.m_byKind = 1;
  f.m_Name = u"Ab";
  f.m_Text = u"こんにちは";
  std::vector<uint8_t> msg = BuildChatSay(f);
  const std::string said = loopback::DecodeClientMessage(loopback::ELink::Game, msg).Describe();
  EXPECT_EQ(said, "game 81 t_NNetDataClGs_ChatSay serial=3 own_id=0 kind=1 size=" + std::to_string(msg.size()) +
                      " name_length=2 name=\"Ab\" text=\"こんにちは\"");
  // A text without its NUL runs past the message.
  msg.resize(msg.size() - 2);
  EXPECT_NE(std::string::npos, loopback::DecodeClientMessage(loopback::ELink::Game, msg).Describe().find(
                                   "[the text runs past the message]"));
}

}  // namespace
