/*
 * Checks the reader of ANMD animation images: byte layout, look-ups by index and by time, copies
 * kept between look-ups, and refusal of damaged data. The images come from a writer, and one is
 * also spelled out byte by byte so that writer and reader cannot share a mistake about the layout.
 * A look-up goes from animation to track to key, or from cell to part, passing offsets in which 0
 * means none. The faster look-ups that keep what they read are compared with the plain ones, on
 * whole and on damaged bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnmdWriter.h"
#include "CAnmdImage.h"
#include "DataImage.h"
#include "LogCapture.h"
#include "Net_LeBytes.h"
#include "ScratchFolder.h"

namespace {

using namespace zorvtest;

// An image checked and read in place.
struct Checked {
  // The check runs first and its outcome is kept in ok. The image is made even after a refusal, so
  // a test must look at ok before trusting anything it reads.
  explicit Checked(const std::string& bytes) : data(bytes.begin(), bytes.end()) {
    ok = RelocateAnmdImage(data.data(), static_cast<uint32_t>(data.size())) == 1;
    // The image lies over the bytes of data, so they have to stay where they are for as long as it
    // is read.
    image = CAnmdImage(data.data(), static_cast<uint32_t>(data.size()));
  }
  // Takes the track's position within the animation, not its id. An animation that does not exist
  // gives offset 0, which GetTrack turns into 0 again.
  uint32_t Track(int32_t anim = 0, int32_t pos = 0) const { return image.GetTrack(image.GetAnim(anim), pos); }
  std::vector<uint8_t> data;
  bool ok = false;
  CAnmdImage image;
};

// Writes each value low byte first in the given number of bytes and drops the higher bits: {28, 4}
// gives 1C 00 00 00, and {0xFFFE, 2} gives FE FF, which reads back as -2.
std::string Le(std::initializer_list<std::pair<uint64_t, int>> fields) {
  std::string out;
  for (auto [value, size] : fields)
    for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// The last key not starting after t: what the search must find.
int32_t LastKeyAtOrBefore(const std::vector<int32_t>& starts, int64_t t) {
  // A plain scan, kept simple so that it can stand as the measure for the bisection. With
  // ascending starts the last match is the latest key, and -1 means that none has started.
  int32_t found = -1;
  for (size_t i = 0; i < starts.size(); ++i)
    if (starts[i] <= t) found = static_cast<int32_t>(i);
  return found;
}

AnmdTrack TrackOf(const std::vector<int32_t>& starts, int32_t length, uint16_t loopStart = 0,
                  bool loops = false) {
  // The 0 after the keys is the track's id. Each key shows cell 0 and keeps its other fields at
  // their defaults, as these tests look at start times.
  AnmdTrack track{length, {}, 0, loopStart, loops};
  for (int32_t start : starts) track.keys.push_back({start, 0});
  return track;
}

// A cell with one image part and one track of two type-1 keys, every field
// written by hand from the layout, equals what the writer makes and reads
// back field by field.
TEST(AnmdImage, HandWrittenImageMatchesTheWriterAndReadsBack) {
  // The head is 28 bytes: magic, version, then the counts and places of the two tables. Offsets in
  // the head and in those tables count from the start of the image, while offsets within a record
  // count from that record. So the cell at 32 has its part at 32 + 16 = 48, and the track at 112
  // has its keys at 112 + 24 = 136.
  std::string hand = "ANMD" + Le({{1, 2}, {0, 2}, {0, 4}, {1, 4}, {28, 4}, {1, 4}, {88, 4}});
  hand += Le({{32, 4}});                               // 28: cell table
  hand += Le({{0xFFFE, 2}, {3, 2}, {1, 4}, {12, 4}});  // 32: cell (-2, 3), part table at +12
  hand += Le({{16, 4}});                               // 44: part table, the part at +16
  hand += Le({{0, 2}, {0, 2}, {5, 2}, {0xFFF9, 2}});   // 48: image part at (5, -7)
  hand +=
      Le({{0x3F800000, 4}, {0x40000000, 4}, {0, 4}, {0x3F000000, 4}});  // scale 1, 2; no rotation; alpha 0.5
  hand +=
      Le({{3, 2}, {8, 2}, {16, 2}, {32, 2}, {24, 2}, {2, 2}, {1, 2}});  // blend, source, size, image, flip
  // The part takes 38 bytes and ends at 86. Two bytes of filling bring the animation table to 88,
  // the place the head names.
  hand += Le({{0, 2}});                                                 // 86: to a 4-byte boundary
  hand += Le({{92, 4}});                                                // 88: animation table
  hand += Le({{40, 4}, {0, 4}, {1, 4}, {16, 4}});                       // 92: animation, track table at +16
  hand += Le({{20, 4}});                                                // 108: track table, the track at +20
  // The track record is 24 bytes, which is why its keys begin at +24. The 20 in it is the size of
  // a key, so key 1 starts at 136 + 20 = 156.
  hand += Le({{1, 2}, {20, 2}, {40, 4}, {1, 4}, {7, 4}, {2, 2}, {1, 2}, {24, 4}});  // 112: track, keys at +24
  hand += Le({{0, 4}, {0, 4}, {1, 2}, {2, 2}, {0, 4}, {0xFFFF, 2}, {4, 2}});        // 136: key 0
  hand += Le({{25, 4}, {0, 4}, {0xFFFD, 2}, {4, 2}, {0, 4}, {9, 2}, {10, 2}});      // 156: key 1

  const std::string written =
      BuildAnmdImage({{-2, 3, {AnmdImagePart(5, -7, 8, 16, 32, 24, 2, 1, 0.5f, 0.0f, 1.0f, 2.0f, 3)}}},
                     {{40, {{40, {{0, 0, 1, 2, -1, 4}, {25, 0, -3, 4, 9, 10}}, 7, 1, true, 1}}}});
  // Compares the whole image, filling and unused fields included, so a writer that shifts or drops
  // a single byte fails here.
  EXPECT_EQ(written, hand);

  // Reads the bytes written by hand, so what follows does not rest on the writer.
  Checked c(hand);
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.image.GetCellCount(), 1u);
  const uint32_t cell = c.image.GetCell(0);
  EXPECT_EQ(cell, 32u);
  EXPECT_EQ(c.image.GetCellX(cell), -2);
  EXPECT_EQ(c.image.GetCellY(cell), 3);
  ASSERT_EQ(c.image.GetPartCount(cell), 1u);
  const t_AnmdCellPart part = c.image.GetPart(cell, 0);
  EXPECT_EQ(part.nType, ANMD_PART_IMAGE);
  EXPECT_EQ(part.x, 5);
  EXPECT_EQ(part.y, -7);
  EXPECT_EQ(part.fScaleY, 2.0f);
  EXPECT_EQ(part.fAlpha, 0.5f);
  EXPECT_EQ(part.nBlend, 3);
  EXPECT_EQ(part.nSrcLeft, 8);
  EXPECT_EQ(part.nSrcTop, 16);
  EXPECT_EQ(part.nWidth, 32);
  EXPECT_EQ(part.nHeight, 24);
  EXPECT_EQ(part.nImage, 2);
  EXPECT_EQ(part.nFlip, 1);

  const uint32_t anim = c.image.GetAnim(0);
  EXPECT_EQ(c.image.GetAnimLength(anim), 40);
  // The search goes by id and answers with a position: id 7 sits at position 0, and an id that is
  // not there gives -1.
  EXPECT_EQ(c.image.FindTrack(anim, 7), 0);
  EXPECT_EQ(c.image.FindTrack(anim, 8), -1);
  const t_AnmdTrack track = c.image.ReadTrack(c.Track());
  EXPECT_EQ(track.nType, 1);
  EXPECT_EQ(track.nStride, 20);
  EXPECT_TRUE(track.Loops());
  EXPECT_EQ(track.nKeyCount, 2);
  EXPECT_EQ(track.nLoopStart, 1);
  t_AnmdKey key;
  ASSERT_TRUE(c.image.GetKey(c.Track(), 1, &key));
  EXPECT_EQ(key.nStart, 25);
  EXPECT_EQ(key.x, -3);
  EXPECT_EQ(key.y, 4);
  EXPECT_EQ(key.nHit, 9);
  EXPECT_EQ(key.nFacing, 10);

  ASSERT_TRUE(c.image.GetKey(c.Track(), 0, &key));
  // Stored as 0xFFFF and read as signed, hence -1.
  EXPECT_EQ(key.nHit, -1);
  EXPECT_EQ(key.x, 1);
}

TEST(AnmdImage, PartsOfEveryTypeAndUnknownTypes) {
  AnmdPart unknown{std::string(12, '\0')};
  // Sets the low byte of the type to 9, which is none of the known kinds. The part still counts
  // among the five and keeps its index, so known parts after it would not shift. A reader has to
  // skip it by its type 0xFFFF.
  unknown.bytes[0] = 9;
  Checked c(
      BuildAnmdImage({{0,
                       0,
                       {AnmdHitPart(1, -4, -8, 16, 20), AnmdHitPart(2, 1, 2, 3, 4),
                        AnmdNestPart(6, 7, 2, 1, 33, 4, 3, 0.25f), AnmdAnimPart(-1, -2, 5, true), unknown}}},
                     {}));
  ASSERT_TRUE(c.ok);
  const uint32_t cell = c.image.GetCell(0);
  ASSERT_EQ(c.image.GetPartCount(cell), 5u);
  const t_AnmdCellPart hit = c.image.GetPart(cell, 0);
  EXPECT_EQ(hit.nType, ANMD_PART_HIT1);
  EXPECT_EQ(hit.x, -4);
  EXPECT_EQ(hit.y, -8);
  EXPECT_EQ(hit.nHitWidth, 16);
  EXPECT_EQ(hit.nHitHeight, 20);
  EXPECT_EQ(c.image.GetPart(cell, 1).nType, ANMD_PART_HIT2);
  const t_AnmdCellPart nest = c.image.GetPart(cell, 2);
  EXPECT_EQ(nest.nType, ANMD_PART_NEST);
  EXPECT_EQ(nest.nLayer, 2);
  EXPECT_EQ(nest.nSubType, 1);
  EXPECT_EQ(nest.nRef, 33);
  EXPECT_EQ(nest.nAnim, 4);
  EXPECT_EQ(nest.nFlags, 3);
  EXPECT_EQ(nest.fAlpha, 0.25f);
  const t_AnmdCellPart anim = c.image.GetPart(cell, 3);
  EXPECT_EQ(anim.nType, ANMD_PART_ANIM);
  EXPECT_EQ(anim.nAnimIndex, 5);
  EXPECT_TRUE(anim.bLoop);
  EXPECT_EQ(c.image.GetPart(cell, 4).nType, 0xFFFF) << "other types are skipped";
  EXPECT_EQ(c.image.GetPart(cell, 5).nType, 0xFFFF) << "past the part count";
}

TEST(AnmdImage, IndexesOutsideTheTablesGiveNone) {
  // Two empty cells and one animation with a single track of one key, so that the first index
  // outside is near for every table.
  Checked c(BuildAnmdImage({{}, {}}, {{10, {TrackOf({0}, 10)}}}));
  ASSERT_TRUE(c.ok);
  EXPECT_NE(c.image.GetCell(1), 0u);
  EXPECT_EQ(c.image.GetCell(2), 0u);
  EXPECT_EQ(c.image.GetCell(-1), 0u);
  EXPECT_EQ(c.image.GetAnim(1), 0u);
  EXPECT_NE(c.Track(0, 0), 0u);
  EXPECT_EQ(c.Track(0, 1), 0u);
  EXPECT_EQ(c.Track(1, 0), 0u);
  t_AnmdKey key;
  EXPECT_TRUE(c.image.GetKey(c.Track(), 0, &key));
  EXPECT_FALSE(c.image.GetKey(c.Track(), 1, &key));
  EXPECT_FALSE(c.image.GetKey(c.Track(), -1, &key));
  EXPECT_EQ(c.image.FindKeyAt(0, 0, false), -1) << "no track";
}

// One look-up: a track given by its key starts, a time, and the expected key index, where -1 means
// no key. Looping can come from the track or from the caller, and either is enough.
struct KeyCase {
  std::vector<int32_t> starts;
  int32_t length;
  uint16_t loopStart;
  bool trackLoops;
  bool callerLoops;
  int32_t time;
  int32_t key;
};

TEST(AnmdImage, KeyAtATime) {
  // Before the end, the last key not after the time is shown. From the end on, a track that does
  // not loop stays on its last key. A looping one folds the time back: 35 in a length of 30
  // becomes 5, which is key 0. With the loop starting at key 1, time 10, the span is 20: 45
  // becomes 10 + (45 - 10) % 20 = 25, key 2, and 50 becomes 10, key 1. A length of 0 gives key 0
  // if there is one.
  const std::vector<int32_t> three = {0, 10, 20};
  const KeyCase cases[] = {
      {three, 30, 0, false, false, 0, 0},
      {three, 30, 0, false, false, 5, 0},
      {three, 30, 0, false, false, 10, 1},
      {three, 30, 0, false, false, 29, 2},
      {three, 30, 0, false, false, 30, 2},
      {three, 30, 0, false, false, 1000, 2},
      {three, 30, 0, false, true, 35, 0},
      {three, 30, 0, true, false, 35, 0},
      {three, 30, 0, true, false, 30, 0},
      {three, 30, 0, true, false, 59, 2},
      // Loop from key 1: the first pass plays all, later passes 10..29.
      {three, 30, 1, true, false, 29, 2},
      {three, 30, 1, true, false, 35, 1},
      {three, 30, 1, true, false, 45, 2},
      {three, 30, 1, true, false, 50, 1},
      {three, 30, 1, false, true, 69, 2},
      {three, 30, 1, false, false, 35, 2},
      {{0}, 10, 0, false, false, 3, 0},
      {{0}, 10, 0, true, false, 27, 0},
      {{0}, 10, 0, false, false, 11, 0},
      {{}, 10, 0, false, false, 11, -1},
      {{}, 10, 0, false, false, 3, -1},
      {three, 0, 0, true, false, 7, 0},
      {{}, 0, 0, true, false, 7, -1},
      // A loop span of zero cannot be played.
      {{0, 30}, 30, 1, true, false, 40, -1},
  };
  for (const KeyCase& k : cases) {
    Checked c(BuildAnmdImage({}, {{k.length, {TrackOf(k.starts, k.length, k.loopStart, k.trackLoops)}}}));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.image.FindKeyAt(c.Track(), k.time, k.callerLoops), k.key)
        << "keys " << k.starts.size() << " length " << k.length << " loop start " << k.loopStart << " loops "
        << k.trackLoops << "/" << k.callerLoops << " time " << k.time;
  }
}

// The bisection finds the last key not after t for every time and key count.
TEST(AnmdImage, SearchFindsTheLastKeyNotAfterTheTime) {
  for (int n = 2; n <= 9; ++n) {
    std::vector<int32_t> starts;
    // Uneven gaps, 0, 8, 16, 21, 29 and so on, so a search that assumed even spacing would miss.
    // The starts keep rising, which the bisection relies on.
    for (int i = 0; i < n; ++i) starts.push_back(i * 7 + (i % 3));
    const int32_t length = starts.back() + 5;
    Checked c(BuildAnmdImage({}, {{length, {TrackOf(starts, length)}}}));
    ASSERT_TRUE(c.ok);
    // Stops short of the length, since from there on the rule for finished tracks applies instead
    // of the search.
    for (int32_t t = 0; t < length; ++t)
      EXPECT_EQ(c.image.FindKeyAt(c.Track(), t, false), LastKeyAtOrBefore(starts, t))
          << n << " keys, t " << t;
  }
}

// Keys past the image's end are none, never read outside it.
TEST(AnmdImage, KeysRunningPastTheImageEndAreNone) {
  std::string bytes = BuildAnmdImage({}, {{30, {TrackOf({0, 10, 20}, 30)}}});
  // The keys lie at the end of the image, so one byte less cuts into the last key. The check does
  // not look at keys, so the image is still accepted and the look-ups have to guard themselves.
  bytes.resize(bytes.size() - 1);
  Checked c(bytes);
  ASSERT_TRUE(c.ok);
  t_AnmdKey key;
  EXPECT_TRUE(c.image.GetKey(c.Track(), 1, &key));
  EXPECT_FALSE(c.image.GetKey(c.Track(), 2, &key));
  EXPECT_EQ(c.image.FindKeyAt(c.Track(), 25, false), -1);
  // No key has to be read for this answer, so the index comes back although GetKey refuses it. A
  // caller must therefore check GetKey's result too.
  EXPECT_EQ(c.image.FindKeyAt(c.Track(), 30, false), 2) << "past the length the last index, as stored";
}

// A cell as the uncached look-ups read it, part by part.
void ExpectCellAsRead(const CAnmdImage& image, int32_t index) {
  const uint32_t at = image.GetCell(index);
  const t_AnmdCell* cell = image.FindCell(index);
  // A missing cell shows as null here and as offset 0 in the plain look-up. Both must agree before
  // anything is read.
  ASSERT_EQ(cell != nullptr, at != 0) << "cell " << index;
  if (!cell) return;
  EXPECT_EQ(cell->x, image.GetCellX(at));
  EXPECT_EQ(cell->y, image.GetCellY(at));
  ASSERT_EQ(cell->nPartCount, image.GetPartCount(at));
  for (uint32_t i = 0; i < cell->nPartCount; ++i) {
    const t_AnmdCellPart part = image.GetPart(at, i);
    // A damaged part table leaves the kept list shorter than the part count. A part that is not
    // there is compared as a default one, which has to equal what GetPart gives for a part it
    // cannot read.
    const t_AnmdCellPart kept = i < cell->parts.size() ? cell->parts[i] : t_AnmdCellPart{};
    EXPECT_EQ(kept.nType, part.nType) << "cell " << index << " part " << i;
    EXPECT_EQ(kept.x, part.x);
    EXPECT_EQ(kept.nImage, part.nImage);
    EXPECT_EQ(kept.nRef, part.nRef);
    EXPECT_EQ(kept.fAlpha, part.fAlpha);
  }
}

// The key of an animation's track at a time, by the uncached look-ups.
bool KeyAsRead(const CAnmdImage& image, int32_t nAnim, int32_t nTrackId, int32_t nTime, bool bLoop,
               t_AnmdKey* pKey, uint16_t* pType) {
  const uint32_t anim = image.GetAnim(nAnim);
  // Id -1 asks for the first track whatever its id. An id that is not found gives position -1,
  // which GetTrack turns into 0.
  const uint32_t track =
      image.GetTrack(anim, nTrackId == -1 ? 0 : image.FindTrack(anim, static_cast<uint32_t>(nTrackId)));
  // An index of -1 from the time search needs no check of its own, as GetKey refuses it.
  if (!track || !image.GetKey(track, image.FindKeyAt(track, nTime, bLoop), pKey)) return false;
  *pType = image.ReadTrack(track).nType;
  return true;
}

void ExpectKeysAsRead(const CAnmdImage& image) {
  // The images passed in have animations 0 and 1, so -1 and 2 lie on either side. Their tracks
  // have ids 0 and 8, which makes 7 and 9 near misses. The times reach past both lengths, 20 and
  // 30, to cover folding as well as holding the last key.
  for (int32_t anim : {-1, 0, 1, 2}) {
    for (int32_t id : {-1, 0, 7, 8, 9}) {
      for (int32_t time : {0, 3, 10, 19, 20, 31, 45, 100}) {
        for (bool loop : {false, true}) {
          t_AnmdKey want, got;
          // Both start from the same odd value, which neither track type in use has, so a type
          // that was not written cannot pass for a result.
          uint16_t wantType = 99, gotType = 99;
          const bool found = KeyAsRead(image, anim, id, time, loop, &want, &wantType);
          ASSERT_EQ(image.GetAnimKey(anim, id, time, loop, &got, &gotType), found)
              << "anim " << anim << " track " << id << " time " << time << " loop " << loop;
          if (!found) continue;
          EXPECT_EQ(got.nStart, want.nStart);
          EXPECT_EQ(got.nCell, want.nCell);
          EXPECT_EQ(got.x, want.x);
          EXPECT_EQ(got.nHit, want.nHit);
          EXPECT_EQ(gotType, wantType);
        }
      }
    }
  }
}

std::string MixedImage() {
  // The one track with type-1 keys, id 8 and a loop from its second key. It stands at position 1
  // of the first animation, between two plain tracks, and is the one damaged later.
  const AnmdTrack hits{30, {{0, 1, 2, 3, 4, 5}, {10, 0, -1, 0, 6, 7}}, 8, 1, true, 1};
  return BuildAnmdImage(
      {{-2, 3, {AnmdImagePart(5, -7, 8, 16, 32, 24, 2), AnmdNestPart(1, 2, 0, 0, 1, 0, 1, 0.5f)}},
       {4, 5, {AnmdHitPart(1, 0, 0, 2, 2), AnmdAnimPart(0, 0, 1, false), AnmdImagePart(0, 0, 0, 0, 4, 4, 3)}},
       {}},
      {{30, {TrackOf({0, 10, 20}, 30), hits, TrackOf({0, 5}, 20, 0, true)}}, {20, {TrackOf({0}, 20)}}});
}

// What the draws keep of cells and tracks reads as the look-ups read the
// image, whole and with a cell's part table and a track's keys damaged.
TEST(AnmdImage, KeptCellsAndTracksReadAsTheImage) {
  Checked c(MixedImage());
  ASSERT_TRUE(c.ok);
  // From one before the first cell to one past the last of the three, to compare missing cells as
  // well.
  for (int32_t i = -1; i <= 3; ++i) ExpectCellAsRead(c.image, i);
  ExpectKeysAsRead(c.image);

  // Damaged in place after the check: a fresh image over the bytes.
  std::vector<uint8_t> damaged = c.data;
  // The place is taken from the whole image. It holds for the copy too, because the damage changes
  // offsets stored inside records and moves none of them. The +8 and +20 below are where a cell
  // stores its part table and a track its keys.
  const uint32_t cell = c.image.GetCell(1);
  qvk::NPutLE32(damaged.data() + cell + 8, 0xFFFFFF00);            // part table outside
  qvk::NPutLE32(damaged.data() + c.Track(0, 1) + 20, 0xFFFFFF00);  // keys outside
  const CAnmdImage broken(damaged.data(), static_cast<uint32_t>(damaged.size()));
  for (int32_t i = -1; i <= 3; ++i) ExpectCellAsRead(broken, i);
  // The cell itself is still found, with its position and part count. Only its list of parts is
  // empty.
  ASSERT_NE(broken.FindCell(1), nullptr);
  EXPECT_TRUE(broken.FindCell(1)->parts.empty());
  ExpectKeysAsRead(broken);
}

// An image given new bytes forgets what it kept of the old ones.
TEST(AnmdImage, ANewImageReplacesWhatWasKept) {
  Checked first(BuildAnmdImage({{1, 1, {AnmdImagePart(0, 0, 0, 0, 2, 2, 4)}}}, {{10, {TrackOf({0}, 10)}}}));
  AnmdTrack other = TrackOf({0}, 10);
  // The key of the second image points at cell 1, that of the first at cell 0, so a key kept from
  // the old bytes would be noticed.
  other.keys[0].cell = 1;
  Checked second(BuildAnmdImage({{}, {9, 9, {AnmdImagePart(0, 0, 0, 0, 2, 2, 6)}}}, {{10, {other}}}));
  ASSERT_TRUE(first.ok && second.ok);
  CAnmdImage image(first.data.data(), static_cast<uint32_t>(first.data.size()));
  t_AnmdKey key;
  uint16_t type = 0;
  // These look-ups come before the assignment on purpose: they make the image keep a cell and a
  // track, without which there would be nothing to forget.
  ASSERT_NE(image.FindCell(0), nullptr);
  ASSERT_TRUE(image.GetAnimKey(0, -1, 0, false, &key, &type));
  EXPECT_EQ(key.nCell, 0u);

  image = CAnmdImage(second.data.data(), static_cast<uint32_t>(second.data.size()));
  ASSERT_NE(image.FindCell(0), nullptr);
  // Cell 0 had one part in the old image and has none in the new one, so a kept copy would show 1
  // here.
  EXPECT_EQ(image.FindCell(0)->nPartCount, 0u);
  ASSERT_NE(image.FindCell(1), nullptr);
  ASSERT_EQ(image.FindCell(1)->parts.size(), 1u);
  EXPECT_EQ(image.FindCell(1)->parts[0].nImage, 6);
  ASSERT_TRUE(image.GetAnimKey(0, -1, 0, false, &key, &type));
  EXPECT_EQ(key.nCell, 1u);
}

TEST(AnmdImage, DamagedImagesAreRefusedWithALogLine) {
  ScratchFolder folder;
  // Has to exist before the images are checked, because the refusals are logged during the check.
  LogCapture log(folder.Path());
  std::string bytes = BuildAnmdImage({{0, 0, {AnmdHitPart(1, 0, 0, 1, 1)}}}, {{10, {TrackOf({0}, 10)}}});
  std::string badMagic = bytes;
  badMagic[0] = 'X';
  std::string badVersion = bytes;
  badVersion[4] = 2;
  // One byte short of the 28-byte head.
  std::string cut = bytes.substr(0, 27);
  std::string cellOutside = bytes;
  // Byte 28 is the low byte of the first cell's offset, as the cell table follows the head. The
  // change moves that offset from 32 to 240, past the end of this small image.
  cellOutside[28] = static_cast<char>(0xF0);
  for (const std::string* damaged : {&badMagic, &badVersion, &cut, &cellOutside}) {
    Checked c(*damaged);
    EXPECT_FALSE(c.ok);
  }
  const std::string text = log.Text();
  EXPECT_NE(text.find("Data image ANMD refused: wrong magic"), std::string::npos) << text;
  EXPECT_NE(text.find("wrong version"), std::string::npos) << text;
  EXPECT_NE(text.find("head cut short"), std::string::npos) << text;
}

}  // namespace
