// The sound-effect cache and the sound-effect packs.
#include "Dx8_CNSePkdMan.h"
#include "Dx8_CNSeSoundCache.h"

#include "FileSysInterface.h"
#include "LeBytes.h"
#include "ScratchFolder.h"
#include "ScratchLog.h"
#include "SePackWriter.h"

#include <gtest/gtest.h>

#include <string>

using qvk::CNSePkdMan;
using qvk::CNSeSoundCache;
using zorvtest::BuildSePack;

namespace {

const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

// Only the characters are counted, without the closing NUL, so "abc" adds 3 to GetBytes; the byte
// totals below rest on that.
bool InsertText(CNSeSoundCache& cache, const std::string& key, const std::string& bytes) {
  return cache.Insert(key, Bytes(bytes), static_cast<uint32_t>(bytes.size()));
}

TEST(SeSoundCache, SeventeenthInsertionEvictsTheMostIdle) {
  CNSeSoundCache cache;
  cache.Reset(16, 0x200000);
  // Sixteen entries reach the count limit without passing it, so nothing is evicted yet.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(InsertText(cache, "k" + std::to_string(i), "abc"));
  EXPECT_EQ(cache.GetCount(), 16);
  ASSERT_NE(cache.Find("k0"), nullptr);  // k0 used again: k1 is now the most idle
  ASSERT_TRUE(InsertText(cache, "k16", "abc"));
  EXPECT_EQ(cache.GetCount(), 16);
  EXPECT_EQ(cache.Find("k1"), nullptr);
  EXPECT_NE(cache.Find("k0"), nullptr);
  EXPECT_NE(cache.Find("k16"), nullptr);
  // 16 entries of 3 bytes: the evicted entry's bytes have been taken off the total along with its
  // place.
  EXPECT_EQ(cache.GetBytes(), 48u);
}

TEST(SeSoundCache, ByteLimitIsPassedByOneInsertionThenTrimmed) {
  CNSeSoundCache cache;
  // With room for 64 entries only the limit of 10 bytes can act here.
  cache.Reset(64, 10);
  ASSERT_TRUE(InsertText(cache, "a", std::string(6, 'a')));
  ASSERT_TRUE(InsertText(cache, "b", std::string(6, 'b')));  // 12 bytes: past the limit
  EXPECT_EQ(cache.GetBytes(), 12u);
  // Trimming happens before the new entry is added: 12 is over 10, dropping "a" leaves 6, and "c"
  // then makes 7. This order is what lets "b" pass the limit above.
  ASSERT_TRUE(InsertText(cache, "c", std::string(1, 'c')));  // the trim first drops "a"
  EXPECT_EQ(cache.Find("a"), nullptr);
  EXPECT_EQ(cache.GetBytes(), 7u);
  EXPECT_EQ(cache.GetCount(), 2);
}

TEST(SeSoundCache, KnownKeyKeepsTheOldCopy) {
  CNSeSoundCache cache;
  ASSERT_TRUE(InsertText(cache, "x:0", "old"));
  // Inserting a known key succeeds but does not replace the bytes, so true does not mean that the
  // new data was stored.
  ASSERT_TRUE(InsertText(cache, "x:0", "new"));
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(cache.Find("x:0")->m_pBuffer.get()), 3), "old");
  // With one entry allowed, the trim evicts the very entry, which comes back new.
  cache.Reset(1, 100);
  ASSERT_TRUE(InsertText(cache, "x:0", "old"));
  ASSERT_TRUE(InsertText(cache, "x:0", "new"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(cache.Find("x:0")->m_pBuffer.get()), 3), "new");
  // An empty key, null data and a size of zero are each refused.
  EXPECT_FALSE(InsertText(cache, "", "abc"));
  EXPECT_FALSE(cache.Insert("y", nullptr, 3));
  EXPECT_FALSE(InsertText(cache, "y", ""));
  cache.Clear();
  EXPECT_EQ(cache.GetBytes(), 0u);
}

class SePackTest : public ::testing::Test {
 protected:
  SePackTest() : m_interface(m_folder.Path().string().c_str()) { m_packs.SetKey("brim tav"); }
  std::string Write(const std::string& name, const std::string& bytes) {
    m_folder.Write(name, bytes);
    return name;
  }
  // Must stay declared before m_interface, whose constructor argument is read from this folder's
  // path.
  ScratchFolder m_folder;
  FileSysInterface m_interface;
  CNSePkdMan m_packs;
};

