#include "ZivA_Icd.h"

#include "AssertRecorder.h"
#include "IcndWriter.h"
#include "LeBytes.h"
#include "Sys_CNLzComp2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using zorvtest::IcndStore;

// A 2 × 2 icon file written byte by byte: one group "Item" (first icon 5,
// value 0x1234), icon 0 stored plain, icon 1 without data.
std::string HandWrittenIcnd() {
  std::string b;
  b += "ICND";
  b += std::string("\x01\x00\x00\x00", 4);  // version 1, flag 0
  b += std::string("\x02\x00\x00\x00", 4);  // icon size 2
  b += std::string(12, '\0');
  b += std::string("\x01\x00\x00\x00", 4);  // one group
  b += std::string("\x02\x00\x00\x00", 4);  // two icons
  // group: "Item" inverted, padded with inverted NULs
  b += std::string("\xB6\x8B\x9A\x92", 4) + std::string(12, '\xFF');
  b += std::string("\x05\x00\x00\x00", 4);
  b += std::string("\x34\x12\x00\x00", 4);
  // icon 0: plain, 8 bytes, 8 unpacked, at 32 + 24 + 32 = 88
  b += std::string("\x00\x00\x00\x00\x08\x00\x00\x00\x08\x00\x00\x00\x58\x00\x00\x00", 16);
  // icon 1: no data
  b += std::string(16, '\0');
  b += std::string("\x00\x80\x1F\x80\xE0\x83\x00\xFC", 8);  // pixels 8000 801F 83E0 FC00
  return b;
}

const std::vector<uint16_t> kHandPixels = {0x8000, 0x801F, 0x83E0, 0xFC00};

// The buffer the icon set keeps: the file bytes, suitably aligned.
struct IcdBuffer {
  explicit IcdBuffer(const std::string& bytes) : words((bytes.size() + 3) / 4 + 1), size(bytes.size()) {
    std::memcpy(words.data(), bytes.data(), bytes.size());
  }
  void* Data() { return words.data(); }
  uint16_t Prepare() { return qvk::PrepareIcd(Data(), size); }
  std::vector<uint32_t> words;
  size_t size;
};

TEST(IcdFile, HandWrittenFileReadsAsTheTablesSay) {
  const std::string hand = HandWrittenIcnd();
  EXPECT_EQ(zorvtest::BuildIcnd(2, {{"Item", 5, 0x1234}},
                                {{IcndStore::Plain, kHandPixels}, {IcndStore::NoData, {}}}),
            hand);
  IcdBuffer file(hand);
  EXPECT_EQ(file.Prepare(), 1);
  const qvk::t_IcdGroup* group = qvk::GetGroup(file.Data(), 0);
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->m_szName, "Item");
  EXPECT_EQ(group->m_dwFirstIcon, 5u);
  EXPECT_EQ(group->m_dwValue, 0x1234u);
  EXPECT_EQ(qvk::GetGroup(file.Data(), 1), nullptr);
  EXPECT_EQ(qvk::GetGroup(file.Data(), -1), nullptr);
  EXPECT_EQ(qvk::FindGroup(file.Data(), "Item"), group);
  EXPECT_EQ(qvk::FindGroup(file.Data(), "item"), nullptr);

  const uint8_t* pixels = qvk::GetIconData(file.Data(), 0);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(std::memcmp(pixels, hand.data() + 88, 8), 0);
  EXPECT_EQ(qvk::GetIconData(file.Data(), 1), nullptr);
  EXPECT_EQ(qvk::GetIconData(file.Data(), 2), nullptr);
  EXPECT_EQ(qvk::GetIconEntry(file.Data(), 2), nullptr);

  // Prepared once: a second preparation changes nothing.
  EXPECT_EQ(file.Prepare(), 1);
  EXPECT_STREQ(qvk::GetGroup(file.Data(), 0)->m_szName, "Item");
}

TEST(IcdFile, EveryStorageKindDecodesToTheWrittenPixels) {
  const uint32_t side = 24;
  const std::vector<uint16_t> a = zorvtest::IcndPattern(side, 1);
  const std::vector<uint16_t> b = zorvtest::IcndPattern(side, 2);
  IcdBuffer file(
      zorvtest::BuildIcnd(side, {}, {{IcndStore::Plain, a}, {IcndStore::Lz2, b}, {IcndStore::NoData, {}}}));
  ASSERT_EQ(file.Prepare(), 1);
  EXPECT_NE(qvk::GetIconEntry(file.Data(), 1)->m_dwCompress, 0u);
  EXPECT_LT(qvk::GetIconEntry(file.Data(), 1)->m_dwSize, side * side * 2);
  qvk::CNLzComp2 codec;
  std::vector<uint8_t> buffer;
  const std::vector<std::pair<int, const std::vector<uint16_t>*>> expected = {{0, &a}, {1, &b}};
  for (const auto& [index, pixels] : expected) {
    const uint8_t* decoded = qvk::DecodeIcdIcon(file.Data(), index, codec, buffer);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::memcmp(decoded, pixels->data(), side * side * 2), 0) << "icon " << index;
  }
  EXPECT_EQ(qvk::DecodeIcdIcon(file.Data(), 2, codec, buffer), nullptr);
}

struct Damage {
  const char* what;
  size_t at;  // where a 32-bit field is overwritten
  uint32_t value;
  bool refused;
};

