#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "NF0_CNetFrmBase.h"
#include "Sys_CNLZComp.h"
#include "Sys_CustomAssert.h"

using namespace qvk;

namespace {

std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (auto& b : v) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return v;
}

// A game message: header flag with bit 7, then repetitive text.
std::vector<uint8_t> Repetitive(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>("message body "[i % 13]);
  v[0] = 0x80;
  return v;
}

class PacketCompress : public ::testing::Test {
 protected:
  void SetUp() override { NSetAssertOptions(11); }
  int Compress(const std::vector<uint8_t>& msg, bool want, std::vector<uint8_t>& out) {
    out.assign(msg.size() * 2 + 64, 0);
    int size = -1;
    int r = NCompressPacket(want, out.data(), static_cast<int>(out.size()), &size, msg.data(),
                            static_cast<int>(msg.size()));
    if (r == 1) out.resize(static_cast<size_t>(size));
    return r;
  }
  // Expands from an exactly sized heap copy, so that any read past it shows.
  int Expand(const std::vector<uint8_t>& payload, std::vector<uint8_t>& out, int capacity = 70000) {
    std::vector<uint8_t> exact(payload);
    out.assign(static_cast<size_t>(capacity), 0xCD);
    int size = -1;
    int r = NDecompressPacket(out.data(), capacity, &size, exact.data(), static_cast<int>(exact.size()));
    if (r == 1) out.resize(static_cast<size_t>(size));
    return r;
  }
};

TEST_F(PacketCompress, RoundTripsOverManySizes) {
  for (size_t n : {2u, 9u, 30u, 100u, 1000u, 4096u, 30000u}) {
    auto msg = Repetitive(n);
    std::vector<uint8_t> packed, back;
    int r = Compress(msg, true, packed);
    if (r == 0) {
      EXPECT_LT(n, 100u) << "long repetitive messages must shrink";
      continue;
    }
    ASSERT_EQ(r, 1) << n;
    EXPECT_LE(packed.size(), n);
    EXPECT_EQ(packed[0], 1);
    ASSERT_EQ(Expand(packed, back), 1) << n;
    EXPECT_EQ(back, msg) << n;
  }
}

// 33 bytes 'a' against the head and stream written here: kind 1, reserved 0,
// 33 plain bytes, 5 LZ1 bytes (literal a twice, then the entries of lengths
// 2, 3, 5, 8 and 13), and the CRC with initial value 0 and no inversion.
TEST_F(PacketCompress, HeadCarriesKindSizesAndCrc) {
  const std::vector<uint8_t> msg(33, 'a');
  uint32_t crc = 0;
  for (uint8_t b : msg) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  std::vector<uint8_t> want = {1, 0, 0, 0, 33, 0, 0, 0, 5, 0, 0, 0};
  for (int i = 0; i < 4; ++i) want.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  for (uint8_t b : {0x30, 0x98, 0x6B, 0x7D, 0xB0}) want.push_back(b);
  std::vector<uint8_t> packed;
  ASSERT_EQ(Compress(msg, true, packed), 1);
  EXPECT_EQ(packed, want);
  std::vector<uint8_t> back;
  ASSERT_EQ(Expand(want, back), 1);
  EXPECT_EQ(back, msg);
}

// Incompressible data goes out as it is, without an assertion report.
TEST_F(PacketCompress, NotWantedOrNotShrinkingLeavesTheMessage) {
  std::vector<uint8_t> out;
  EXPECT_EQ(Compress(Repetitive(20000), false, out), 0);
  EXPECT_EQ(Compress(Noise(3000, 7), true, out), 0);
  EXPECT_EQ(Compress(Noise(17, 8), true, out), 0);
}

TEST_F(PacketCompress, EqualLengthCountsAsSmaller) {
  // Search messages of a repetitive head and a noisy tail for one whose
  // compressed form with its head is exactly as long as the message.
  bool found = false;
  for (size_t head = 0; head < 400 && !found; head += 4) {
    for (size_t tail = 1; tail < 120 && !found; ++tail) {
      auto msg = Repetitive(head + 1);
      auto noise = Noise(tail, static_cast<uint32_t>(head * 131 + tail));
      msg.insert(msg.end(), noise.begin(), noise.end());
      std::vector<uint8_t> lz(msg.size() * 2 + 64);
      uint32_t lzSize = 0;
      ASSERT_TRUE(NLZCompress(lz.data(), static_cast<uint32_t>(lz.size()), lzSize, msg.data(),
                              static_cast<uint32_t>(msg.size())));
      if (lzSize + 16 != msg.size()) continue;
      found = true;
      std::vector<uint8_t> packed, back;
      ASSERT_EQ(Compress(msg, true, packed), 1);
      EXPECT_EQ(packed.size(), msg.size());
      ASSERT_EQ(Expand(packed, back), 1);
      EXPECT_EQ(back, msg);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(PacketCompress, HeadBufferBelowSixteenBytesIsUntouched) {
  testsupport::ExpectAssert("NF0_CNetFrmBase.cpp: kHeadSize <= nResultBuffMax");
  auto msg = Repetitive(500);
  std::vector<uint8_t> buf(15, 0xAB);
  int size = 77;
  EXPECT_EQ(NCompressPacket(true, buf.data(), 15, &size, msg.data(), 500), -1);
  EXPECT_EQ(buf, std::vector<uint8_t>(15, 0xAB));
  EXPECT_EQ(size, 77);
}

TEST_F(PacketCompress, PlainPayloadPassesThroughUntouched) {
  std::vector<uint8_t> out;
  for (uint8_t first : {0x00, 0x02, 0x80, 0xFF}) {
    std::vector<uint8_t> plain{first, 2, 3, 4, 5};
    EXPECT_EQ(Expand(plain, out, 16), 0);
    EXPECT_EQ(out, std::vector<uint8_t>(16, 0xCD));
  }
}

TEST_F(PacketCompress, DamagedHeadsAreRefusedWithinThePayload) {
  testsupport::ExpectAssert("NF0_CNetFrmBase.cpp: false", 3);
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", 6);
  testsupport::ExpectAssert("NF0_CNetFrmBase.cpp: !\"展開失敗\"");
  auto msg = Repetitive(2000);
  std::vector<uint8_t> packed, out;
  ASSERT_EQ(Compress(msg, true, packed), 1);
  auto with = [&](size_t at, uint32_t value) {
    auto p = packed;
    std::memcpy(p.data() + at, &value, 4);
    return p;
  };
  auto crcFlipped = packed;
  crcFlipped[12] ^= 1;
  std::vector<uint8_t> cases[] = {
      with(4, static_cast<uint32_t>(msg.size() + 1)),             // decode size wrong
      with(4, static_cast<uint32_t>(msg.size() - 1)),             // decode size wrong
      crcFlipped,                                                 // CRC wrong
      with(8, static_cast<uint32_t>(packed.size() - 16 + 1)),     // claims one byte more than follows
      with(8, 0x7FFFFFFFu),                                       // claims far more
      with(8, 0xFFFFFFF0u),                                       // negative length
      std::vector<uint8_t>(packed.begin(), packed.begin() + 15),  // not even a whole head
      std::vector<uint8_t>(packed.begin(), packed.begin() + 40),  // data cut short
      {1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Expand(cases[i], out), -1) << i;
  // A destination too small for the message is refused, not overrun.
  EXPECT_EQ(Expand(packed, out, 1000), -1);
}

}  // namespace