TEST_F(SePackTest, MembersAreFoundByExactNameAtTheirDataOffset) {
  const std::string pack =
      BuildSePack({{"hit.wav", "HIT-DATA"}, {"Jump.wav", "JUMP"}, {"hit.wav", "SECOND"}});
  Write("se/pack.pkd", pack);
  ASSERT_TRUE(m_packs.OpenPack("se/pack.pkd"));
  EXPECT_FALSE(m_packs.OpenPack("se/pack.pkd"));  // open already
  // Both start at 1, so the values seen after a failed lookup must have been written by the call.
  uint32_t offset = 1;
  uint32_t size = 1;
  ASSERT_TRUE(m_packs.FindEntry("se/pack.pkd", "hit.wav", &offset, &size));
  // The offset counts from the start of the pack file, not from the end of its head, so it can
  // index the raw pack string directly.
  EXPECT_EQ(pack.substr(offset, size), "HIT-DATA");  // the first of two equal names
  ASSERT_TRUE(m_packs.FindEntry("se/pack.pkd", "Jump.wav", &offset, &size));
  EXPECT_EQ(pack.substr(offset, size), "JUMP");
  EXPECT_FALSE(m_packs.FindEntry("se/pack.pkd", "jump.wav", &offset, &size));  // case counts
  // A failed lookup overwrites both results, with 0 and 0xFFFFFFFF, so a caller cannot keep the
  // values of an earlier success.
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(size, 0xFFFFFFFFu);
  EXPECT_FALSE(m_packs.FindEntry("se/other.pkd", "hit.wav", &offset, &size));
  EXPECT_FALSE(m_packs.FindEntry(nullptr, "hit.wav", &offset, &size));
  // The head is kept deciphered and marked so.
  const qvk::CNSePkdInfo* info = m_packs.FindPack("se/pack.pkd");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetHead()[6] & 2, 2);
  EXPECT_EQ(info->GetName(), m_interface.m_pFileSys->GetFullPathString("se/pack.pkd"));
}

TEST_F(SePackTest, PlainPacksNeedNoKey) {
  // The fixture has already set a key, so this also shows that holding one does not disturb a
  // plain pack.
  Write("plain.pkd", BuildSePack({{"a.wav", "A"}}, {"", false}));
  ASSERT_TRUE(m_packs.OpenPack("plain.pkd"));
  uint32_t offset = 0;
  uint32_t size = 0;
  EXPECT_TRUE(m_packs.FindEntry("plain.pkd", "a.wav", &offset, &size));
}

TEST_F(SePackTest, DamagedPacksAreNotOpened) {
  ScratchLog log(m_folder);
  const std::string good = BuildSePack({{"a.wav", "AAAA"}});
  // Changes one 32-bit little-endian field in a copy; the good pack stays intact for the next
  // case.
  auto patched = [&](size_t at, uint32_t value) {
    std::string s = good;
    zorvtest::PutLE32(s, at, value);
    return s;
  };
  // The field at offset 20 is the length of the leading part. Used as a name offset below, the
  // same number points at the first byte after that part, the smallest offset that must be
  // refused.
  const uint32_t leading = zorvtest::GetLE32(good, 20);
  const struct {
    const char* what;
    std::string bytes;
    bool logged;
  } cases[] = {
      {"version 1",
       [&] {
         std::string s = good;
         s[4] = 1;
         return s;
       }(),
       false},
      {"wrong magic", "PKDX" + good.substr(4), false},
      {"59 bytes", good.substr(0, 59), false},
      {"leading part past the end", patched(20, static_cast<uint32_t>(good.size()) + 1), false},
      {"leading part shorter than the header", patched(20, 59), false},
      {"entry table past the leading part", patched(28, 1000), true},
      {"name past the leading part", patched(60, leading), true},
      {"block past the leading part", patched(92, 0x7FFFFFF8), true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own name: a pack that is already open is refused as well, and reusing a
    // name could hide why a case failed.
    const std::string name = "bad" + std::to_string(n++) + ".pkd";
    Write(name, c.bytes);
    EXPECT_FALSE(m_packs.OpenPack(name.c_str())) << c.what;
    EXPECT_EQ(m_packs.FindPack(name.c_str()), nullptr) << c.what;
  }
  EXPECT_NE(log.Text().find("lies past its leading part"), std::string::npos);
  // Exactly whole: a leading part that ends on the file's last byte opens.
  Write("whole.pkd", patched(20, static_cast<uint32_t>(good.size())));
  // Together with the case of one byte more above, this fixes the limit: a length equal to the
  // file size passes, size + 1 does not.
  EXPECT_TRUE(m_packs.OpenPack("whole.pkd"));
  EXPECT_FALSE(m_packs.OpenPack("missing.pkd"));
}

TEST(SePackNoFileSystem, NothingOpensWithoutTheService) {
  CNSePkdMan packs;
  // No FileSysInterface is constructed in this test, so there is nothing to read files through.
  EXPECT_FALSE(packs.OpenPack("a.pkd"));
  EXPECT_FALSE(packs.OpenPack(nullptr));
}

}  // namespace
