#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Gam_Pkd.h"
#include "LeBytes.h"
#include "PkdfWriter.h"
#include "Sys_CNBlowFish.h"
#include "Sys_CustomAssert.h"

namespace {

using zorvtest::BuildPkdf;
using zorvtest::PkdfEntryOffset;
using zorvtest::PkdfMember;
using zorvtest::PutLE32;

constexpr char kKey[] = "brim tav";

const std::vector<PkdfMember> kMembers = {
    {"Data\\Title.tga", std::string(1000, 'T') + "end"},
    {"empty.bin", ""},
    {"seven.txt", "1234567"},
};

// An image in a heap block of exactly its size, so that any read past it is caught.
struct Image {
  explicit Image(const std::string& bytes) : bytes(bytes.begin(), bytes.end()) {}
  qvk::CNPkdImage View() { return qvk::CNPkdImage(bytes.data(), static_cast<uint32_t>(bytes.size())); }
  std::vector<uint8_t> bytes;
};

class PkdImageTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

TEST_F(PkdImageTest, OpensWriterArchivesAndGivesMembers) {
  for (bool encipher : {true, false}) {
    SCOPED_TRACE(encipher ? "enciphered" : "plain");
    const std::string archive = BuildPkdf(kMembers, {kKey, encipher});
    if (encipher) {
      EXPECT_EQ(archive.find("TTTTTTTT"), std::string::npos);
    }
    Image image(archive);
    qvk::CNPkdImage view = image.View();
    ASSERT_EQ(view.Open(kKey), qvk::NPKD_FAIL_NONE);
    EXPECT_TRUE(view.IsFixedUp());
    ASSERT_EQ(view.GetEntryCount(), kMembers.size());
    for (uint32_t i = 0; i < kMembers.size(); ++i) {
      EXPECT_STREQ(view.GetEntryName(i), kMembers[i].name.c_str());
      EXPECT_EQ(view.GetEntryDataSize(i), kMembers[i].data.size());
      const uint8_t* data = view.GetEntryData(i);
      if (kMembers[i].data.empty()) {
        EXPECT_EQ(data, nullptr);
      } else {
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), kMembers[i].data.size()),
                  kMembers[i].data);
      }
    }
    EXPECT_EQ(view.GetEntryName(3), nullptr);
    EXPECT_EQ(view.GetEntryData(3), nullptr);
  }
}

TEST_F(PkdImageTest, DamagedArchivesAreRefused) {
  testsupport::ExpectAssert("Gam_Pkd.cpp: 0", 15);
  const std::string good = BuildPkdf(kMembers, {kKey, true});
  const size_t entry0 = PkdfEntryOffset(good, 0);
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    bool reseal;  // make the header digest right again
    uint32_t failure;
  } cases[] = {
      {"bad magic", [](std::string& a) { a[0] = 'Q'; }, false, qvk::NPKD_FAIL_HEAD},
      {"version 1", [](std::string& a) { a[4] = 1; }, false, qvk::NPKD_FAIL_HEAD},
      {"shorter than a header", [](std::string& a) { a.resize(40); }, false, qvk::NPKD_FAIL_HEAD},
      {"truncated file", [](std::string& a) { a.resize(a.size() - 5); }, false, qvk::NPKD_FAIL_HEAD},
      {"digest differs", [](std::string& a) { a[a.size() - 1] ^= 1; }, false, qvk::NPKD_FAIL_HEAD},
      {"digested area past the end", [](std::string& a) { PutLE32(a, 56, static_cast<uint32_t>(a.size())); },
       false, qvk::NPKD_FAIL_HEAD},
      {"entry table past the end", [](std::string& a) { PutLE32(a, 28, 1000); }, true, qvk::NPKD_FAIL_HEAD},
      {"entry table offset past the end", [](std::string& a) { PutLE32(a, 32, 0xFFFFFFF0u); }, true,
       qvk::NPKD_FAIL_HEAD},
      {"name past the end", [&](std::string& a) { PutLE32(a, entry0, static_cast<uint32_t>(a.size())); },
       true, qvk::NPKD_FAIL_HEAD},
      {"data offset past the end", [&](std::string& a) { PutLE32(a, entry0 + 4, 0xFFFFFFF0u); }, true,
       qvk::NPKD_FAIL_HEAD},
      {"data size past the end", [&](std::string& a) { PutLE32(a, entry0 + 8, 0x7FFFFFFFu); }, true,
       qvk::NPKD_FAIL_HEAD},
      {"block past the end", [](std::string& a) { PutLE32(a, 12, 50); }, true, qvk::NPKD_FAIL_HEAD},
      {"block size word past the image",
       [](std::string& a) { PutLE32(a, zorvtest::GetLE32(a, 16), 0x7FFFFFFFu); }, true, qvk::NPKD_FAIL_HEAD},
      {"last block one byte past the image", [](std::string& a) { a.resize(a.size() - 1); }, true,
       qvk::NPKD_FAIL_HEAD},
      {"further table past the end", [](std::string& a) { PutLE32(a, 24, static_cast<uint32_t>(a.size())); },
       true, qvk::NPKD_FAIL_HEAD},
      {"member digest differs", [&](std::string& a) { a[entry0 + 12] ^= 1; }, true, qvk::NPKD_FAIL_DIGEST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string archive = good;
    c.damage(archive);
    if (c.reseal) zorvtest::ResealPkdf(archive);
    Image image(archive);
    const std::vector<uint8_t> before = image.bytes;
    EXPECT_EQ(image.View().Open(kKey), c.failure);
    // A refused head is never deciphered.
    if (c.failure == qvk::NPKD_FAIL_HEAD) {
      EXPECT_EQ(image.bytes, before);
    }
  }
}

