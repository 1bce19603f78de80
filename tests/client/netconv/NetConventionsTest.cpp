/*
 * Pins down byte layouts that the messages share: the message header, runs of {id, length}
 * records, names stored with a key and a length, and the size, version and CRC of a connect
 * request. Small helpers build a well-formed input, and the tests then shorten or falsify it.
 * Record runs are walked in two ways: t_ChunkDataHead::GetNext gets a bare pointer and cannot know
 * where the buffer ends, while CChunkRun knows the message size and reports a record that passes
 * it.
 */
#include <gtest/gtest.h>

#include <Net_NetMessangerData.h>
#include <Sys_CNInfinityLoopException.h>
#include <Sys_TNSecureStrBuff.h>

#include <cstring>
#include <string>
#include <vector>

#include "CChunkRun.h"
#include "CheckedName.h"
#include "ConnectReqHead.h"
#include "net/WireBytes.h"
#include "t_ChunkDataHead.h"

using nettest::WireBytes;

namespace {

// CRC-32 written out bit by bit: reflected polynomial 0xEDB88320, start 0,
// no final inversion.
uint32_t BitwiseCrc(const uint8_t* p, size_t n) {
  // With start 0 and no final inversion, an empty input gives 0, which the 16-byte request in the
  // last test relies on.
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // 0 - (crc & 1) is a mask: all ones when the low bit is set, else 0. The polynomial is thus
    // mixed in exactly when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

TEST(MessageHeader, SetHeadWritesTypeSizeNumberAndFlagOnly) {
  // The 0x5A filling makes untouched bytes visible. SetHead writes bytes 0 to 8: the flag as the
  // top bit of byte 0, then type, size and a number of all ones. Bytes 9 to 11 must keep 0x5A.
  std::vector<uint8_t> message(12, 0x5A);
  qvk::t_NNetMessangerData::SetHead(message.data(), 0x1234, 0x0102, true);
  WireBytes expected;
  expected.At(0).U8(0x80).U16(0x1234).U16(0x0102).U32(0xFFFFFFFFu).U8(0x5A).U16(0x5A5A);
  EXPECT_EQ(expected.bytes, message) << "the extra byte and the result stay as they were";
  qvk::t_NNetMessangerData::SetHead(message.data(), 61, 32, false);
  EXPECT_EQ(0, message[0]);
  EXPECT_EQ(61, qvk::t_NNetMessangerData::GetType(message.data()));
}

// A run of records {id, length} from offset 0 of a buffer.
std::vector<uint8_t> RecordRun(const std::vector<std::pair<uint16_t, uint16_t>>& records) {
  WireBytes run;
  for (auto [id, length] : records) {
    run.U16(id).U16(length);
    // A length counts 4-byte words and includes the head, so {32, 3} takes 4 + 8 = 12 bytes.
    // Length 0 needs the guard, because length - 1 would turn into a huge unsigned count.
    run.Zeros(length > 1 ? 4u * (length - 1) : 0);
  }
  return run.bytes;
}

TEST(ChunkDataHead, GetNextEndsAtANullRecordAndAtId0) {
  // The records start at offsets 0, 8 and 12. From offset 8 the next one is the end record with id
  // 0, so the answer is already null there.
  const std::vector<uint8_t> run = RecordRun({{5, 2}, {6, 1}, {0, 1}});
  const uint8_t* first = run.data();
  EXPECT_EQ(first + 8, t_ChunkDataHead::GetNext(first));
  EXPECT_EQ(nullptr, t_ChunkDataHead::GetNext(first + 8)) << "the successor is the end record";
  EXPECT_EQ(nullptr, t_ChunkDataHead::GetNext(first + 12)) << "the end record itself";
  EXPECT_EQ(nullptr, t_ChunkDataHead::GetNext(nullptr));
  // Length 0 advances by no bytes, so a loop built on GetNext alone would stay on this record for
  // ever.
  const std::vector<uint8_t> stuck = RecordRun({{7, 0}});
  EXPECT_EQ(stuck.data(), t_ChunkDataHead::GetNext(stuck.data())) << "length 0 yields the same record";
}

std::vector<uint16_t> Ids(const std::vector<uint8_t>& message, size_t first, bool* damaged = nullptr) {
  CChunkRun run(message.data(), message.size(), first, "test", 1);
  std::vector<uint16_t> ids;
  while (const uint8_t* record = run.Next()) ids.push_back(t_ChunkDataHead::GetId(record));
  // Asked after the loop, because Next returns null both at the end record and at damage; this
  // flag tells the two apart.
  if (damaged != nullptr) *damaged = run.IsDamaged();
  return ids;
}

TEST(ChunkRun, WalksTheRecordsOfAMessageUpToTheEndRecord) {
  std::vector<uint8_t> message(12, 0);
  const std::vector<uint8_t> run = RecordRun({{32, 3}, {191, 2}, {33, 1}, {0, 1}});
  message.insert(message.end(), run.begin(), run.end());
  // Starts as true so that the expected false has to come from the walk.
  bool damaged = true;
  EXPECT_EQ((std::vector<uint16_t>{32, 191, 33}), Ids(message, 12, &damaged));
  EXPECT_FALSE(damaged);
}

TEST(ChunkRun, StopsAsDamagedWhereARecordPassesTheMessage) {
  // The run has 12 + 8 + 4 = 24 bytes. Cut to 23 or 20, it lacks a complete end record; cut to 19,
  // the second record, which needs bytes 12 to 19, no longer fits; cut to 3, not even a head does.
  // Records before the damage are still delivered.
  const std::vector<uint8_t> whole = RecordRun({{32, 3}, {191, 2}, {0, 1}});
  struct Case {
    const char* what;
    size_t size;
    std::vector<uint16_t> ids;
  } cases[] = {
      {"the end record cut by one", whole.size() - 1, {32, 191}},
      {"no end record", whole.size() - 4, {32, 191}},
      {"the second record cut by one", 12 + 8 - 1, {32}},
      {"the first head cut", 3, {}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(c.size));
    bool damaged = false;
    EXPECT_EQ(c.ids, Ids(cut, 0, &damaged)) << c.what;
    EXPECT_TRUE(damaged) << c.what;
  }
  bool damaged = false;
  EXPECT_TRUE(Ids(whole, whole.size() + 4, &damaged).empty()) << "a first record past the end";
  EXPECT_TRUE(damaged);
}

// The size rule handed to CChunkRun::Check: the least number of bytes for an id, head included, or
// 0 for an id without a demand. {7, 3} has 12 bytes and passes, {7, 2} has 8 and is refused.
size_t NeedsTwelve(uint16_t id) {
  return id == 7 ? 12 : 0;
}

TEST(ChunkRun, CheckRefusesAShortRecordOfAKnownIdAndADamagedRun) {
  auto check = [](const std::vector<uint8_t>& run) {
    return CChunkRun::Check(run.data(), run.size(), 0, "test", 1, NeedsTwelve);
  };
  EXPECT_TRUE(check(RecordRun({{7, 3}, {9, 1}, {0, 1}})));
  EXPECT_FALSE(check(RecordRun({{7, 2}, {0, 1}}))) << "record 7 needs 12 bytes";
  EXPECT_TRUE(check(RecordRun({{9, 1}, {0, 1}}))) << "an id the decoder skips may be as short as its head";
  std::vector<uint8_t> open = RecordRun({{7, 3}});
  EXPECT_FALSE(check(open)) << "a run without its end record";
}

TEST(ChunkRun, ARecordOfLength0EndsTheWalkAtTheMillionthVisit) {
  // The first record never lets the walk move on, so the end record behind it is not reached. Next
  // returns the same record 999,999 times and the call after that throws, carrying the name and
  // number given to the constructor. Check throws as well instead of returning false.
  const std::vector<uint8_t> run = RecordRun({{9, 0}, {0, 1}});
  CChunkRun walk(run.data(), run.size(), 0, "CGameNetClToGs", 77);
  int visits = 0;
  try {
    while (walk.Next() != nullptr) ++visits;
    FAIL() << "the walk ended";
  } catch (const CNInfinityLoopException& e) {
    EXPECT_STREQ("CGameNetClToGs", e.m_pszFile);
    EXPECT_EQ(77, e.m_nLine);
  }
  EXPECT_EQ(999999, visits);
  EXPECT_THROW(CChunkRun::Check(run.data(), run.size(), 0, "test", 1, NeedsTwelve), CNInfinityLoopException);
}

// A checked name record: key, length and the protected text, in a 68-byte slot.
std::vector<uint8_t> NameRecord(const std::u16string& name, int keyDelta = 0, int lengthDelta = 0) {
  std::vector<uint8_t> record(68, 0);
  // keyDelta changes the stored key and the encoding alike, so the text still belongs to the
  // stored key, but that key is no longer the one NSecureStrKeyW gives for the name. lengthDelta
  // changes the stored length alone.
  const uint16_t key = static_cast<uint16_t>(qvk::NSecureStrKeyW(name.c_str(), 32) + keyDelta);
  const auto length = static_cast<uint16_t>(name.size() + lengthDelta);
  record[0] = static_cast<uint8_t>(key);
  record[1] = static_cast<uint8_t>(key >> 8);
  record[2] = static_cast<uint8_t>(length);
  record[3] = static_cast<uint8_t>(length >> 8);
  if (!name.empty())
    qvk::NSecureStrEncode(record.data() + 4, 64, name.data(), static_cast<int>(name.size() * 2), key);
  return record;
}

TEST(CheckedName, ReadsANameOnlyWhenKeyAndLengthMatch) {
  // The 64 text bytes hold 32 UTF-16 units, so 31 characters and a terminator are the most that
  // fit.
  const std::u16string longest(31, u'名');
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    int capacity;
    int result;
    std::u16string name;
  } cases[] = {
      {"a short name", NameRecord(u"ゾルヴ"), 33, 3, u"ゾルヴ"},
      {"full-width letters, high in UTF-16", NameRecord(u"ＺＯＲＶ"), 32, 4, u"ＺＯＲＶ"},
      {"31 characters", NameRecord(longest), 32, 31, longest},
      {"an empty name", NameRecord(u""), 32, 0, u""},
      {"a key that does not match", NameRecord(u"abc", 1), 32, -1, u""},
      {"a length one short of the text", NameRecord(u"abc", 0, -1), 32, -1, u""},
      {"a length of 32", NameRecord(std::u16string(31, u'x'), 0, 1), 40, -1, u""},
      {"a destination of 31 characters", NameRecord(u"ab"), 31, -1, u""},
  };
  // A refused record must leave an empty string, not the old filling. The length of 32 is tried
  // with a capacity of 40, so the destination cannot be the cause; a capacity of 31 is refused
  // even for two letters, so the limit does not depend on the name.
  for (const Case& c : cases) {
    std::u16string out(64, u'?');
    EXPECT_EQ(c.result, ReadCheckedName(c.record.data(), out.data(), c.capacity)) << c.what;
    EXPECT_EQ(c.name, std::u16string(out.c_str())) << c.what;
  }
  const std::vector<uint8_t> record = NameRecord(u"ab");
  EXPECT_EQ(-1, ReadCheckedName(record.data(), nullptr, 32));
  // With capacity 0 there is no room even for a terminator, so nothing may be written.
  char16_t untouched = u'?';
  EXPECT_EQ(-1, ReadCheckedName(record.data(), &untouched, 0));
  EXPECT_EQ(u'?', untouched);
}

TEST(CheckedName, CopyWStrBoundedKeepsToTheCapacity) {
  const std::vector<uint8_t> record = NameRecord(u"abcdef");
  const uint16_t key = static_cast<uint16_t>(record[0] | record[1] << 8);
  char16_t out[4];
  // Six characters are offered to four places: three are copied and the fourth place takes the
  // terminator.
  EXPECT_EQ(3, CopyWStrBounded(out, 4, record.data() + 4, 6, key));
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(out));
}