// Each length check at its edge: exactly whole passes, one byte more fails.
TEST(IcdFile, DamagedFilesAreRefused) {
  const std::string hand = HandWrittenIcnd();  // 96 bytes, tables end at 88
  const Damage cases[] = {
      {"magic", 0, 0x444E4349 + 1, true},   {"version 2", 4, 2, true},
      {"icon size 0", 8, 0, true},          {"icons past the end", 28, 3, true},
      {"groups past the end", 24, 3, true}, {"huge counts", 28, 0x80000000, true},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = hand;
    zorvtest::PutLE32(bytes, c.at, c.value);
    if (c.refused) testsupport::ExpectAssert("ZivA_Icd.cpp: 0");
    IcdBuffer file(bytes);
    EXPECT_EQ(file.Prepare(), c.refused ? 0 : 1);
  }
  // Without icon data the tables may end exactly at the end of the file.
  std::string tablesOnly = hand.substr(0, 88);
  zorvtest::PutLE32(tablesOnly, 68, 0);
  EXPECT_EQ(IcdBuffer(tablesOnly).Prepare(), 1);
  testsupport::ExpectAssert("ZivA_Icd.cpp: 0");
  EXPECT_EQ(IcdBuffer(tablesOnly.substr(0, 87)).Prepare(), 0);

  for (size_t cut : {size_t{0}, size_t{31}}) {
    testsupport::ExpectAssert("ZivA_Icd.cpp: 0");
    EXPECT_EQ(IcdBuffer(hand.substr(0, cut)).Prepare(), 0);
  }
  std::string headOnly = hand.substr(0, 32);
  zorvtest::PutLE32(headOnly, 24, 0);
  zorvtest::PutLE32(headOnly, 28, 0);
  EXPECT_EQ(IcdBuffer(headOnly).Prepare(), 1);

  testsupport::ExpectAssert("this != 0");
  testsupport::ExpectAssert("ZivA_Icd.cpp: 0");
  EXPECT_EQ(qvk::PrepareIcd(nullptr, 96), 0);
}

// An icon whose data runs past the file loses only its own data: the file
// loads, that icon reads as one without data, the others keep theirs.
TEST(IcdFile, IconDataPastTheEndDropsThatIconOnly) {
  const std::string hand = HandWrittenIcnd();  // 96 bytes, icon 0's pixels at 88
  struct Case {
    const char* what;
    uint32_t compress, size, offset;
    bool kept;
  };
  const Case cases[] = {
      {"plain, ends at the end", 0, 8, 88, true},   {"plain, one byte past", 0, 8, 89, false},
      {"plain, far past", 0, 8, 0xFFFFFFF0, false}, {"packed, ends at the end", 1, 8, 88, true},
      {"packed, one byte past", 1, 9, 88, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = hand;
    zorvtest::PutLE32(bytes, 56, c.compress);
    zorvtest::PutLE32(bytes, 60, c.size);
    zorvtest::PutLE32(bytes, 68, c.offset);
    zorvtest::PutLE32(bytes, 84, 88);  // icon 1 shares icon 0's pixels and is whole
    IcdBuffer file(bytes);
    ASSERT_EQ(file.Prepare(), 1);
    EXPECT_EQ(qvk::GetIconData(file.Data(), 0) != nullptr, c.kept);
    EXPECT_NE(qvk::GetIconData(file.Data(), 1), nullptr);
    EXPECT_EQ(qvk::GetGroup(file.Data(), 0)->m_dwFirstIcon, 5u);
  }
}

// The name field holds 16 characters; a name that fills it has no NUL and
// is compared whole.
TEST(IcdFile, GroupNameOfSixteenCharacters) {
  std::string bytes = HandWrittenIcnd();
  const std::string name = "ABCDEFGHIJKLMNOP";
  for (size_t i = 0; i < 16; ++i) bytes[32 + i] = static_cast<char>(~name[i]);
  IcdBuffer file(bytes);
  ASSERT_EQ(file.Prepare(), 1);
  const qvk::t_IcdGroup* group = qvk::GetGroup(file.Data(), 0);
  EXPECT_EQ(qvk::IcdGroupName(*group), name);
  EXPECT_EQ(qvk::FindGroup(file.Data(), name.c_str()), group);
  EXPECT_EQ(qvk::FindGroup(file.Data(), "ABCDEFGHIJKLMNO"), nullptr);
  EXPECT_EQ(group->m_dwFirstIcon, 5u) << "the name does not spill into the next field";
}

TEST(IcdFile, AnOverrunningStreamIsReportedAndLeavesTheBufferInBounds) {
  const uint32_t side = 8;
  std::string bytes = zorvtest::BuildIcnd(side, {}, {{IcndStore::Lz2, zorvtest::IcndPattern(side, 3)}});
  // Claim fewer unpacked bytes than the stream makes: the decoder must stop.
  zorvtest::PutLE32(bytes, 32 + 8, 16);
  IcdBuffer file(bytes);
  ASSERT_EQ(file.Prepare(), 1);
  qvk::CNLzComp2 codec;
  std::vector<uint8_t> buffer;
  testsupport::ExpectAssert("pIcon->m_dwSize2==nDstSize");
  EXPECT_NE(qvk::DecodeIcdIcon(file.Data(), 0, codec, buffer), nullptr);
  EXPECT_GE(buffer.size(), size_t{side * side * 2});
}

}  // namespace
