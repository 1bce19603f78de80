/*
 * Checks the layout of network blocks and the search for them in raw bytes, without any socket.
 * Blocks are built in plain byte vectors, damaged or cut on purpose, and handed to the functions
 * that find, validate, checksum and byte-swap them. Expected offsets and sizes are written out as
 * numbers, so a change to a block's layout shows up here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Net_CBaseSock.h"
#include "Net_CNetSysData.h"

using namespace qvk;

namespace {

using Bytes = std::vector<BYTE>;

// Bytes that nobody sets stay zero. The caller names the offset of the end code because it differs
// by block: 31 in a flag block of 36 bytes, 136 in a user block of 140.
Bytes Block(SHORT id, int size, int endOfs) {
  Bytes b(static_cast<size_t>(size), 0);
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(b.data());
  pHead->Init(id);
  pHead->m_ushSize = static_cast<WORD>(size);
  pHead->SetEndCode(endOfs, size);
  return b;
}

// The limit of 4 makes 4 the first sender number that is refused.
int Find(const Bytes& b, int* ofs) {
  return NNetDataFindBlockHead(b.data(), static_cast<int>(b.size()), 4, 65536, false, ofs);
}

TEST(NetSysData, RecordSizesAndTheCheckWord) {
  // 40 bytes before the entries, 3 entries of 20 and a 4-byte end code.
  EXPECT_EQ(t_NNetDataAddUserList::SizeFor(3), 104);
  BYTE start[] = {0x12, 0x34};
  EXPECT_EQ(CNBaseSock::Checksum(start, 2), NNETDATA_CHECK_WORD);
  BYTE odd[] = {0x01, 0x02, 0x03};
  // A last odd byte counts as the low half of a word: 0x0201 + 0x0003 = 0x0204, whose complement
  // is 0xFDFB. With no bytes the sum is 0, giving 0xFFFF.
  EXPECT_EQ(CNBaseSock::Checksum(odd, 3), static_cast<WORD>(~(0x0201 + 0x0003)));
  EXPECT_EQ(CNBaseSock::Checksum(odd, 0), 0xFFFF);
  Bytes user = Block(DATA_ID_USER_ONE, 36 + 100 + 4, 136);
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(user.data());
  EXPECT_EQ(NNetDataGetHeaderSize(pHead), 36);
  EXPECT_EQ(reinterpret_cast<BYTE*>(NNetDataGetUserCont(pHead)) - user.data(), 28);
  EXPECT_TRUE(pHead->HasEndCode());
}

TEST(NetSysData, FindingHeadsInBytes) {
  Bytes whole = Block(DATA_ID_SET_SENDOKFLG, 36, 31);
  // Result 2 is a whole block, 1 a possible start that needs more bytes, and 0 nothing worth
  // keeping. For 1 and 2 the offset tells where the block or the kept bytes begin.
  struct Case {
    const char* name;
    Bytes bytes;
    int result;
    int ofs;
  } cases[] = {
      {"whole block", whole, 2, 0},
      {"after garbage",
       [&] {
         Bytes b(10, 0x12);
         b.insert(b.end(), whole.begin(), whole.end());
         return b;
       }(),
       2, 10},
      {"incomplete block", Bytes(whole.begin(), whole.begin() + 30), 1, 0},
      {"user block whole", Block(DATA_ID_USER_ONE, 140, 136), 2, 0},
      {"user block missing its last byte",
       [] {
         Bytes b = Block(DATA_ID_USER_ONE, 140, 136);
         b.pop_back();
         return b;
       }(),
       1, 0},
      {"a start code cut short", Bytes{0x00, 0x12, 0x34}, 1, 1},
      {"nothing", Bytes{1, 2, 3, 4, 5}, 0, 0},
      {"id 1034",
       [&] {
         Bytes b = whole;
         reinterpret_cast<t_NNetDataHead*>(b.data())->m_shID = DATA_ID_END;
         return b;
       }(),
       1, 31},  // only the end code, which may start a block, is kept
      {"sender beyond the table",
       [&] {
         Bytes b = whole;
         reinterpret_cast<t_NNetDataHead*>(b.data())->m_tySendNetUserNo = 4;
         return b;
       }(),
       1, 31},
      {"end code missing",
       [&] {
         Bytes b = whole;
         // With the end code broken too, no byte is left that could start a block, so the result
         // is 0 and not 1 at offset 31.
         b[31] = 0;
         return b;
       }(),
       0, 0},
  };
  for (const Case& c : cases) {
    int ofs = 0;
    EXPECT_EQ(Find(c.bytes, &ofs), c.result) << c.name;
    if (c.result != 0) {
      EXPECT_EQ(ofs, c.ofs) << c.name;
    }
  }
}

TEST(NetSysData, ValidHeadNeedsAnIdTheStartCodeAndRoom) {
  Bytes b = Block(DATA_ID_NATFLG, 32, 27);
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(b.data());
  // The room asked for is 36 bytes, although this block itself is only 32 long.
  EXPECT_TRUE(pHead->IsValidHead(36));
  EXPECT_FALSE(pHead->IsValidHead(35));
  pHead->m_shID = 1024;
  EXPECT_FALSE(pHead->IsValidHead(100));
}

TEST(NetSysData, SwappingTwiceGivesTheBlockBack) {
  Bytes list(static_cast<size_t>(t_NNetDataAddUserList::SizeFor(2)), 0);
  auto* pList = reinterpret_cast<t_NNetDataAddUserList*>(list.data());
  pList->m_Head.Init(DATA_ID_ADD_USER_LIST);
  pList->m_Head.m_ushSize = static_cast<WORD>(list.size());
  pList->m_Head.SetEndCode(80, static_cast<int>(list.size()));
  pList->m_dwNum = 2;
  pList->m_SockTo = 0x01020304;
  pList->GetEntries()[1].m_tyNetUID = 0x0A0B0C0D;
  pList->GetEntries()[1].m_ulAddr = 0x11223344;
  Bytes original = list;
  NNetDataSwapAll(list.data());
  EXPECT_EQ(list[36], 0x01);           // m_SockTo is big-endian now
  EXPECT_EQ(list[40 + 20 + 8], 0x44);  // the address is never swapped
  // The way back is taken in two steps, head first and then body, and must undo what the single
  // call did.
  NNetDataSwapHead(reinterpret_cast<t_NNetDataHead*>(list.data()));
  NNetDataSwapBody(list.data());
  EXPECT_EQ(list, original);
}

}  // namespace
