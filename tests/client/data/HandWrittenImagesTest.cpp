// Data images laid out by hand from the format tables (not by the writers),
// each read by its reader: the layouts of the writers and readers are pinned
// against these bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CAnmdImage.h"
#include "CCharaResManager.h"
#include "CIdTable.h"
#include "CResSetTable.h"
#include "DataFolder.h"
#include "DataImage.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "ScratchFolder.h"
#include "Sys_NSha1.h"

namespace {

// An image being laid out: fields at their offsets, the digest last.
struct HandImage {
  explicit HandImage(size_t size) : bytes(size, '\0') {}
  void U32(size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  }
  void Text(size_t at, const std::string& text) {
    bytes.replace(at, text.size() + 1, text.c_str(), text.size() + 1);
  }
  // Digest at digestAt, the length behind it, the body from there on.
  std::string Seal(size_t digestAt) {
    const size_t body = digestAt + 24;
    U32(body - 4, static_cast<uint32_t>(bytes.size() - body));
    uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
    qvk::NCalcSha1(digest, bytes.data() + body, static_cast<uint32_t>(bytes.size() - body));
    bytes.replace(digestAt, 20, reinterpret_cast<const char*>(digest), 20);
    return bytes;
  }
  std::string bytes;
};

TEST(HandWrittenImagesTest, IdTable) {
  HandImage image(99);
  image.bytes.replace(0, 4, "IDTB");
  image.U32(16, 2);   // entries
  image.U32(20, 72);  // entry table
  image.U32(24, 9);   // largest id
  image.U32(72, 3);
  image.U32(76, 88);
  image.U32(80, 9);
  image.U32(84, 93);
  image.Text(88, "PC_A");
  image.Text(93, "NPC_B");
  ScratchFolder folder;
  folder.Write("cid.idt", image.Seal(48));
  CIdTable table;
  ASSERT_TRUE(table.Load("cid.idt"));
  ASSERT_EQ(table.GetCount(), 2u);
  EXPECT_EQ(table.FindId("PC_A"), 3);
  EXPECT_EQ(table.FindId("NPC_B"), 9);
  EXPECT_EQ(table.GetMaxId(), 9u);
}

TEST(HandWrittenImagesTest, ResourceSetTable) {
  HandImage image(86);
  image.bytes.replace(0, 4, "CRSD");
  image.U32(16, 1);
  image.U32(20, 52);
  image.U32(52, 7);                           // id
  image.U32(56, 76);                          // name
  image.U32(60, 81);                          // folder
  image.bytes[72] = static_cast<char>(0xFE);  // kind -2
  image.Text(76, "hero");
  image.Text(81, "chr/");
  ScratchFolder folder;
  folder.Write("crsid.crs", image.Seal(28));
  CResSetTable table;
  ASSERT_TRUE(table.Load("crsid.crs"));
  ASSERT_EQ(table.GetCount(), 1u);
  const t_ResSetRecord& record = table.GetRecords()[0];
  EXPECT_EQ(record.m_iId, 7);
  EXPECT_EQ(record.m_strName, "hero");
  EXPECT_EQ(record.m_strFolder, "chr/");
  EXPECT_EQ(record.m_strAtdFile, "");
  EXPECT_EQ(record.m_iKind, -2) << "the kind byte is signed";
}

// Entries of 0 in the cell, animation and track tables name nothing and the
// rest of the file is read; the tables lie at odd offsets.
TEST(HandWrittenImagesTest, AnimationDataWithEmptyEntriesAndOddTables) {
  HandImage image(121);
  image.bytes.replace(0, 6, std::string("ANMD\x01\0", 6));
  image.U32(12, 2);           // cells
  image.U32(16, 29);          // cell table
  image.U32(20, 2);           // animations
  image.U32(24, 37);          // animation table
  image.U32(33, 45);          // cell 1; cell 0 is none
  image.U32(41, 57);          // animation 1; animation 0 is none
  image.U32(57, 30);          // its length
  image.U32(65, 2);           // tracks
  image.U32(69, 16);          // track table at 73, from the animation
  image.U32(77, 24);          // track 1 at 81; track 0 is none
  image.bytes[81 + 2] = 16;   // key stride
  image.U32(81 + 4, 30);      // track length
  image.U32(81 + 12, 5);      // track id
  image.bytes[81 + 16] = 1;   // one key
  image.U32(81 + 20, 24);     // first key at 105, from the track
  image.bytes[105 + 8] = 3;   // key x
  image.bytes[105 + 10] = 4;  // key y
  image.U32(105 + 12, 1);     // cell 1
  std::string bytes = image.bytes;
  ASSERT_EQ(RelocateAnmdImage(reinterpret_cast<uint8_t*>(bytes.data()), 121), 1);

  const CAnmdImage anmd(reinterpret_cast<uint8_t*>(bytes.data()), 121);
  EXPECT_EQ(anmd.GetCell(0), 0u);
  EXPECT_EQ(anmd.GetCell(1), 45u);
  EXPECT_EQ(anmd.GetPartCount(45), 0u);
  EXPECT_EQ(anmd.GetAnim(0), 0u);
  EXPECT_EQ(anmd.GetFirstAnimLength(), 0);
  EXPECT_EQ(anmd.GetTrack(57, 0), 0u);
  EXPECT_EQ(anmd.FindTrack(57, 5), 1);
  t_AnmdKey key;
  uint16_t type = 9;
  ASSERT_TRUE(anmd.GetAnimKey(1, 5, 0, false, &key, &type));
  EXPECT_EQ(key.nCell, 1u);
  EXPECT_EQ(key.x, 3);
  EXPECT_EQ(key.y, 4);
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(anmd.GetAnimKey(0, -1, 0, false, &key, &type)) << "animation 0 is none";
  EXPECT_FALSE(anmd.GetAnimKey(1, -1, 0, false, &key, &type)) << "its first track is none";
}

class HandWrittenTablesTest : public ::testing::Test, protected zorvtest::DataFolder {
 protected:
  void SetUp() override {
    manager.Init(fileSys.get(), &pkdMap, nullptr);
    manager.RegisterMotionName(1, "F_WAIT");
    manager.RegisterDirName(7, "DR");
    manager.RegisterPartIdName(10, "BODY_01");
    manager.RegisterPartKindName(5 << 16 | 9, "HAIR");
  }
  void TearDown() override { manager.Clear(); }
  CCharaResManager manager;
};

TEST_F(HandWrittenTablesTest, MotionTable) {
  HandImage image(108);
  image.bytes.replace(0, 4, "ATDT");
  image.U32(20, 1);   // motions
  image.U32(24, 52);  // motion table
  image.U32(56, 96);  // name
  image.U32(64, 2);   // loops
  image.U32(72, 1);   // directions
  image.U32(76, 80);  // direction records
  image.Text(80, "DR");
  image.U32(88, 103);  // animation
  image.U32(92, 1);    // flip
  image.Text(96, "F_WAIT");
  image.Text(103, "w_dr");
  folder.Write("data/set/set.atd", image.Seal(28));
  ASSERT_TRUE(manager.CreateSet(1, "set/", "set.atd", "", nullptr));
  CDataImage loaded = manager.FindSet(1)->m_MotionTable.GetImage();
  EXPECT_EQ(manager.FindSet(1)->m_MotionTable.FindEntry(1), 52u);
  EXPECT_EQ(loaded.Read32(52), 1u) << "motion id written";
  EXPECT_EQ(loaded.Read8(83), 7) << "direction code written";
  EXPECT_STREQ(loaded.StringAt(88), "w_dr");
}

TEST_F(HandWrittenTablesTest, PartTable) {
  HandImage image(124);
  image.bytes.replace(0, 4, "CPDT");
  image.U32(20, 1);
  image.U32(24, 52);
  image.U32(52 + 12, 108);  // part kind
  image.U32(52 + 16, 113);  // part id
  image.U32(52 + 40, 121);  // animation of variant 0
  image.Text(108, "HAIR");
  image.Text(113, "BODY_01");
  image.Text(121, "a0");
  folder.Write("data/set/set.cpd", image.Seal(28));
  ASSERT_TRUE(manager.CreateSet(2, "set/", "", "set.cpd", nullptr));
  CDataImage loaded = manager.FindSet(2)->m_PartTable.GetImage();
  EXPECT_EQ(manager.FindSet(2)->m_PartTable.FindEntry(10), 52u);
  EXPECT_EQ(loaded.Read32(52), 9u) << "slot";
  EXPECT_EQ(loaded.Read32(56), 5u) << "group";
  EXPECT_EQ(loaded.Read32(60), 10u) << "part id";
  EXPECT_EQ(loaded.Read32(88), 0u) << "no palette named";
}

}  // namespace
