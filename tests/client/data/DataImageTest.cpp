/*
 * Tests the routines that check binary data images in place and the helpers that read them
 * afterwards. A writer builds an image, a routine runs over its bytes, and a view over the same
 * bytes follows offsets, entries and texts. The digest kinds share one table of cases, and each
 * damage is worked out from the written image. A refused image must keep its bytes; an accepted
 * one is flagged, so that a second run changes nothing. Two kinds leave their blocks to a separate
 * deciphering call, made after the routine has accepted the image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CDataImage.h"
#include "DataImage.h"
#include "DataImageWriter.h"
#include "LeBytes.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "Sys_NSha1.h"

namespace {

using namespace zorvtest;

using Routine = int (*)(uint8_t*, uint32_t);

// An image in a heap block of exactly its size, so that a read past it is caught.
struct Image {
  // Inside the parentheses bytes is the parameter, which hides the member, so begin and end come
  // from the string passed in.
  explicit Image(const std::string& bytes) : bytes(bytes.begin(), bytes.end()) {}
  // The routine works on the member itself, so Str and View called later show what it wrote. A new
  // case needs a new Image.
  int Run(Routine routine) { return routine(bytes.data(), static_cast<uint32_t>(bytes.size())); }
  // The view is built on this object's storage, so the Image must outlive it and the text pointers
  // taken from it.
  CDataImage View() { return CDataImage(bytes.data(), static_cast<uint32_t>(bytes.size())); }
  std::string Str() const { return std::string(bytes.begin(), bytes.end()); }
  std::vector<uint8_t> bytes;
};

// One stored field set to a damaging value.
struct Damage {
  const char* what;
  size_t field;
  uint32_t value;
};

// Each damage on its own copy of the image is refused (0) and leaves every
// byte as it was; with a digest, a damage in the body is sealed again so that
// only the damage itself can be the reason.
void ExpectRefused(const char* kind, Routine routine, const std::string& written,
                   const std::vector<Damage>& damages, size_t digestAt = std::string::npos) {
  for (const Damage& damage : damages) {
    SCOPED_TRACE(std::string(kind) + ": " + damage.what);
    std::string bytes = written;
    PutLE32(bytes, damage.field, damage.value);
    // The digest covers the bytes from digestAt + 24 on, behind 20 digest bytes and a 4-byte
    // length. With digestAt 24, as in NNTB, a field at 20 needs no new seal, while an entry at 48
    // does.
    if (digestAt != std::string::npos && damage.field >= digestAt + 24) ResealDataImage(bytes, digestAt);
    Image image(bytes);
    EXPECT_EQ(image.Run(routine), 0);
    // Compares with the damaged bytes passed in, so a routine that set its flag or deciphered a
    // text before it found the damage fails here.
    EXPECT_EQ(image.Str(), bytes);
  }
}

// One digest kind as the tests know it: a written image, its routine, where
// its digest lies, and the fields a reader follows.
struct DigestKind {
  const char* name;
  Routine routine;
  size_t digestAt;
  std::function<std::string()> build;
  // The entry count lies in the four bytes before it, which the tests reach as tableField - 4.
  uint32_t tableField;  // the first table's offset field
  uint32_t entryRef;    // a reference inside the table's first entry
  uint32_t entrySize;
  const char* text;       // the text of that reference
  // Null where the routine itself deciphers the texts. Where it is set, they stay enciphered after
  // the routine, and a test must call DecipherImageBlocks before it reads one.
  const char* readerKey;  // the key of a kind whose reader deciphers the blocks
};

// The rows hold builders, not finished images, so a test gets a new image for each kind and can
// damage it freely.
std::vector<DigestKind> DigestKinds() {
  return {
      {"IDTB", RelocateIdtbImage, kIdtbDigestAt,
       [] {
         return BuildIdtb({{3, "PC_A"}, {7, "NPC_B"}}, 7);
       },
       20, 4, 8, "PC_A", nullptr},
      {"CRSD", RelocateCrsdImage, kCrsdDigestAt,
       [] {
         return BuildCrsd({{1, "hero", "chr/hero/", "hero.atd", "hero.cpd", 1}});
       },
       20, 8, 24, "chr/hero/", nullptr},
      {"NNTB", RelocateNntbImage, kNntbDigestAt,
       [] {
         return BuildNntb({{"PC_A", "hero"}});
       },
       20, 4, 8, "hero", nullptr},
      {"ATDT", RelocateAtdtImage, kAtdtDigestAt,
       [] {
         return BuildAtdt({{"F_WAIT", "x", 2, {{"D", "arc.pkd", "wait_d", 1}}}});
       },
       24, 4, 28, "F_WAIT", "lumo kip"},
      {"CPDT", RelocateCpdtImage, kCpdtDigestAt,
       [] {
         return BuildCpdt({{"BODY", "BODY_01", "", "", "body.cl2", "b0", "b1"}});
       },
       24, 16, 56, "BODY_01", "wisp ora"},
  };
}

// The routine comes first because the digest was taken over the enciphered bytes. Once the texts
// are deciphered the digest no longer fits, so the second run has to go by the flags the first one
// set.
TEST(DataImageTest, EveryDigestKindLoadsDeciphersAndIsIdempotent) {
  for (const DigestKind& kind : DigestKinds()) {
    SCOPED_TRACE(kind.name);
    const std::string written = kind.build();
    Image image(written);
    const int flags = image.Run(kind.routine);
    EXPECT_EQ(flags, 1);
    CDataImage view = image.View();
    EXPECT_TRUE(view.IsRelocated());
    // RefAt gives an offset from the image's start, not a pointer, and 0 for none; fields of the
    // entry are reached by adding to it.
    const uint32_t entry = view.RefAt(kind.tableField, 0, 1);
    ASSERT_NE(entry, 0u);
    EXPECT_EQ(written.find(kind.text), std::string::npos) << "texts are written enciphered";
    if (kind.readerKey) {
      EXPECT_TRUE(DecipherImageBlocks(view, 12, static_cast<uint32_t>(kind.digestAt + 24), kind.readerKey));
    }
    const char* text = view.StringAt(entry + kind.entryRef);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, kind.text);

    const std::string once = image.Str();
    EXPECT_EQ(image.Run(kind.routine), flags);
    EXPECT_EQ(image.Str(), once);
  }
}

// The empty name is stored as reference 0, and StringAt still gives an empty text for it, not
// null. EntryAt takes the count field, the table field, the entry size and an index; index 3,
// equal to the count, gives 0.
TEST(DataImageTest, DecipheredTextsAreTheWrittenOnes) {
  Image image(BuildIdtb({{3, "PC_A"}, {7, ""}, {9, "NPC_B"}}, 9));
  ASSERT_EQ(image.Run(RelocateIdtbImage), 1);
  CDataImage view = image.View();
  const char* expected[] = {"PC_A", "", "NPC_B"};
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t entry = view.EntryAt(16, 20, 8, i);
    ASSERT_NE(entry, 0u);
    EXPECT_STREQ(view.StringAt(entry + 4), expected[i]);
    EXPECT_EQ(view.Read32(entry + 4) == 0, expected[i][0] == '\0');
  }
  EXPECT_EQ(view.EntryAt(16, 20, 8, 3), 0u);
}

// Damaging one field and sealing the digest again: the routine refuses the
// image (0) and leaves every byte as it was.
TEST(DataImageTest, DamagedOffsetsAndCountsAreRefusedUntouched) {
  for (const DigestKind& kind : DigestKinds()) {
    const std::string written = kind.build();
    // The builder decides where the table lies, so the reference fields are found through the
    // written offset. They sit in the body and get a new seal; the table's own offset and count
    // sit in the head, outside the digest.
    const uint32_t table = GetLE32(written, kind.tableField);
    const uint32_t headEnd = static_cast<uint32_t>(kind.digestAt + 24);
    const uint32_t size = static_cast<uint32_t>(written.size());
    // The count 0x7FFFFFFF aims at overflow: times 8 bytes it becomes 0xFFFFFFF8 in 32 bits, and
    // added to a table at 48 it gives 40, a false end inside the image. Values with the top bit
    // set are negative when read as signed and would pass a signed check against the end alone.
    const std::vector<Damage> damages = {
        {"table past the end", kind.tableField, size},
        {"table overlapping the head", kind.tableField, headEnd - 4},
        {"table negative", kind.tableField, 0x80000000u},
        {"table ending one byte past the image", kind.tableField, size - 3},
        {"count past the image", kind.tableField - 4, 0x7FFFFFFFu},
        {"table 0 with entries", kind.tableField, 0},
        {"reference past the end", table + kind.entryRef, size},
        {"reference into the head", table + kind.entryRef, 8},
        {"reference negative", table + kind.entryRef, 0xFFFFFFF0u},
    };
    ExpectRefused(kind.name, kind.routine, written, damages, kind.digestAt);
  }
}

// A table that ends exactly at the image's end is whole; one entry more is not.
TEST(DataImageTest, TableEndingAtTheImageEndIsWholeAndOneEntryMoreIsNot) {
  for (const DigestKind& kind : DigestKinds()) {
    SCOPED_TRACE(kind.name);
    std::string bytes = kind.build();
    const uint32_t count = GetLE32(bytes, kind.tableField - 4);
    // Pads to a multiple of 4, so 67 bytes become 68. The table is then copied behind the image
    // and its offset field moved to the copy. The copied entries still work because their
    // references count from the image's start.
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
    const uint32_t moved = static_cast<uint32_t>(bytes.size());
    bytes += bytes.substr(GetLE32(bytes, kind.tableField), count * kind.entrySize);
    PutLE32(bytes, kind.tableField, moved);
    // The body has grown by the copy, so the old seal no longer fits it.
    ResealDataImage(bytes, kind.digestAt);
    EXPECT_EQ(Image(bytes).Run(kind.routine), 1);

    // The count lies in the head, outside the digest, so without a new seal the one fault is a
    // table that runs one entry past the end.
    PutLE32(bytes, kind.tableField - 4, count + 1);
    Image longer(bytes);
    EXPECT_EQ(longer.Run(kind.routine), 0);
    EXPECT_EQ(longer.Str(), bytes);
  }
}

// Offsets are byte offsets read byte-wise: a table may start at an odd byte.
TEST(DataImageTest, TableAtAnOddOffsetIsRead) {
  for (const DigestKind& kind : DigestKinds()) {
    SCOPED_TRACE(kind.name);
    std::string bytes = kind.build();
    const uint32_t count = GetLE32(bytes, kind.tableField - 4);
    // One byte more than the padded size makes the offset odd: 67 bytes give 69. Reading a 32-bit
    // field there through a cast pointer would be a misaligned access.
    bytes.resize((bytes.size() + 3) / 4 * 4 + 1, '\0');
    const uint32_t moved = static_cast<uint32_t>(bytes.size());
    bytes += bytes.substr(GetLE32(bytes, kind.tableField), count * kind.entrySize);
    PutLE32(bytes, kind.tableField, moved);
    ResealDataImage(bytes, kind.digestAt);
    Image image(bytes);
    ASSERT_EQ(image.Run(kind.routine), 1);
    CDataImage view = image.View();
    // The old table is still in the image, so this shows that the moved one is used.
    EXPECT_EQ(view.RefAt(kind.tableField, 0, 1), moved);
    if (kind.readerKey) {
      ASSERT_TRUE(DecipherImageBlocks(view, 12, static_cast<uint32_t>(kind.digestAt + 24), kind.readerKey));
    }
    const char* text = view.StringAt(moved + kind.entryRef);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, kind.text);
  }
}

TEST(DataImageTest, WrongDigestTruncationMagicAndVersionAreRefused) {
  for (const DigestKind& kind : DigestKinds()) {
    const std::string written = kind.build();
    const size_t body = kind.digestAt + 24;
    std::vector<std::pair<const char*, std::string>> cases;
    std::string flipped = written;
    flipped[written.size() - 1] ^= 1;
    cases.emplace_back("one body byte changed", flipped);
    std::string digest = written;
    digest[kind.digestAt + 19] ^= 0x80;
    cases.emplace_back("digest's last byte changed", digest);
    // The stored length still counts the byte cut off, so the digested range would end one byte
    // past the image.
    cases.emplace_back("last byte cut", written.substr(0, written.size() - 1));
    cases.emplace_back("head cut", written.substr(0, body - 1));
    cases.emplace_back("four bytes", written.substr(0, 4));
    // An empty vector may give a null data pointer, so a routine has to look at the size before it
    // reads.
    cases.emplace_back("empty", "");
    std::string length = written;
    PutLE32(length, body - 4, GetLE32(written, body - 4) + 1);
    cases.emplace_back("digest length one too long", length);
    std::string magic = written;
    magic[0] = 'X';
    cases.emplace_back("wrong magic", magic);
    std::string version = written;
    version[4] = 1;
    cases.emplace_back("version 1", version);
    for (const auto& [what, bytes] : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + what);
      Image image(bytes);
      EXPECT_EQ(image.Run(kind.routine), 0);
      EXPECT_EQ(image.Str(), bytes);
    }
  }
}

TEST(DataImageTest, DamagedBlocksAreRefusedAndNothingIsDeciphered) {
  for (const DigestKind& kind : DigestKinds()) {
    // These two leave the deciphering to a later call with the reader's key, so a refusal over
    // damaged blocks isn't expected of their routines.
    if (kind.routine == RelocateAtdtImage || kind.routine == RelocateCpdtImage) continue;
    const std::string written = kind.build();
    const uint32_t first = GetLE32(written, 12);
    const uint32_t length = GetLE32(written, first);
    const uint32_t size = static_cast<uint32_t>(written.size());
    // A block is a 4-byte length and then that many bytes. It has to end at the image's end for
    // the damages below: only then does a longer block, or a second one behind it, run out of the
    // image.
    ASSERT_EQ(first + 4 + length, size) << "the writer puts the texts' block last";
    // Length - 4 stays inside the image and fails only as no multiple of 8. 0xFFFFFFF8 is a
    // multiple of 8, but first + 4 + 0xFFFFFFF8 wraps to first - 4 in 32 bits, so a check on the
    // wrapped sum alone would let it pass.
    const std::vector<Damage> damages = {
        {"first block past the end", 12, size},
        {"first block in the head", 12, 4},
        {"two blocks, one missing", 8, 2},
        {"block one unit longer", first, length + 8},
        {"block not in 8-byte units", first, length - 4},
        {"block length negative", first, 0xFFFFFFF8u},
    };
    ExpectRefused(kind.name, kind.routine, written, damages, kind.digestAt);
  }
}

// An NNTB image laid out by hand: a head of 48 bytes, one entry at 48, its
// two texts behind it, and no enciphered block, so the texts stay as they are.
TEST(DataImageTest, HandWrittenNntbWithoutBlocks) {
  // The lengths are spelled out because the literals contain zero bytes, at which a string built
  // from the pointer alone would stop.
  std::string bytes("NNTB\0\0\0\0", 8);
  bytes += std::string("\0\0\0\0", 4);              // 8: block count 0
  bytes += std::string("\0\0\0\0", 4);              // 12: first block none
  bytes += std::string("\x01\0\0\0", 4);            // 16: one entry
  bytes += std::string("\x30\0\0\0", 4);            // 20: entry table at 48
  bytes += std::string(20, '\0');                   // 24: digest, filled below
  bytes += std::string("\x13\0\0\0", 4);            // 44: 19 bytes digested
  // The entry takes bytes 48 to 55, so the first text is at 56; its four letters and a zero byte
  // take 5, which puts the second at 61.
  bytes += std::string("\x38\0\0\0\x3D\0\0\0", 8);  // 48: texts at 56 and 61
  bytes += std::string("PC_A\0hero\0\0", 11);       // 56
  ASSERT_EQ(bytes.size(), 67u);
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  qvk::NCalcSha1(digest, bytes.data() + 48, 19);
  // The digest lies before byte 48, so writing it in afterwards doesn't change the bytes it was
  // taken over.
  bytes.replace(24, 20, reinterpret_cast<const char*>(digest), 20);

  Image image(bytes);
  EXPECT_EQ(image.Run(RelocateNntbImage), 1);
  CDataImage view = image.View();
  EXPECT_STREQ(view.StringAt(48), "PC_A");
  EXPECT_STREQ(view.StringAt(52), "hero");
  EXPECT_EQ(image.Str().substr(8), bytes.substr(8)) << "only the flags change";

  // 65 bytes end right after the last letter of the second text, at 61 to 64, and leave 65 - 48 =
  // 17 bytes to digest. The routine accepts such an image; the missing end shows only when
  // StringAt gives null.
  std::string unterminated = bytes.substr(0, 65);
  PutLE32(unterminated, 44, 17);
  qvk::NCalcSha1(digest, unterminated.data() + 48, 17);
  unterminated.replace(24, 20, reinterpret_cast<const char*>(digest), 20);
  Image cut(unterminated);
  ASSERT_EQ(cut.Run(RelocateNntbImage), 1);
  EXPECT_STREQ(cut.View().StringAt(48), "PC_A");
  EXPECT_EQ(cut.View().StringAt(52), nullptr) << "a text that does not end inside the image";
}

TEST(DataImageTest, AnmdRelocatesCellsAnimationsAndTracks) {
  Image image(BuildAnmd({2, 0}, {1, 3}));
  EXPECT_EQ(image.Run(RelocateAnmdImage), 1);
  EXPECT_TRUE(image.View().IsRelocated());
  EXPECT_EQ(image.Run(RelocateAnmdImage), 1);

  const std::string written = BuildAnmd({2}, {1});
  // Two steps: the field at 16 gives the cell table, and its first item gives the cell. Both
  // offsets count from the image's start.
  const uint32_t cell = GetLE32(written, GetLE32(written, 16));
  const uint32_t anim = GetLE32(written, GetLE32(written, 24));
  // Inside an animation offsets count from the animation itself, so anim is added once to reach
  // the track table and again to reach the track.
  const uint32_t track = anim + GetLE32(written, anim + GetLE32(written, anim + 12));
  const std::vector<Damage> damages = {
      {"version 2", 4, 2},
      {"cell table past the end", 16, static_cast<uint32_t>(written.size())},
      {"cell in the head", GetLE32(written, 16), 8},
      {"65,536 parts", cell + 4, 0x10000},
      {"part past the end", cell + GetLE32(written, cell + 8), static_cast<uint32_t>(written.size())},
      {"track past the end", anim + GetLE32(written, anim + 12), static_cast<uint32_t>(written.size())},
      {"first key past the end", track + 20, static_cast<uint32_t>(written.size())},
  };
  // No digest position is passed, so nothing is sealed again and the routine's own checks on the
  // fields have to catch the damage.
  ExpectRefused("ANMD", RelocateAnmdImage, written, damages);
}

// CheckBnkdHead gives -1 for a wrong magic or a short head and -2 for an unknown version, where
// the other routines give 0. Success is therefore a value above 0, not just any value but 0.
TEST(DataImageTest, BnkdAndMapdHeads) {
  EXPECT_EQ(Image(BuildBnkdHead(1)).Run(CheckBnkdHead), 1);
  EXPECT_EQ(Image(BuildBnkdHead(2)).Run(CheckBnkdHead), 1);
  EXPECT_EQ(Image(BuildBnkdHead(3)).Run(CheckBnkdHead), -2);
  std::string magic = BuildBnkdHead(1);
  magic[3] = 'X';
  EXPECT_EQ(Image(magic).Run(CheckBnkdHead), -1);
  EXPECT_EQ(Image(BuildBnkdHead(1).substr(0, 7)).Run(CheckBnkdHead), -1);
  std::string flagged = BuildBnkdHead(1);
  // Byte 6 holds the flags, and what is there comes back as it is.
  flagged[6] = 5;
  EXPECT_EQ(Image(flagged).Run(CheckBnkdHead), 5) << "a head checked already gives its flags";

  const std::string mapd = BuildMapd({1, 2}, {30, 40, 50});
  Image image(mapd);
  ASSERT_EQ(image.Run(CheckMapdHead), 1);
  CDataImage view = image.View();
  // Indexes count within the second group: index 0 is the entry 30, stored behind the two entries
  // of the first group.
  EXPECT_EQ(view.Read32(GetMapImageEntry(view, 0)), 30u);
  EXPECT_EQ(view.Read32(GetMapImageEntry(view, 2)), 50u);
  EXPECT_EQ(GetMapImageEntry(view, 3), 0u) << "index equal to the second group's count";
  EXPECT_EQ(GetMapImageEntry(view, -1), 0u);
  EXPECT_EQ(FindMapImageEntry(view, 40), GetMapImageEntry(view, 1));
  EXPECT_EQ(FindMapImageEntry(view, 1), 0u) << "first-group entries are not searched";

  std::string longer = mapd;
  // 0x40000000 entries of 4 bytes make 2^32 bytes, which is 0 in 32 bits, so a wrapped size would
  // seem to fit.
  PutLE32(longer, 28, 0x40000000);
  EXPECT_EQ(Image(longer).Run(CheckMapdHead), 0) << "an entry table running past the image";
  std::string badEntry = mapd;
  // The entry offsets start at 32, 4 bytes each, first group first, so slot 3 is index 1 of the
  // second group. The head check still accepts the image; a bad entry offset shows only at the
  // lookup.
  PutLE32(badEntry, 32 + 4 * 3, static_cast<uint32_t>(mapd.size()));
  Image bad(badEntry);
  ASSERT_EQ(bad.Run(CheckMapdHead), 1);
  EXPECT_EQ(GetMapImageEntry(bad.View(), 1), 0u) << "an entry outside the image is none";
  std::string version = mapd;
  version[4] = 2;
  EXPECT_EQ(Image(version).Run(CheckMapdHead), 0);
}

TEST(DataImageTest, MapiBlocksAndList) {
  const std::string written = BuildMapi({2, 0, 1}, 2);
  Image image(written);
  EXPECT_EQ(image.Run(RelocateMapiImage), 1);
  EXPECT_EQ(image.Run(RelocateMapiImage), 1);

  const uint32_t block = GetLE32(written, 32);
  const uint32_t list = GetLE32(written, 28);
  // A block put at size - 8 starts inside the image but has only 8 bytes left, too few for a
  // block.
  const std::vector<Damage> damages = {
      {"block past the end", 32, static_cast<uint32_t>(written.size()) - 8},
      {"block table past the end", 24, 0x40000000},
      {"item past the end", block + 24, static_cast<uint32_t>(written.size())},
      {"list 0 while the field at 20 is set", 28, 0},
      {"list count too high", list, 1000},
      {"list entry in the head", list + 4, 16},
  };
  ExpectRefused("MAPI", RelocateMapiImage, written, damages);
  std::string noField = written;
  PutLE32(noField, 20, 0);
  PutLE32(noField, list, 1000);
  EXPECT_EQ(Image(noField).Run(RelocateMapiImage), 1) << "the list's entries count only with the field at 20";
  std::string noBlock = written;
  PutLE32(noBlock, 36, 0);
  PutLE32(noBlock, 40, GetLE32(written, 40) + 1);
  EXPECT_EQ(Image(noBlock).Run(RelocateMapiImage), 1)
      << "a block of 0 is none; a block at an odd byte is read";
}

TEST(DataImageTest, EffectTreeLinksRecordsAsOffsets) {
  // Tag 1 is an effect, 2 an element, 3 a parameter and 4 the end. The records lie one after
  // another, and the routine writes into them the offsets of the first child and the next record
  // of the same kind, 0 for none.
  Image image(BuildEffectFile({1, 2, 3, 3, 1, 4}));
  ASSERT_EQ(image.Run(LinkEffectTree), 1);
  CDataImage view = image.View();
  // Records: effect 20, element 52, parameters 100 and 116, effect 132.
  EXPECT_EQ(view.Read32(12), 20u);
  // An effect has its next effect at +16 and its first element at +12; an element has its next at
  // +36 and its first parameter at +32; a parameter has its next at +12.
  EXPECT_EQ(view.Read32(20 + 16), 132u);
  EXPECT_EQ(view.Read32(132 + 16), 0u);
  EXPECT_EQ(view.Read32(20 + 12), 52u);
  EXPECT_EQ(view.Read32(132 + 12), 0u);
  EXPECT_EQ(view.Read32(52 + 36), 0u);
  EXPECT_EQ(view.Read32(52 + 32), 100u);
  EXPECT_EQ(view.Read32(100 + 12), 116u);
  EXPECT_EQ(view.Read32(116 + 12), 0u);

  const std::vector<std::pair<const char*, std::vector<uint16_t>>> broken = {
      {"unknown tag", {1, 5}},
      {"tag 0", {1, 0}},
      {"element before any effect", {2, 4}},
      {"parameter before any element", {1, 3, 4}},
      {"no end record", {1, 2, 3}},
  };
  for (const auto& [what, tags] : broken) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Image(BuildEffectFile(tags)).Run(LinkEffectTree), 0);
  }
  std::string shortParam = BuildEffectFile({1, 2, 3, 4});
  // Byte 2 of a record is the low byte of its length. A walk that went on by a length of 0 would
  // stay at this record for ever.
  shortParam[100 + 2] = 0;
  EXPECT_EQ(Image(shortParam).Run(LinkEffectTree), 0) << "a parameter shorter than 16 bytes";
  EXPECT_EQ(Image(BuildEffectFile({4}).substr(0, 19)).Run(LinkEffectTree), 0);
}

TEST(DataImageTest, AtdRecordByCode) {
  Image image(BuildAtdt(
      {{"F_WAIT", "", 1, {{"D", "", "a"}, {"L", "", "b"}, {"U", "", "c"}}}, {"F_RUN", "", 1, {}}}, false));
  ASSERT_EQ(image.Run(RelocateAtdtImage), 1);
  CDataImage view = image.View();
  const uint32_t entry = view.EntryAt(20, 24, 28, 0);
  const uint32_t records = view.RefAt(entry + 24, 0, 48);
  ASSERT_NE(records, 0u);
  // Records 1 and 2 get the same code, at byte 3 of each 16-byte record, and the answer 1 is the
  // index of the first match. Changing bytes is possible here because the digest was checked
  // before.
  view.GetData()[records + 16 + 3] = 2;
  view.GetData()[records + 32 + 3] = 2;
  EXPECT_EQ(FindAtdRecordByCode(view, entry, 2), 1);
  EXPECT_EQ(FindAtdRecordByCode(view, entry, 7), -1);
  EXPECT_EQ(FindAtdRecordByCode(view, view.EntryAt(20, 24, 28, 1), 0), -1) << "an entry without records";
}

// Builds a 12-byte head, with the record count at 0 and the highest key at 4, then records of 12
// bytes with the key at +8, so the second key is at 12 + 12 + 8 = 32. The highest key is passed
// separately, so the two can disagree, as in the empty table.
std::string SortedTable(const std::vector<int32_t>& keys, int32_t highest) {
  std::string table(12 + 12 * keys.size(), '\0');
  PutLE32(table, 0, static_cast<uint32_t>(keys.size()));
  PutLE32(table, 4, static_cast<uint32_t>(highest));
  for (size_t i = 0; i < keys.size(); ++i) PutLE32(table, 12 + 12 * i + 8, static_cast<uint32_t>(keys[i]));
  return table;
}

TEST(DataImageTest, FindSortedRecord) {
  const std::string three = SortedTable({5, 10, 20}, 20);
  const std::string one = SortedTable({10}, 10);
  const std::string empty = SortedTable({}, 10);
  struct Case {
    const std::string* table;
    int32_t key;
    int32_t expected;
  };
  // The answer is the index of the last record whose key isn't above the one sought: 12 lies
  // between 10 and 20 and gives 1. Below the first key, 0 and 3 still give record 0, but -1 gives
  // -1, as does 21, above the highest key. With a single record a lower key isn't found: 5 against
  // 10 gives -1.
  const Case cases[] = {{&three, 12, 1},  {&three, 20, 2}, {&three, 21, -1}, {&three, 0, 0},
                        {&three, 3, 0},   {&three, 5, 0},  {&three, 10, 1},  {&three, 19, 1},
                        {&three, -1, -1}, {&one, 5, -1},   {&one, 10, 0},    {&empty, 3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(FindSortedRecord(reinterpret_cast<const uint8_t*>(c.table->data()),
                               static_cast<uint32_t>(c.table->size()), c.key),
              c.expected);
  }
  // Three records need 12 + 3 * 12 = 48 bytes and only 47 are given.
  std::vector<uint8_t> cut(three.begin(), three.end() - 1);
  EXPECT_EQ(FindSortedRecord(cut.data(), static_cast<uint32_t>(cut.size()), 12), -1)
      << "a table one byte short";
}

}  // namespace

namespace {

// Every refusal leaves a line in the engine log that names the kind and why.
TEST(DataImageLogTest, RefusalsAreLogged) {
  ScratchFolder folder;
  LogCapture log(folder.Path());
  std::string digest = BuildIdtb({{1, "A"}}, 1);
  // The last byte is in the body, so the digest is the reason logged. The table offset damaged
  // next lies in the head, outside the digest, so there the range check is.
  digest.back() ^= 1;
  EXPECT_EQ(Image(digest).Run(RelocateIdtbImage), 0);
  std::string table = BuildCrsd({{1, "a", "", "", "", 1}});
  PutLE32(table, 20, 0x80000000u);
  EXPECT_EQ(Image(table).Run(RelocateCrsdImage), 0);
  EXPECT_EQ(Image(BuildBnkdHead(9)).Run(CheckBnkdHead), -2);
  EXPECT_EQ(Image(BuildEffectFile({1, 9})).Run(LinkEffectTree), 0);
  const std::string text = log.Text();
  for (const char* line : {"Data image IDTB refused: digest mismatch",
                           "Data image CRSD refused: a table or reference outside the image",
                           "Data image BNKD refused: wrong version", "Data image effect refused"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

}  // namespace
