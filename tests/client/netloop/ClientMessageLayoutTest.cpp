// The loopback servers' printout of the frame client's own messages and of
// the battle questions' replies: each decoded by name, field by field, from
// bytes written by hand.
#include "loopback/ClientMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using loopback::ELink;

// A frame-client message: flags, type, size, number (9 bytes), then its body.
std::vector<uint8_t> Frame(uint16_t type, std::vector<uint8_t> body) {
  // The size field counts the header too, so an empty body gives 9. The number is fixed at 7 and
  // does not appear in the expected texts.
  const size_t size = 9 + body.size();
  std::vector<uint8_t> bytes = {0x00, static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
                                static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                0x07, 0x00, 0x00, 0x00};
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// A game message: the 12-byte header, then its body.
std::vector<uint8_t> Game(uint16_t type, std::vector<uint8_t> body) {
  std::vector<uint8_t> bytes = Frame(type, {0x00, 0x00, 0x00});
  // Frame wrote 12, the size without the body, so the size is set again here. One byte is enough
  // up to a body of 243 bytes; the battle replies give 12 + 20 = 32 and the item request 12 + 72 =
  // 84.
  bytes[3] = static_cast<uint8_t>(12 + body.size());
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// The link belongs to the case because each link numbers its message types separately; the same
// type can mean different messages on the two links.
struct Case {
  ELink link;
  std::vector<uint8_t> bytes;
  std::string printed;
};

// The battle reply's five words: own id 0x1122334455667788, floor 0x0A0B0C0D,
// battle 0x0102030405060708.
const std::vector<uint8_t> kEcho = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x0D, 0x0C,
                                    0x0B, 0x0A, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};

TEST(ClientMessageLayout, FrameClientAndBattleRepliesPrintEveryField) {
  // Values are stored low byte first: 0x34, 0x12 is 0x1234, printed as 4660, and 0x10, 0x27 is
  // 0x2710, printed as 10000. The three battle replies share the same 20 bytes, but 158 prints the
  // first eight as two 32-bit words, 0x55667788 and 0x11223344, where 162 and 164 print one 64-bit
  // id.
  const std::vector<Case> cases = {
      {ELink::Master, Frame(9, {}), "master 9 keep-alive"},
      {ELink::Master, Frame(13, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x34, 0x12}),
       "master 13 game-server start adapter=\"00:1a:2b:3c:4d:5e\" room=4660"},
      {ELink::Master, Frame(16, {0xFD, 0x02, 0x00, 0x78, 0x56, 0x34, 0x12, 0x05, 0x00, 0x00, 0x00}),
       "master 16 room-in report result=253 room=2 room_key=305419896 server_uid=5"},
      {ELink::Master, Frame(24, {0x39, 0x30, 0x03, 0x00}), "master 24 room port tcp_port=12345 room=3"},
      {ELink::Master, Frame(36, {0x2A, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}),
       "master 36 fake shout start account_id=42 login_sid=256"},
      {ELink::Master, Frame(20, {}), "master 20 end lobby room"},
      {ELink::Game, Frame(2, {0x10, 0x27, 0x00, 0x00}), "game 2 ping sequence=10000"},
      {ELink::Game, Frame(4, {0x2A, 0x00, 0x00, 0x00}), "game 4 account id account_id=42"},
      {ELink::Game, Frame(1, {0x01}), "game 1 echo request=1"},
      {ELink::Game, Game(158, kEcho),
       "game 158 t_NNetDataClGs_BattleStartRes start_word1=1432778632 start_word2=287454020 "
       "floor_id=168496141 battle_id=72623859790382856"},
      {ELink::Game, Game(162, kEcho),
       "game 162 t_NNetDataClGs_BattleActorLeaveRes own_id=1234605616436508552 floor_id=168496141 "
       "battle_id=72623859790382856"},
      {ELink::Game, Game(164, kEcho),
       "game 164 t_NNetDataClGs_BattleActionRes own_id=1234605616436508552 floor_id=168496141 "
       "battle_id=72623859790382856"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.printed, loopback::DecodeClientMessage(c.link, c.bytes).Describe());
}

TEST(ClientMessageLayout, TheItemRequestPrintsItsKeysAndBoxes) {
  // Starts from zeros, so setting the low byte is enough for the small values, and the fields left
  // alone, target_key and extra, print as zeros.
  std::vector<uint8_t> body(72, 0);
  body[0] = 3;                                   // request 3
  body[4] = 1;                                   // own word 1
  body[8] = 0x22;                                // own id 0x22
  for (int i = 0; i < 16; ++i) body[16 + i] = static_cast<uint8_t>(i);  // the item's key
  body[32] = 2;                                  // from the own items
  body[36] = 5;                                  // slot 5
  body[40] = 1;                                  // one piece
  body[44] = 8;                                  // to the bank
  // The four bytes are a 32-bit -1. The expected text is 2^64 - 1, not 4294967295, so the slot is
  // widened with its sign before it is printed as unsigned.
  body[48] = body[49] = body[50] = body[51] = 0xFF;  // slot -1
  EXPECT_EQ("game 84 item request request_no=3 own_word=1 own_id=34 "
            "key=\"00:01:02:03:04:05:06:07:08:09:0a:0b:0c:0d:0e:0f\" from_box=2 from_slot=5 count=1 to_box=8 "
            "to_slot=18446744073709551615 target_key=\"00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00\" extra=0",
            loopback::DecodeClientMessage(ELink::Game, Game(84, body)).Describe());
}

TEST(ClientMessageLayout, AWrongSizeIsSaid) {
  // A ping has a 4-byte body and so 13 bytes. With a fifth body byte it has 14, and the printout
  // then gives both sizes in place of the fields.
  std::vector<uint8_t> ping = Frame(2, {0x10, 0x27, 0x00, 0x00, 0x00});
  EXPECT_EQ("game 2 ping [size 14, layout 13]", loopback::DecodeClientMessage(ELink::Game, ping).Describe());
}

}  // namespace
