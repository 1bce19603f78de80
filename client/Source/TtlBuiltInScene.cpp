/*
 * Holds the title scene as two constant tables and gives them out as lists of full scene records.
 * The tables use a compact row of pointers and numbers, which Expand copies into records that own
 * their strings. Each accessor expands its table on the first call and returns the same list from
 * then on. Row order carries the structure: a layer row comes before the sprites and animations
 * listed under it, and an end row closes the table.
 */
#include "TtlBuiltInScene.h"

namespace {

// A record in short: kind, name, offset, package, animation, bank, image,
// source size (from 0, 0), format, vertical parallax.
struct t_Row {
  uint32_t kind;
  // Filled for the layer rows; sprites, animations and the end row leave it empty.
  const char* name;
  int32_t x, y;
  // Animation rows fill package, anim and bank, sprite rows fill bank and image, and the rest
  // leave all four empty. An absent name must be "" and not null, because Expand assigns these
  // pointers to std::string.
  const char* package;
  const char* anim;
  const char* bank;
  const char* image;
  int32_t w, h;
  uint32_t format;
  // Only layer rows of the background differ from 1.0 here: 0.9, 1.2 and 0.0.
  float scaleY;
};

// Aliases of the record's own kinds, so the tables and the code that reads the records share one
// set of values.
constexpr uint32_t kEnd = t_TtlSceneRecord::kEnd;
constexpr uint32_t kLayer = t_TtlSceneRecord::kLayer;
constexpr uint32_t kOverlay = t_TtlSceneRecord::kOverlayLayer;
constexpr uint32_t kSprite = t_TtlSceneRecord::kSprite;
constexpr uint32_t kSprAnim = t_TtlSceneRecord::kSprAnim;

// Sprites from "ttlbg.bnd"; animations from "ttlamd.pkd" over "taki.bnd".
// The animations' source sizes are kept as the table has them; nothing reads them.
const t_Row kBackground[] = {
    {kLayer, "LAYER0", 0, 0, "", "", "", "", 0, 0, 0, 0.9f},
    {kSprite, "", 3584, 0, "", "", "ttlbg.bnd", "bg_1_0_7.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 3072, 0, "", "", "ttlbg.bnd", "bg_1_0_6.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 512, 0, "", "", "ttlbg.bnd", "bg_1_0_1.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 0, 0, "", "", "ttlbg.bnd", "bg_1_0_0.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 3584, 512, "", "", "ttlbg.bnd", "bg_1_1_7.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 3072, 512, "", "", "ttlbg.bnd", "bg_1_1_6.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 512, 512, "", "", "ttlbg.bnd", "bg_1_1_1.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 0, 512, "", "", "ttlbg.bnd", "bg_1_1_0.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 3584, 1024, "", "", "ttlbg.bnd", "bg_1_2_7.tga", 512, 256, 25, 1.0f},
    {kSprite, "", 3072, 1024, "", "", "ttlbg.bnd", "bg_1_2_6.tga", 512, 256, 25, 1.0f},
    {kSprite, "", 512, 1024, "", "", "ttlbg.bnd", "bg_1_2_1.tga", 512, 256, 25, 1.0f},
    {kSprite, "", 0, 1024, "", "", "ttlbg.bnd", "bg_1_2_0.tga", 512, 256, 25, 1.0f},
    {kLayer, "TAKI", 0, 0, "", "", "", "", 0, 0, 0, 0.9f},
    {kSprAnim, "", 3506, 222, "ttlamd.pkd", "taki.amd", "taki.bnd", "", 1024, 1024, 0, 1.0f},
    {kSprAnim, "", 3456, 448, "ttlamd.pkd", "rainbow.amd", "taki.bnd", "", 512, 512, 0, 1.0f},
    {kLayer, "LAYER1", 0, 0, "", "", "", "", 0, 0, 0, 1.2f},
    {kSprite, "", 3584, 120, "", "", "ttlbg.bnd", "bg_2_0_7.tga", 512, 512, 26, 1.0f},
    {kSprite, "", 3072, 504, "", "", "ttlbg.bnd", "bg_2_0_6.tga", 256, 128, 26, 1.0f},
    {kSprite, "", 3584, 632, "", "", "ttlbg.bnd", "bg_2_1_7.tga", 512, 512, 26, 1.0f},
    {kSprite, "", 3072, 632, "", "", "ttlbg.bnd", "bg_2_1_6.tga", 512, 512, 26, 1.0f},
    {kSprite, "", 2560, 632, "", "", "ttlbg.bnd", "bg_2_1_5.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 2048, 632, "", "", "ttlbg.bnd", "bg_2_1_4.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 1536, 632, "", "", "ttlbg.bnd", "bg_2_1_3.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 1024, 632, "", "", "ttlbg.bnd", "bg_2_1_2.tga", 512, 512, 25, 1.0f},
    {kSprite, "", 512, 632, "", "", "ttlbg.bnd", "bg_2_1_1.tga", 512, 512, 26, 1.0f},
    {kSprite, "", 0, 632, "", "", "ttlbg.bnd", "bg_2_1_0.tga", 512, 512, 26, 1.0f},
    {kSprite, "", 3584, 1144, "", "", "ttlbg.bnd", "bg_2_2_7.tga", 512, 256, 26, 1.0f},
    {kSprite, "", 3072, 1144, "", "", "ttlbg.bnd", "bg_2_2_6.tga", 512, 256, 26, 1.0f},
    {kSprite, "", 2560, 1144, "", "", "ttlbg.bnd", "bg_2_2_5.tga", 512, 256, 25, 1.0f},
    {kSprite, "", 2048, 1144, "", "", "ttlbg.bnd", "bg_2_2_4.tga", 512, 256, 25, 1.0f},
    {kSprite, "", 1536, 1144, "", "", "ttlbg.bnd", "bg_2_2_3.tga", 512, 256, 25, 1.0f},
    {kSprite, "", 1024, 1144, "", "", "ttlbg.bnd", "bg_2_2_2.tga", 512, 256, 25, 1.0f},
    {kSprite, "", 512, 1144, "", "", "ttlbg.bnd", "bg_2_2_1.tga", 512, 256, 26, 1.0f},
    {kSprite, "", 0, 1144, "", "", "ttlbg.bnd", "bg_2_2_0.tga", 512, 256, 26, 1.0f},
    {kSprAnim, "", 1930, 1250, "ttlamd.pkd", "mon.amd", "taki.bnd", "", 256, 256, 0, 1.0f},
    {kSprAnim, "", -10, 680, "ttlamd.pkd", "se024.amd", "taki.bnd", "", 256, 256, 0, 1.0f},
    {kLayer, "INCIDENCE", 0, 0, "", "", "", "", 0, 0, 0, 0.0f},
    {kSprAnim, "", 3200, 0, "ttlamd.pkd", "incidence.amd", "taki.bnd", "", 1024, 1024, 0, 1.0f},
    {kEnd, "", 0, 0, "", "", "", "", 0, 0, 0, 1.0f},
};

// The logo is two images side by side: title0.tga covers x 0 to 511 and title1.tga starts at 512
// with 192 more, 704 by 320 in all.
const t_Row kOverlayRows[] = {
    {kOverlay, "TITLE", 0, 0, "", "", "", "", 0, 0, 0, 1.0f},
    {kSprite, "", 0, 0, "", "", "ttlbg.bnd", "title0.tga", 512, 320, 26, 1.0f},
    {kSprite, "", 512, 0, "", "", "ttlbg.bnd", "title1.tga", 192, 320, 26, 1.0f},
    {kEnd, "", 0, 0, "", "", "", "", 0, 0, 0, 1.0f},
};

// N comes from the array's type, so a row added to a table is carried over with no count to update
// here. The end row is copied like the others.
template <size_t N>
std::vector<t_TtlSceneRecord> Expand(const t_Row (&rows)[N]) {
  std::vector<t_TtlSceneRecord> records(N);
  for (size_t i = 0; i < N; ++i) {
    const t_Row& row = rows[i];
    t_TtlSceneRecord& record = records[i];
    record.m_dwKind = row.kind;
    record.m_strName = row.name;
    record.m_nOfsX = row.x;
    record.m_nOfsY = row.y;
    record.m_strPackage = row.package;
    record.m_strAnim = row.anim;
    record.m_strBank = row.bank;
    record.m_strImage = row.image;
    // The size becomes the right and bottom edges: 192 by 320 gives {0, 0, 192, 320}.
    record.m_rcSrc = {0, 0, row.w, row.h};
    record.m_dwFormat = row.format;
    // Only the vertical factor comes from the table; elements 0 and 2 keep the record's default of
    // 1.0.
    record.m_fScale[1] = row.scaleY;
  }
  return records;
}

}  // namespace

// The static list is built once, on the first call, and lives until the program ends, so callers
// may keep the reference.
const std::vector<t_TtlSceneRecord>& TtlBuiltInBackground() {
  static const std::vector<t_TtlSceneRecord> records = Expand(kBackground);
  return records;
}

const std::vector<t_TtlSceneRecord>& TtlBuiltInOverlay() {
  static const std::vector<t_TtlSceneRecord> records = Expand(kOverlayRows);
  return records;
}
