/*
 * Checks how battle background layouts are read from .inf files and turned into layers of strips
 * and ground, against banks and layouts that each test writes to a scratch data folder. A test
 * builds the layout bytes, usually with the record writer and once by hand, then passes them
 * through LoadBattleBg and looks at the layers, the bank and the plane depth. The fixture keeps
 * one image bank map and one layout holder, so a second load in the same test replaces the first
 * layout. The later tests go on to load the objects themselves: strips once their bank is ready,
 * and the ground's quads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BattleBg.h"
#include "BnkdWriter.h"
#include "BtlBgLayout.h"
#include "BtlBgLayoutWriter.h"
#include "CBtlBgObj_Ground.h"
#include "CBtlBgObj_NormalBG.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "DataFolder.h"
#include "GraphicsFixture.h"
#include "LogCapture.h"

namespace {

using namespace zorvtest;

class BattleBgTest : public GraphicsFixture, protected DataFolder {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    map.Init(fileSys.get(), &graphics_);
    services.m_pFileSys = fileSys.get();
    SetGameInterface(&services);
    SetBattleBgFolder("resource/");
    WriteBank("resource/BBg0007.bnd");
  }
  void TearDown() override {
    // The layout goes first, while the bank map it took its bank from and the file system are
    // still there; the base fixture is torn down last for the same reason.
    holder.reset();
    SetBattleBgFolder(nullptr);
    SetGameInterface(nullptr);
    services.m_pFileSys = nullptr;
    GraphicsFixture::TearDown();
  }
  void WriteBank(const std::string& name) {
    folder.Write("data/" + name,
                 BuildBnkd({BnkdSolid("sky", 4, 2, 0xFF0000FF), BnkdSolid("soil", 4, 4, 0xFF00FF00)}));
  }
  // Reads a layout file of background 7 at once.
  t_BtlBgLayout& Read(const std::string& bytes) {
    // The file is rewritten on each call, and the returned reference is to the layout in holder,
    // so a later load in the same test can leave it dangling.
    folder.Write("data/resource/BBg0007.inf", bytes);
    // The last argument false loads the bank at once instead of queueing it.
    EXPECT_TRUE(LoadBattleBg(holder, 7, &map, false));
    return *holder;
  }
  template <class T>
  const T* Object(const t_BtlBgLayout& layout, size_t layer) {
    // Null stands for both a layer index past the end and an object of another class, so one
    // ASSERT_NE in the test covers both.
    return layer < layout.Layers.size() ? dynamic_cast<const T*>(layout.Layers[layer].Objects.at(0).get())
                                        : nullptr;
  }

  CImageBankMap map;
  CGameInterfaceCl services;
  std::unique_ptr<t_BtlBgLayout> holder;
};

// The bytes of a version 16 layout with one strip, written by hand from the
// file layout: 84-byte records whatever the record-size field says.
TEST_F(BattleBgTest, HandWrittenLayout) {
  // The 16-byte head: version 16, record size 200, four zero bytes, record count 2, four zero
  // bytes. The explicit lengths keep the embedded zeros, which would otherwise end the string
  // early.
  std::string bytes = std::string("\x10\x00\xC8\x00", 4) + std::string(4, '\0') +
                      std::string("\x02\0\0\0", 4) + std::string(4, '\0');
  auto word = [](uint32_t value) {
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
  };
  // Word 0 is the record type and word 1 the image. Offsets are stored as integers (0xFFFFFFF6 is
  // -10), while scales, parallax and speeds are float bits (0x40000000 is 2.0, 0x3C23D70A is
  // 0.01).
  const uint32_t strip[21] = {4,          1,          800,        120, 0xFFFFFFF6, 5, 0x3F800000,
                              0x40000000, 0x3F000000, 0x3C23D70A, 2,   200,        4, 0x40400000,
                              0x3F400000, 1,          0x3F800000, 0,   0,          0, 0};
  for (uint32_t w : strip) bytes += word(w);
  std::string ground(84, '\0');
  // Byte 68 is word 17, where the ground's start x, end x, near z and far z stand: -400, 400, 100
  // and 500. The type word stays 0, which gives layer kind 3.
  ground.replace(68, 16, word(0xC3C80000) + word(0x43C80000) + word(0x42C80000) + word(0x43FA0000));
  ground.replace(8, 8, word(64) + word(32));
  bytes += ground;
  BtlBgRecord stripRecord, groundRecord;
  std::copy(std::begin(strip), std::end(strip), stripRecord.words);
  groundRecord.words[2] = 64;
  groundRecord.words[3] = 32;
  groundRecord.words[17] = 0xC3C80000;
  groundRecord.words[18] = 0x43C80000;
  groundRecord.words[19] = 0x42C80000;
  groundRecord.words[20] = 0x43FA0000;
  EXPECT_EQ(bytes, BuildBtlBgLayout(16, 200, {stripRecord, groundRecord})) << "the writer writes the same";
  const t_BtlBgLayout& layout = Read(bytes);
  ASSERT_EQ(layout.Layers.size(), 2u);
  EXPECT_EQ(layout.Layers[0].iKind, 4);
  EXPECT_EQ(layout.Layers[1].iKind, 3);
  const auto* s = Object<CBtlBgObj_NormalBG>(layout, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetImage(), 1);
  EXPECT_EQ(s->GetSrcRight(), 800);
  EXPECT_EQ(s->GetSrcBottom(), 120);
  EXPECT_EQ(s->m_fOffsetX, -10.0f);
  EXPECT_EQ(s->m_fOffsetY, 5.0f);
  EXPECT_EQ(s->m_fScaleX, 1.0f);
  EXPECT_EQ(s->m_fScaleY, 2.0f);
  EXPECT_EQ(s->m_fParallax, 0.5f);
  EXPECT_EQ(s->m_fScrollSpeed, 0.01f);
  EXPECT_EQ(s->m_dwBlend, 2u);
  EXPECT_EQ(s->m_iFrameWidth, 200);
  EXPECT_EQ(s->m_iFrameCount, 4);
  EXPECT_EQ(s->m_fFrameDuration, 3.0f);
  EXPECT_EQ(s->m_fHorizonDepth, 0.75f);
  EXPECT_TRUE(s->m_bNoTiling);
  EXPECT_EQ(s->m_fDepth, 1.0f);
  EXPECT_TRUE(s->IsVisible());
  // Version 16 records end at word 20 and carry no address mode, so this is the default of 1.
  EXPECT_EQ(s->m_dwAddressU, 1u);
  const auto* g = Object<CBtlBgObj_Ground>(layout, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_fStartX, -400.0f);
  EXPECT_EQ(g->m_fEndX, 400.0f);
  EXPECT_EQ(g->m_fNearZ, 100.0f);
  EXPECT_EQ(g->m_fFarZ, 500.0f);
  EXPECT_EQ(layout.fPlaneDepth, 500.0f) << "the ground's far edge";
  EXPECT_NE(map.GetBankKey(layout.pBank).find("BBg0007.bnd"), std::string::npos);
}

// The record types give the layer kinds; another type is skipped. Version 17
// takes the record-size field; the address modes are read above version 31.
TEST_F(BattleBgTest, RecordsByVersion) {
  struct Case {
    int16_t version, recordSize;
    uint32_t addressU;
  };
  // Words 21 and 22 end at byte 92, so 92 is the smallest record that holds both address modes.
  // Version 31 has them in the file and still keeps the default 1; size 100 has two spare words to
  // be stepped over.
  for (const Case& c :
       {Case{16, 0, 1}, Case{17, 96, 1}, Case{31, 92, 1}, Case{32, 92, 3}, Case{32, 100, 3}}) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " size " << c.recordSize);
    std::vector<BtlBgRecord> records;
    for (uint32_t type : {1u, 2u, 3u, 9u, 4u}) {
      // The type doubles as the image number, so image 4 in the last layer shows that the reader
      // stayed aligned after skipping type 9.
      records.push_back(BtlBgStrip(type, type, 16, 16));
      records.back().words[21] = 3;
      records.back().words[22] = 3;
    }
    const t_BtlBgLayout& layout = Read(BuildBtlBgLayout(c.version, c.recordSize, records));
    ASSERT_EQ(layout.Layers.size(), 4u);
    std::vector<int32_t> kinds;
    for (const t_BtlBgLayer& layer : layout.Layers) kinds.push_back(layer.iKind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{2, 1, 0, 4}));
    EXPECT_EQ(Object<CBtlBgObj_NormalBG>(layout, 3)->GetImage(), 4);
    EXPECT_EQ(Object<CBtlBgObj_NormalBG>(layout, 3)->m_dwAddressU, c.addressU);
    EXPECT_EQ(Object<CBtlBgObj_NormalBG>(layout, 3)->m_dwAddressV, c.addressU);
    EXPECT_EQ(layout.fPlaneDepth, 300.0f) << "no ground";
  }
}

TEST_F(BattleBgTest, FileNamesFolderAndMinusOne) {
  // Numbers are padded to four digits, as in BBg0007, but a longer one is written whole.
  WriteBank("resource/BBg12345.bnd");
  folder.Write("data/resource/BBg12345.inf", BuildBtlBgLayout(16, 0, {BtlBgStrip(1, 0, 4, 2)}));
  ASSERT_TRUE(LoadBattleBg(holder, 12345, &map, false));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Layers.size(), 1u);
  EXPECT_NE(map.GetBankKey(holder->pBank).find("BBg12345.bnd"), std::string::npos);
  EXPECT_STREQ(GetBattleBgFolder(), "resource/");
  EXPECT_FALSE(LoadBattleBg(holder, -1, &map, false));
  EXPECT_EQ(holder, nullptr) << "the old layout is gone";
  EXPECT_EQ(map.GetBankNum(), 0u) << "and its bank with it";
  // A folder name that is too long is cut to its first 259 characters.
  SetBattleBgFolder(std::string(300, 'f').c_str());
  EXPECT_EQ(std::string(GetBattleBgFolder()), std::string(259, 'f'));
}

// A missing layout file or bank leaves the layout empty; so does a file
// whose records do not fit it (with a line). A null bank map is the
// caller's fault.
TEST_F(BattleBgTest, EmptyLayouts) {
  // Loading reports true even though there is no file for number 8: the holder gets a layout
  // without layers. Only -1 gave false and a null holder above.
  EXPECT_TRUE(LoadBattleBg(holder, 8, &map, false));
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->Layers.empty());
  folder.Write("data/resource/BBg0009.inf", BuildBtlBgLayout(16, 0, {BtlBgStrip(1, 0, 4, 2)}));
  EXPECT_TRUE(LoadBattleBg(holder, 9, &map, false)) << "no bank BBg0009.bnd";
  EXPECT_TRUE(holder->Layers.empty());
  EXPECT_EQ(holder->pBank, nullptr);
  EXPECT_THROW(holder->Read(fileSys.get(), "resource/BBg0009.inf", "resource/BBg0009.bnd", nullptr, false),
               int);

  const std::string two = BuildBtlBgLayout(16, 0, {BtlBgStrip(1, 0, 4, 2), BtlBgStrip(2, 1, 4, 2)});
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string moreRecords = two;
  // Byte 8 is the low byte of the record count, which now claims three records where the file has
  // two.
  moreRecords[8] = 3;
  // Version 17 needs at least 84 bytes a record for its 21 words, and version 32 needs 92. The
  // bank BBg0007.bnd exists in each case, so a null bank below comes from the refusal and not from
  // a missing file.
  const Case cases[] = {
      {"a record cut short", two.substr(0, two.size() - 1)},
      {"a count past the file", moreRecords},
      {"records smaller than their words", BuildBtlBgLayout(17, 80, {BtlBgStrip(1, 0, 4, 2)})},
      {"records without the address modes", BuildBtlBgLayout(32, 84, {BtlBgStrip(1, 0, 4, 2)})},
      {"a negative record size", BuildBtlBgLayout(17, -96, {})},
      {"a head cut short", two.substr(0, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the read, so that it catches the refusal line of this case.
    LogCapture log(folder.Path());
    const t_BtlBgLayout& layout = Read(c.bytes);
    EXPECT_TRUE(layout.Layers.empty());
    EXPECT_EQ(layout.pBank, nullptr);
    EXPECT_TRUE(layout.FileBytes.empty());
    EXPECT_NE(log.Text().find("BBg0007.inf refused"), std::string::npos) << log.Text();
  }
}

// Image strips load once their bank has read its table.
TEST_F(BattleBgTest, StripsLoadWhenTheBankIsReady) {
  folder.Write("data/resource/BBg0007.inf", BuildBtlBgLayout(16, 0, {BtlBgStrip(1, 0, 4, 2)}));
  // With true only the bank is queued; the layers are already built when the call returns, so the
  // strip can be taken before the wait.
  ASSERT_TRUE(LoadBattleBg(holder, 7, &map, true));
  CBtlBgObj* strip = holder->Layers.at(0).Objects.at(0).get();
  EXPECT_FALSE(strip->Load()) << "the bank is queued";
  fileSys->WaitAll(true);
  EXPECT_TRUE(strip->Load());
  EXPECT_TRUE(strip->IsLoaded());
  strip->Release();
  EXPECT_FALSE(strip->IsLoaded());
}

// The ground's quads: as many as tiles of the tile width cover its width,
// at least 8, each two triangles at y 0 from the far to the near edge.
TEST_F(BattleBgTest, GroundQuads) {
  struct Case {
    float startX, endX;
    uint32_t w, frameCount, frameWidth;
    int32_t quads;
  };
  // The count is (tile - 1 + width) / tile, rounded down. The animated case gives (99 + 1000) /
  // 100 = 10, where the image width of 64 would have given 16. The two zero cases are not raised
  // to 8.
  const Case cases[] = {
      {-400, 400, 64, 1, 0, 13},  // (63 + 800) / 64 = 13.48
      {0, 640, 64, 1, 0, 10},     // (63 + 640) / 64 = 10.98
      {0, 100, 64, 1, 0, 8},      // 2, raised to 8
      {0, 1000, 64, 4, 100, 10},  // animated: the frame width is the tile
      {0, 1000, 64, 4, 0, 0},     // no tile width: no quads
      {0, 1e9f, 64, 1, 0, 0},     // far more quads than any view shows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startX << " to " << c.endX << " tile " << c.w << "/"
                                    << c.frameWidth);
    BtlBgRecord ground = BtlBgGround(1, c.w, 32, c.startX, c.endX, 100.0f, 500.0f);
    ground.words[11] = c.frameWidth;
    ground.words[12] = c.frameCount;
    const t_BtlBgLayout& layout = Read(BuildBtlBgLayout(16, 0, {ground}));
    // Object() hands out a const pointer, and Load() changes the ground, so the cast is done here.
    CBtlBgObj_Ground* g = dynamic_cast<CBtlBgObj_Ground*>(layout.Layers.at(0).Objects.at(0).get());
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->IsLoaded()) << "built on first draw";
    EXPECT_EQ(g->Load(), c.quads > 0);
    EXPECT_EQ(g->GetQuadCount(), c.quads);
    ASSERT_EQ(g->GetVertices().size(), static_cast<size_t>(c.quads) * 6);
    // With no quads the step below would divide by zero and there are no vertices to index.
    if (c.quads == 0) continue;
    EXPECT_TRUE(g->IsUvDirty());
    // The quads share the width evenly instead of keeping the tile width: 800 / 13 is about 61.5
    // for a tile of 64, and 100 / 8 is 12.5.
    const float step = (c.endX - c.startX) / c.quads;
    // Far left, near left, far right, then far right, near left, near right: the two triangles
    // share the diagonal from near left to far right.
    const float expected[6][2] = {{c.startX, 500},        {c.startX, 100}, {c.startX + step, 500},
                                  {c.startX + step, 500}, {c.startX, 100}, {c.startX + step, 100}};
    for (int i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(g->GetVertices()[i].x, expected[i][0]) << i;
      EXPECT_EQ(g->GetVertices()[i].y, 0.0f);
      EXPECT_EQ(g->GetVertices()[i].z, expected[i][1]) << i;
    }
    // The last vertex is the near right corner of the last quad, so the strip of quads must end
    // exactly at the ground's end.
    EXPECT_FLOAT_EQ(g->GetVertices().back().x, c.endX);
  }
}

}  // namespace