TEST(ConnectReqHead, SizeVersionAndTheCrcOfTheRest) {
  for (size_t size : {56u, 176u}) {
    std::vector<uint8_t> message(size, 0);
    // Fills the part behind the head with varying bytes, so a CRC over too short a range would
    // come out different.
    for (size_t i = 20; i < size; ++i) message[i] = static_cast<uint8_t>(i * 7);
    // The CRC at 12 covers everything from 16 on, including the size word at 16 and the version at
    // 18, so those have to be in place before it is calculated.
    SetConnectReqHead(message.data(), static_cast<uint16_t>(size), size, kConnectReqVersion);
    EXPECT_EQ(size, static_cast<size_t>(message[16] | message[17] << 8));
    EXPECT_EQ(97, message[18] | message[19] << 8);
    uint32_t crc = 0;
    std::memcpy(&crc, &message[12], 4);
    EXPECT_EQ(BitwiseCrc(message.data() + 16, size - 16), crc) << "the CRC covers the size word and version";
  }
  // The buffer has 20 bytes although the request has 16, because the size word and version lie at
  // 16 to 19. The covered range from 16 to 16 is empty, so the CRC is 0.
  std::vector<uint8_t> shortest(20, 0xEE);
  SetConnectReqHead(shortest.data(), 16, 16, kConnectReqVersion);
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}),
            std::vector<uint8_t>(shortest.begin() + 12, shortest.begin() + 16))
      << "a 16-byte request covers nothing";
}

}  // namespace