// 104 bytes written by hand: header, one entry whose name lies in the only
// block and has no data, the block {size 8, 8 enciphered bytes}. The stored
// bytes end in a NUL, so the name ends inside the image as read; deciphered
// they do not.
std::string NameInsideTheBlock() {
  std::string a(104, '\0');
  a.replace(0, 4, "PKDF");
  PutLE32(a, 8, 1);    // enciphered
  PutLE32(a, 12, 1);   // one block
  PutLE32(a, 16, 92);  // at 92
  PutLE32(a, 20, 92);  // head and tables
  PutLE32(a, 28, 1);   // one entry
  PutLE32(a, 32, 60);  // at 60
  PutLE32(a, 56, 44);  // digested area: 60 to 104
  PutLE32(a, 60, 96);  // name at 96, inside the block
  const char kEmptySha1[] =
      "\xda\x39\xa3\xee\x5e\x6b\x4b\x0d\x32\x55\xbf\xef\x95\x60\x18\x90\xaf\xd8\x07\x09";
  a.replace(72, 20, kEmptySha1, 20);
  PutLE32(a, 92, 8);
  a.replace(96, 8, std::string("abcdefg\0", 8));
  zorvtest::ResealPkdf(a);
  return a;
}

TEST_F(PkdImageTest, NameThatNoLongerEndsOnceDecipheredFailsTheHeaderCheck) {
  testsupport::ExpectAssert("Gam_Pkd.cpp: 0");
  Image image(NameInsideTheBlock());
  ASSERT_EQ(image.bytes.size(), 104u);
  qvk::CNBlowFish key;
  ASSERT_TRUE(key.SetKeyString(kKey));
  uint8_t plain[8];
  ASSERT_TRUE(key.Decrypt(plain, 8, image.bytes.data() + 96, 8));
  ASSERT_EQ(std::memchr(plain, 0, 8), nullptr) << "the fixture's block must decipher without a NUL";
  EXPECT_EQ(image.View().Open(kKey), qvk::NPKD_FAIL_HEAD);
  // Unenciphered, the same name ends inside the image and the archive opens.
  std::string unenciphered = NameInsideTheBlock();
  PutLE32(unenciphered, 8, 0);
  Image plainImage(unenciphered);
  qvk::CNPkdImage view = plainImage.View();
  ASSERT_EQ(view.Open(kKey), qvk::NPKD_FAIL_NONE);
  EXPECT_STREQ(view.GetEntryName(0), "abcdefg");
}

TEST_F(PkdImageTest, WrongKeyFailsTheMemberDigests) {
  Image image(BuildPkdf(kMembers, {kKey, true}));
  EXPECT_EQ(image.View().Open("other key"), qvk::NPKD_FAIL_DIGEST);
}

TEST_F(PkdImageTest, SecondFixUpLeavesTheImageAsItIs) {
  Image image(BuildPkdf(kMembers, {kKey, true}));
  ASSERT_EQ(image.View().Open(kKey), qvk::NPKD_FAIL_NONE);
  const std::vector<uint8_t> opened = image.bytes;
  // The blocks are deciphered now, so the stored digest no longer matches them;
  // a fixed-up image is not digested again.
  EXPECT_TRUE(image.View().FixUp());
  EXPECT_EQ(image.bytes, opened);
}

TEST_F(PkdImageTest, LayoutOfAHeadAloneLeavesMemberDataOutside) {
  // A head cut behind its tables, as a reader of the leading part holds it.
  const std::string archive = BuildPkdf(kMembers, {kKey, false});
  const uint32_t leading = zorvtest::GetLE32(archive, 20);
  Image head(archive.substr(0, leading));
  EXPECT_TRUE(head.View().CheckLayout(false));
  EXPECT_FALSE(head.View().CheckLayout(true));
  EXPECT_STREQ(head.View().GetEntryName(2), "seven.txt");
  EXPECT_EQ(head.View().GetEntryData(0), nullptr);
}

}  // namespace
