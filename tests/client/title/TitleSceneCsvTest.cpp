// The scene CSV tables: which header and rows the reader takes, and what
// the scene built from them holds.
#include "CTtlBgData.h"
#include "CTtlSpriteObj.h"
#include "TitleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace titletest {
namespace {

// Each test either sends one table through Read, which checks the reader alone, or writes both
// scene tables and lets CTtlBgData build its layers and overlays from them. What the reader keeps
// and what the scene builder makes of it are separate rules: a NONE row, for instance, is a record
// to the first and a stop mark to the second.
class TitleSceneCsvTest : public TitleFixture {
 protected:
  // Writes the text and reads it back; false when the reader refused it.
  bool Read(const std::string& text, std::vector<t_TtlSceneRecord>& out) {
    // Full() resolves names below "data", so the path written here and the one read back must stay
    // in step.
    folder.Write("data/scene.csv", text);
    return CTtlBgData::ReadSceneCsv(Full("scene.csv").c_str(), out);
  }
};

TEST_F(TitleSceneCsvTest, HeaderNamesMatchInAnyOrderAndCaseAndEveryNameIsNeeded) {
  // Reversing moves the columns and upper-casing changes their spelling, so a reader going by
  // fixed positions or exact case would fill the wrong fields or refuse the table.
  std::vector<std::string> shuffled = SceneCsvHeader();
  std::reverse(shuffled.begin(), shuffled.end());
  for (std::string& name : shuffled) std::transform(name.begin(), name.end(), name.begin(), ::toupper);
  std::vector<t_TtlSceneRecord> records;
  ASSERT_TRUE(Read(BuildSceneCsv({{.objType = "LAYER", .name = "far", .ofsX = "7", .scaleY = "0.5"}}, shuffled),
                   records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].m_dwKind, t_TtlSceneRecord::kLayer);
  EXPECT_EQ(records[0].m_strName, "far");
  EXPECT_EQ(records[0].m_nOfsX, 7);
  EXPECT_FLOAT_EQ(records[0].m_fScale[1], 0.5f);

  // One column is dropped per turn, so a failure names the column the reader wrongly did without.
  for (const std::string& missing : SceneCsvHeader()) {
    std::vector<std::string> header = SceneCsvHeader();
    header.erase(std::find(header.begin(), header.end(), missing));
    EXPECT_FALSE(Read(BuildSceneCsv({{.objType = "LAYER"}}, header), records)) << missing;
    // On the first turn the vector still holds the "far" record from the good read above, so this
    // also shows that a refused read empties the output.
    EXPECT_TRUE(records.empty()) << missing;
  }
  EXPECT_FALSE(Read("", records));
  // Calls the reader directly, because Read would create the file first. Empty text and an absent
  // file are both refusals, unlike a table whose rows are all skipped.
  EXPECT_FALSE(CTtlBgData::ReadSceneCsv(Full("absent.csv").c_str(), records));
}

TEST_F(TitleSceneCsvTest, RowsAreKeptOnlyWhenExportedAndOfAKnownType) {
  struct Case {
    TtlCsvRow row;
    bool kept;
  };
  // The mark must match exactly: empty, doubled or with a leading space, the row is dropped. The
  // type is compared with its case, unlike the header names, so "layer" is as unknown as "SHAPE".
  const Case cases[] = {
      {{.objType = "LAYER"}, true},
      {{.objType = "SPRITE"}, true},
      {{.objType = "SPRANIM"}, true},
      {{.objType = "NONE"}, true},
      {{.exportMark = "", .objType = "LAYER"}, false},
      {{.exportMark = "**", .objType = "LAYER"}, false},
      {{.exportMark = " *", .objType = "LAYER"}, false},
      {{.objType = "layer"}, false},
      {{.objType = "Sprite"}, false},
      {{.objType = "SHAPE"}, false},
  };
  for (const Case& c : cases) {
    std::vector<t_TtlSceneRecord> records;
    // The read succeeds even when its only row is dropped; a skipped row is not an error.
    ASSERT_TRUE(Read(BuildSceneCsv({c.row}), records));
    EXPECT_EQ(records.size(), c.kept ? 1u : 0u) << c.row.exportMark << "|" << c.row.objType;
  }
  // Row 1 is never a record, even a valid one.
  const std::string text = BuildSceneCsv({{.objType = "LAYER", .name = "second"}, {.objType = "LAYER", .name = "third"}});
  // The +2 steps over the line break, so `remarks` is where the line after the header starts and
  // `second` where the one after that does. Cutting out what lies between moves the "second" row
  // up into row 1, where it is skipped although valid, and only "third" is left.
  const size_t remarks = text.find("\r\n") + 2;
  const size_t second = text.find("\r\n", remarks) + 2;
  std::vector<t_TtlSceneRecord> records;
  ASSERT_TRUE(Read(text.substr(0, remarks) + text.substr(second), records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].m_strName, "third");
}

TEST_F(TitleSceneCsvTest, CellsConvertToTheRecord) {
  struct Case {
    std::string format;
    uint32_t expected;
  };
  // The numbers are Direct3D's D3DFORMAT values. Only exact upper-case names convert; a
  // lower-case, unsupported or empty name gives 0, and the row is still kept.
  const Case formats[] = {{"UNKNOWN", 0},   {"A1R5G5B5", 25}, {"R5G6B5", 23}, {"A4R4G4B4", 26},
                          {"a4r4g4b4", 0},  {"X8R8G8B8", 0},  {"", 0}};
  for (const Case& c : formats) {
    std::vector<t_TtlSceneRecord> records;
    ASSERT_TRUE(Read(BuildSceneCsv({{.objType = "SPRITE",
                                     .ofsX = "-10",
                                     .ofsY = "20",
                                     .amdPkd = "a.pkd",
                                     .amd = "b.amd",
                                     .bnd = "c.bnd",
                                     .image = "d.tga",
                                     .srcX = "16",
                                     .srcY = "8",
                                     .srcW = "32",
                                     .srcH = "4",
                                     .format = c.format,
                                     .scaleY = "1.25"}}),
                     records));
    ASSERT_EQ(records.size(), 1u);
    const t_TtlSceneRecord& r = records[0];
    EXPECT_EQ(r.m_dwFormat, c.expected) << c.format;
    EXPECT_EQ(r.m_nOfsX, -10);
    EXPECT_EQ(r.m_nOfsY, 20);
    EXPECT_EQ(r.m_strPackage, "a.pkd");
    EXPECT_EQ(r.m_strAnim, "b.amd");
    EXPECT_EQ(r.m_strBank, "c.bnd");
    EXPECT_EQ(r.m_strImage, "d.tga");
    // Width and height are sizes: the right edge is X + W.
    EXPECT_EQ(r.m_rcSrc.left, 16);
    EXPECT_EQ(r.m_rcSrc.top, 8);
    // 16 + 32 = 48, and likewise 8 + 4 = 12 for the bottom. Neither sum equals the plain W or H
    // cell, so a reader storing sizes as edges would be caught.
    EXPECT_EQ(r.m_rcSrc.right, 48);
    EXPECT_EQ(r.m_rcSrc.bottom, 12);
    // The row sets only a y factor; x and z stay at 1.
    EXPECT_FLOAT_EQ(r.m_fScale[0], 1.0f);
    EXPECT_FLOAT_EQ(r.m_fScale[1], 1.25f);
    EXPECT_FLOAT_EQ(r.m_fScale[2], 1.0f);
  }
}

TEST_F(TitleSceneCsvTest, TheBuiltSceneSkipsObjectsBeforeALayerAndEndsAtNone) {
  // The first sprite has no layer to belong to and is dropped, not held back for FAR. NONE ends
  // the build, so the AFTER layer behind it is not made.
  folder.Write("data/title/ttlbgdata.csv",
               BuildSceneCsv({{.objType = "SPRITE", .image = "early.tga"},
                              {.objType = "LAYER", .name = "FAR", .ofsX = "5", .scaleY = "0.5"},
                              {.objType = "SPRITE", .ofsX = "3", .bnd = "ignored.bnd", .image = "tex/a.tga"},
                              {.objType = "SPRANIM", .amdPkd = "p.pkd", .amd = "x.amd", .bnd = "b.bnd"},
                              {.objType = "NONE"},
                              {.objType = "LAYER", .name = "AFTER"}}));
  folder.Write("data/title/ttlimgdata.csv", BuildSceneCsv({{.objType = "LAYER", .name = "TITLE"},
                                                            {.objType = "SPRITE", .image = "logo.tga"}}));
  CTtlBgData scene;
  // The folder goes in front of the image paths of the table, so it is set before the load:
  // "tex/a.tga" becomes "resource/tex/a.tga".
  scene.SetFolder("resource");
  ASSERT_TRUE(scene.LoadCsv());
  EXPECT_TRUE(scene.IsMarkedLoaded());
  ASSERT_EQ(scene.GetLayers().size(), 1u);
  const CTtlLayer& layer = *scene.GetLayers()[0];
  EXPECT_EQ(layer.m_strName, "FAR");
  EXPECT_FLOAT_EQ(layer.GetPos()[0], 5.0f);
  EXPECT_FLOAT_EQ(layer.GetScale()[1], 0.5f);
  // Two children, not three: "early.tga" did not end up in the layer that followed it.
  ASSERT_EQ(layer.GetChildren().size(), 2u);
  const auto* sprite = dynamic_cast<const CTtlSpriteObj*>(layer.GetChildren()[0].get());
  // The cast gives null for an object of another class, so this must stop the test before the
  // pointer is used.
  ASSERT_NE(sprite, nullptr);
  // Sprites of the CSV scene are loose files, even when a bank is named.
  EXPECT_EQ(sprite->GetImage(), Full("resource/tex/a.tga"));
  EXPECT_EQ(sprite->GetBank(), "");
  EXPECT_EQ(layer.GetChildren()[1]->GetType(), CTtlObj::kTypeSprAnim);
  // The second table's layers are the overlays, found by name in any case.
  ASSERT_EQ(scene.GetOverlays().size(), 1u);
  EXPECT_EQ(scene.FindOverlay("title"), scene.GetOverlays()[0].get());
  // Layers and overlays are searched apart: TITLE exists, but only as an overlay. A null name
  // finds nothing.
  EXPECT_EQ(scene.FindLayer("TITLE"), nullptr);
  EXPECT_EQ(scene.FindLayer(nullptr), nullptr);
}

TEST_F(TitleSceneCsvTest, AnUnusableTableLeavesAnEmptyLoadedScene) {
  // The background table is fine, the overlay table is missing.
  folder.Write("data/title/ttlbgdata.csv", BuildSceneCsv({{.objType = "LAYER", .name = "FAR"}}));
  // Removing a file that does not exist is no error, so this holds whether or not the fixture laid
  // down an overlay table.
  std::filesystem::remove(folder.Path() / "data/title/ttlimgdata.csv");
  CTtlBgData scene;
  scene.SetFolder("resource");
  EXPECT_TRUE(scene.LoadCsv());
  EXPECT_TRUE(scene.IsMarkedLoaded());
  // The good background table is given up along with the missing one, so the scene is empty rather
  // than half built, though the load reports success.
  EXPECT_TRUE(scene.GetLayers().empty());
  // With no objects there is nothing to wait for, so the scene counts as loaded without StartAll,
  // and code polling it can go on.
  EXPECT_TRUE(scene.IsLoaded());
}

}  // namespace
}  // namespace titletest
