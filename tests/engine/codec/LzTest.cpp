// Both LZ formats: hand-built streams, what the encoders write, round trips,
// and damaged streams decoded into exact-size buffers (the sanitizers catch
// any access outside them).
#include <gtest/gtest.h>
#include "AssertRecorder.h"
#include "ScratchFolder.h"
#include "ScratchLog.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "Sys_CNLZComp.h"
#include "Sys_CNLzComp2.h"
#include "Sys_CustomAssert.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromText(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A heap block of exactly the given size, so that any overrun is caught.
struct ExactBuffer {
  explicit ExactBuffer(uint32_t n) : size(n), data(new uint8_t[n ? n : 1]) {}
  ExactBuffer(const uint8_t* from, uint32_t n) : ExactBuffer(n) {
    if (n) std::memcpy(data.get(), from, n);
  }
  uint32_t size;
  std::unique_ptr<uint8_t[]> data;
};

struct Lz1 {
  static bool Compress(void* dst, uint32_t dstSize, uint32_t& out, const void* src, uint32_t srcSize) {
    return qvk::NLZCompress(dst, dstSize, out, src, srcSize);
  }
  static bool Decompress(void* dst, uint32_t dstSize, uint32_t& out, const void* src, uint32_t srcSize) {
    return qvk::NLZDecompress(dst, dstSize, out, src, srcSize);
  }
};

struct Lz2 {
  static bool Compress(void* dst, uint32_t dstSize, uint32_t& out, const void* src, uint32_t srcSize) {
    qvk::CNLzComp2 codec;
    return codec.Compress(dst, dstSize, out, src, srcSize);
  }
  static bool Decompress(void* dst, uint32_t dstSize, uint32_t& out, const void* src, uint32_t srcSize) {
    return qvk::NLZDecompress2(dst, dstSize, out, src, srcSize);
  }
};

template <typename Codec>
Bytes Encode(const Bytes& input) {
  Bytes out(input.size() * 2 + 16);
  uint32_t written = 0xDEAD;
  EXPECT_TRUE(Codec::Compress(out.data(), static_cast<uint32_t>(out.size()), written, input.data(),
                              static_cast<uint32_t>(input.size())));
  out.resize(written);
  return out;
}

// Decodes into a buffer of exactly `capacity` bytes; a failure must report 0 bytes.
template <typename Codec>
bool Decode(const Bytes& stream, uint32_t capacity, Bytes& result) {
  ExactBuffer src(stream.data(), static_cast<uint32_t>(stream.size()));
  ExactBuffer dst(capacity);
  uint32_t written = 0xDEAD;
  const bool ok = Codec::Decompress(dst.data.get(), capacity, written, src.data.get(), src.size);
  EXPECT_LE(written, capacity);
  if (!ok) {
    EXPECT_EQ(written, 0u);
  }
  result.assign(dst.data.get(), dst.data.get() + written);
  return ok;
}

Bytes RandomBytes(size_t n, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng() % alphabet);
  return out;
}

// Words from a small vocabulary: long repeats at many distances.
Bytes TextLike(size_t n, uint32_t seed) {
  static const char* const kWords[] = {"the ",    "file ", "system ", "loads ",  "archive ",
                                       "member ", "name ", "queue ",  "worker ", "thread ",
                                       "\r\n",    "0123 ", "budget "};
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const char* w = kWords[rng() % std::size(kWords)];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  out.resize(n);
  return out;
}

class LzFixture : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

template <typename Codec>
class LzBothTest : public LzFixture {};
using Codecs = ::testing::Types<Lz1, Lz2>;
TYPED_TEST_SUITE(LzBothTest, Codecs);

TYPED_TEST(LzBothTest, RoundTrips) {
  const struct {
    const char* name;
    Bytes input;
  } cases[] = {
      {"one byte", {0x5A}},
      {"two equal bytes", {7, 7}},
      {"highly repetitive", Bytes(100000, 'a')},
      {"short period", FromText(std::string(3000, 'x') + "abcabcabcabcabcabcabc" + std::string(5000, 'x'))},
      {"random", RandomBytes(70000, 1)},
      {"four letters (fills and recycles the dictionary)", RandomBytes(300000, 2, 4)},
      {"every byte value",
       [] {
         Bytes b(4096);
         for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7);
         return b;
       }()},
      {"1 MB text-like", TextLike(1 << 20, 3)},
      {"1 MB mixed",
       [] {
         Bytes b = TextLike(1 << 19, 4);
         Bytes r = RandomBytes(1 << 19, 5);
         b.insert(b.end(), r.begin(), r.end());
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes stream = Encode<TypeParam>(c.input);
    Bytes back;
    EXPECT_TRUE(Decode<TypeParam>(stream, static_cast<uint32_t>(c.input.size()), back));
    EXPECT_TRUE(back == c.input);
    // One byte less room than the output needs is refused (no room at all is
    // LZ1's empty success).
    if (c.input.size() > 1) {
      EXPECT_FALSE(Decode<TypeParam>(stream, static_cast<uint32_t>(c.input.size() - 1), back));
    }
  }
}

TYPED_TEST(LzBothTest, EncoderRefusesSmallDestination) {
  const Bytes input = TextLike(5000, 6);
  const Bytes stream = Encode<TypeParam>(input);
  Bytes out(stream.size() - 1);
  uint32_t written = 0xDEAD;
  EXPECT_FALSE(TypeParam::Compress(out.data(), static_cast<uint32_t>(out.size()), written, input.data(),
                                   static_cast<uint32_t>(input.size())));
  EXPECT_EQ(written, 0u);
}

// LZ1

class Lz1Test : public LzFixture {};

TEST_F(Lz1Test, DecodesHandBuiltStream) {
  // 0 'a' | 0 'b' | 1 0 (width 1: "ab") | 1 10 (width 2: "bab") | one bit of padding
  Bytes out;
  EXPECT_TRUE(Decode<Lz1>({0x30, 0x98, 0xAC}, 100, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "ababbab");
}

TEST_F(Lz1Test, RepeatedByteGrowsEntriesAndIndexWidth) {
  // Literal a twice, then entries of lengths 2, 3, 5, 8 and 13 whose indices
  // (0, 1, 3, 6, 11) take 1, 2, 3, 3 and 4 bits.
  const Bytes input(1 + 1 + 2 + 3 + 5 + 8 + 13, 'a');
  const Bytes expected = {0x30, 0x98, 0x6B, 0x7D, 0xB0};
  EXPECT_EQ(Encode<Lz1>(input), expected);
  Bytes out;
  EXPECT_TRUE(Decode<Lz1>(expected, 100, out));
  EXPECT_EQ(out, input);
}

TEST_F(Lz1Test, EmptyAndEndingCases) {
  EXPECT_TRUE(Encode<Lz1>({}).empty());
  Bytes out;
  EXPECT_TRUE(Decode<Lz1>({}, 10, out));
  EXPECT_TRUE(out.empty());
  // A symbol cut short ends the stream successfully: 'a' and half of 'b'.
  EXPECT_TRUE(Decode<Lz1>({0x30, 0x98}, 10, out));
  EXPECT_EQ(out, FromText("a"));
  // No room at all is success with nothing written, whatever the input.
  EXPECT_TRUE(Decode<Lz1>({0x30, 0x98, 0xAC}, 0, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(Lz1Test, RejectsUndefinedCodes) {
  Bytes out;
  EXPECT_FALSE(Decode<Lz1>({0x80}, 10, out));        // an entry before any exists
  EXPECT_FALSE(Decode<Lz1>({0x30, 0xC0}, 10, out));  // 'a', then entry 0 with none defined
  // 'a' 'b' then index 1 at width 1: only entry 0 exists.
  EXPECT_FALSE(Decode<Lz1>({0x30, 0x98, 0xB0}, 10, out));
}

// The LZ1 encoder written plainly from the format: ordered maps for the
// children and a std::list for recency. The codec's faster structures must
// give the same stream bit for bit.
class Lz1Model {
 public:
  // Decodes as the format says; false for an undefined code or a byte that
  // does not fit, true when the bits run out.
  bool Decode(const Bytes& in, uint32_t capacity, Bytes& out) {
    out.clear();
    if (capacity == 0) return true;
    size_t bit = 0;
    auto read = [&](int width, int& value) {
      if (bit + width > in.size() * 8) return false;
      value = 0;
      for (int i = 0; i < width; ++i, ++bit) value = value << 1 | ((in[bit / 8] >> (7 - bit % 8)) & 1);
      return true;
    };
    int prev = -1;
    for (;;) {
      int flag = 0;
      int code = 0;
      if (!read(1, flag)) return true;
      if (!read(flag ? std::max(1, static_cast<int>(std::bit_width(m_count))) : 8, code)) return true;
      if (flag) code += 256;
      if (code >= 256 + static_cast<int>(m_count)) return Fail(out);
      const Bytes text = Text(code);
      Touch(code);
      if (out.size() + text.size() > capacity) return Fail(out);
      out.insert(out.end(), text.begin(), text.end());
      if (prev >= 0) Learn(prev, text.data(), text.size());
      prev = code;
    }
  }

  // Decodes one symbol given as its code, as Decode does; returns its bits.
  std::string Apply(int code, int& prev) {
    const std::string bits = code < 256 ? "0" + Binary(code, 8) : "1" + Binary(code - 256, Width());
    const Bytes text = Text(code);
    Touch(code);
    if (prev >= 0) Learn(prev, text.data(), text.size());
    prev = code;
    return bits;
  }

  // What a stream builder steers by.
  uint32_t Count() const { return m_count; }
  // The recency list's entry `back` places before its end, or -1.
  int FromEnd(size_t back) const {
    if (back >= m_recency.size()) return -1;
    return *std::next(m_recency.rbegin(), static_cast<std::ptrdiff_t>(back));
  }
  int Parent(int code) const { return m_entries.at(code).parent; }
  uint8_t Byte(int code) const { return m_entries.at(code).byte; }
  int Child(int code, uint8_t byte) const {
    const auto found = m_children.find({code, byte});
    return found == m_children.end() ? -1 : found->second;
  }
  Bytes Text(int code) const {
    Bytes text;
    for (int c = code; c >= 0; c = c < 256 ? -1 : m_entries.at(c).parent)
      text.insert(text.begin(), c < 256 ? static_cast<uint8_t>(c) : m_entries.at(c).byte);
    return text;
  }

  Bytes Encode(const Bytes& in) {
    std::string bits;
    int prev = -1;
    for (size_t pos = 0; pos < in.size();) {
      int code = in[pos];
      size_t len = 1;
      for (auto it = m_children.end(); pos + len < in.size(); ++len) {
        it = m_children.find({code, in[pos + len]});
        if (it == m_children.end()) break;
        code = it->second;
      }
      Touch(code);
      if (code < 256) {
        bits.append("0").append(Binary(code, 8));
      } else {
        bits.append("1").append(Binary(code - 256, Width()));
      }
      if (prev >= 0) Learn(prev, &in[pos], len);
      prev = code;
      pos += len;
    }
    bits += "0000000";
    Bytes out;
    for (size_t i = 0; i + 8 <= bits.size(); i += 8)
      out.push_back(static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
    return out;
  }

 private:
  struct Entry {
    int parent;
    uint8_t byte;
    size_t len;
  };

  static bool Fail(Bytes& out) {
    out.clear();
    return false;
  }
  static std::string Binary(int value, int width) {
    std::string s;
    for (int bit = width - 1; bit >= 0; --bit) s += (value >> bit) & 1 ? '1' : '0';
    return s;
  }
  size_t Len(int code) const { return code < 256 ? 1 : m_entries.at(code).len; }
  int Width() const { return std::max(1, static_cast<int>(std::bit_width(m_count))); }
  void Front(int code) {
    m_recency.erase(m_where.at(code));
    m_recency.push_front(code);
    m_where[code] = m_recency.begin();
  }
  void Touch(int code) {
    for (; code >= 256; code = m_entries[code].parent) Front(code);
  }
  void Learn(int node, const uint8_t* s, size_t len) {
    const size_t prevLen = Len(node);
    for (size_t i = 0; i < len && prevLen + i + 1 <= 256; ++i) {
      const auto found = m_children.find({node, s[i]});
      if (found != m_children.end()) {
        node = found->second;
        continue;
      }
      int code;
      if (m_count < 3840) {
        code = 256 + m_count++;
      } else {
        code = m_recency.back();
        if (code == node) return;
        m_recency.pop_back();
        m_where.erase(code);
        m_children.erase({m_entries[code].parent, m_entries[code].byte});
      }
      m_entries[code] = {node, s[i], Len(node) + 1};
      m_children[{node, s[i]}] = code;
      const auto at = node < 256 ? m_recency.begin() : std::next(m_where.at(node));
      m_where[code] = m_recency.insert(at, code);
      node = code;
    }
  }

  uint32_t m_count = 0;
  std::map<int, Entry> m_entries;
  std::map<std::pair<int, int>, int> m_children;
  std::list<int> m_recency;
  std::map<int, std::list<int>::iterator> m_where;
};

TEST_F(Lz1Test, EncoderMatchesPlainModel) {
  // Words, four-letter noise that recycles entries, and a long run that
  // reaches the 256-byte string limit.
  Bytes input = TextLike(30000, 9);
  const Bytes noise = RandomBytes(30000, 10, 4);
  input.insert(input.end(), noise.begin(), noise.end());
  input.insert(input.end(), 20000, 'z');
  const Bytes expected = Lz1Model().Encode(input);
  EXPECT_TRUE(Encode<Lz1>(input) == expected);
  Bytes out;
  EXPECT_TRUE(Decode<Lz1>(expected, static_cast<uint32_t>(input.size()), out));
  EXPECT_TRUE(out == input);
}

// Nothing of one call may leak into the next: after inputs that use every
// single byte's children, and after a call whose first entry (0xFF 'A') is
// the next call's first look-up, each stream must still be what a fresh
// dictionary gives.
TEST_F(Lz1Test, SuccessiveCallsStartFromEmptyDictionary) {
  const Bytes inputs[] = {RandomBytes(40000, 21, 256), TextLike(300, 22),
                          RandomBytes(5000, 23, 256),  TextLike(64, 24),
                          RandomBytes(700, 25, 16),    TextLike(20000, 26),
                          {0xFF, 'A'},                 {0xFF, 'A', 0xFF, 'A'}};
  for (const Bytes& input : inputs) {
    const Bytes expected = Lz1Model().Encode(input);
    ASSERT_TRUE(Encode<Lz1>(input) == expected) << input.size();
    Bytes out;
    ASSERT_TRUE(Decode<Lz1>(expected, static_cast<uint32_t>(input.size()), out));
    ASSERT_TRUE(out == input) << input.size();
  }
}

// Calls that code at most 3,840 bytes cannot fill the dictionary and keep no
// recency list; around that size, and with the same stream decoded into
// small and large room, the codec still gives the model's bytes.
TEST_F(Lz1Test, CallsAroundTheDictionarySizeMatchThePlainModel) {
  for (uint32_t size : {3839u, 3840u, 3841u, 3900u, 7000u}) {
    SCOPED_TRACE(size);
    const Bytes input = RandomBytes(size, size, 4);  // an entry learned at nearly every byte
    const Bytes expected = Lz1Model().Encode(input);
    ASSERT_TRUE(Encode<Lz1>(input) == expected);
    for (uint32_t capacity : {size, size + 1000}) {
      Bytes out;
      ASSERT_TRUE(Decode<Lz1>(expected, capacity, out));
      ASSERT_TRUE(out == input) << capacity;
    }
    Bytes cut, model;
    EXPECT_EQ(Decode<Lz1>(expected, 3840, cut), Lz1Model().Decode(expected, 3840, model));
    EXPECT_TRUE(cut == model);
  }
}

// A codec made in memory that held other data codes as the global one does:
// it relies on nothing it did not set itself.
TEST_F(Lz1Test, ACodecMadeOverOldDataCodesAsAFreshOne) {
  auto memory = std::make_unique<unsigned char[]>(sizeof(qvk::CNLZComp));
  std::memset(memory.get(), 0xFF, sizeof(qvk::CNLZComp));
  auto* codec = new (memory.get()) qvk::CNLZComp;
  for (const Bytes& input : {TextLike(3000, 41), RandomBytes(9000, 42, 4)}) {
    Bytes stream(input.size() * 2);
    uint32_t size = 0;
    ASSERT_TRUE(codec->Compress(stream.data(), static_cast<uint32_t>(stream.size()), size, input.data(),
                                static_cast<uint32_t>(input.size())));
    stream.resize(size);
    EXPECT_TRUE(stream == Encode<Lz1>(input));
    Bytes out(input.size());
    ASSERT_TRUE(codec->Decompress(out.data(), static_cast<uint32_t>(out.size()), size, stream.data(),
                                  static_cast<uint32_t>(stream.size())));
    EXPECT_TRUE(out == input);
  }
  codec->~CNLZComp();
}

// Messages of every size up to 200 bytes, each made of a few words that come
// back, decoded into exactly the room they need: the last strings, of every
// length from a single byte to a word repeated, end right at the end of the
// room.
TEST_F(Lz1Test, StringsThatEndAtTheEndOfTheRoomAreWhole) {
  for (uint32_t size = 1; size <= 200; ++size) {
    SCOPED_TRACE(size);
    const Bytes input = TextLike(size, size);
    Bytes out;
    ASSERT_TRUE(Decode<Lz1>(Encode<Lz1>(input), size, out));
    ASSERT_TRUE(out == input);
  }
}

// Streams steered at the end of the recency list once it is full: now and
// then a symbol whose string extends the previous one through one of the
// last entries of the list, so that recycling for it must stop before that
// entry (at once, or after taking the ones behind it); among them symbols of
// every kind. The codec gives what the plain model gives.
TEST_F(Lz1Test, RecyclingStopsBeforeTheEntryItExtends) {
  std::mt19937 rng(31);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    Lz1Model model;
    std::string bits;
    int prev = -1;
    const int alphabet = 2 + round % 5;
    for (int symbol = 0; symbol < 3000; ++symbol) {
      int code = 'a' + static_cast<int>(rng() % alphabet);
      const int back = static_cast<int>(rng() % 3);
      const int last = model.Count() == 3840 ? model.FromEnd(static_cast<size_t>(back)) : -1;
      if (last >= 0 && model.Parent(last) == prev && rng() % 2) {
        // A string that begins with the last entry's byte and goes on
        // through children of its own: the walk reaches `last`.
        code = model.Byte(last);
        for (int depth = 1 + static_cast<int>(rng() % 3); depth > 0; --depth) {
          const int child = model.Child(code, static_cast<uint8_t>('a' + rng() % alphabet));
          if (child < 0) break;
          code = child;
        }
      } else if (last >= 0 && rng() % 2) {
        code = model.Parent(model.FromEnd(0));  // the parent of the last entry comes next
      } else if (model.Count() > 0 && rng() % 4 == 0) {
        code = 256 + static_cast<int>(rng() % model.Count());
      }
      bits += model.Apply(code, prev);
    }
    bits.resize((bits.size() + 7) / 8 * 8, '0');
    Bytes stream;
    for (size_t i = 0; i < bits.size(); i += 8)
      stream.push_back(static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
    Bytes out, expected;
    ASSERT_TRUE(Lz1Model().Decode(stream, 1 << 20, expected));
    ASSERT_TRUE(Decode<Lz1>(stream, static_cast<uint32_t>(expected.size()), out));
    ASSERT_TRUE(out == expected);
  }
}

bool Lz2Fail(Bytes& out) {
  out.clear();
  return false;
}

// The LZ2 decoder written plainly from the format.
bool Lz2ModelDecode(const Bytes& in, uint32_t capacity, Bytes& out) {
  out.clear();
  size_t at = 0;
  // The flags not yet used, oldest first.
  std::vector<int> queue;
  auto nextFlag = [&](int& value) {
    if (queue.empty()) {
      if (at >= in.size()) return false;
      for (int b = 7; b >= 0; --b) queue.push_back((in[at] >> b) & 1);
      ++at;
    }
    value = queue.front();
    queue.erase(queue.begin());
    return true;
  };
  auto copy = [&](size_t distance, size_t length) {
    if (distance == 0 || distance > out.size()) return false;
    for (size_t i = 0; i < length; ++i) {
      if (out.size() >= capacity) return false;
      out.push_back(out[out.size() - distance]);
    }
    return true;
  };
  for (;;) {
    int first = 0;
    int second = 0;
    if (!nextFlag(first)) return Lz2Fail(out);
    if (first == 0) {
      if (at >= in.size() || out.size() >= capacity) return Lz2Fail(out);
      out.push_back(in[at++]);
      continue;
    }
    if (!nextFlag(second) || at + 2 > in.size()) return Lz2Fail(out);
    const uint8_t b0 = in[at];
    const uint8_t b1 = in[at + 1];
    at += 2;
    if (second == 1) {
      if (!copy(b0, b1 + 3u)) return Lz2Fail(out);
      continue;
    }
    const unsigned value = b0 << 8 | b1;
    if (value == 0) return true;
    if (!copy(value >> 4, (value & 15) + 3u)) return Lz2Fail(out);
  }
}

// LZ2

class Lz2Test : public LzFixture {};

TEST_F(Lz2Test, OneByteEncodesToFourBytes) {
  EXPECT_EQ(Encode<Lz2>({'x'}), (Bytes{0x40, 'x', 0, 0}));
}

// The encoder keeps its match tables between calls; nothing of an earlier
// message may leak into the next one's matches.
TEST_F(Lz2Test, SuccessiveMessagesMatchOnlyWithinThemselves) {
  const Bytes first(300, 'a');
  Bytes second(300, 'a');
  second[0] = 'b';  // the same pairs as the first message, at other positions
  const Bytes tiny{'a', 'a', 'a', 'a'};
  for (const Bytes* input : std::initializer_list<const Bytes*>{&first, &second, &tiny, &first}) {
    Bytes decoded;
    ASSERT_TRUE(Decode<Lz2>(Encode<Lz2>(*input), static_cast<uint32_t>(input->size()), decoded));
    EXPECT_EQ(decoded, *input);
  }
}

TEST_F(Lz2Test, DecodesHandBuiltStreams) {
  const struct {
    const char* name;
    Bytes stream;
    std::string expected;
  } cases[] = {
      // flags 0 0 | 1 0 | 1 1 | 1 0: a, b, long (distance 2, length 6), short (distance 1, length 3), end
      {"overlapping copies", {0x2E, 'a', 'b', 0x00, 0x23, 0x01, 0x00, 0x00, 0x00}, "ababababbbb"},
      // The second flag of the short match sits in the next flag byte, which
      // stands right behind the seventh literal.
      {"token across flag bytes",
       {0x01, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xC0, 0x07, 0x00, 0x00, 0x00},
       "abcdefgabc"},
      {"short match of 258", {0x70, 'q', 0x01, 0xFF, 0x00, 0x00}, "q" + std::string(258, 'q')},
      {"long match at distance 4,095",
       [] {
         Bytes s;
         for (int block = 0; block < 512; ++block) {  // 4,096 literals: 512 zero flag bytes
           s.push_back(0x00);
           for (int i = 0; i < 8; ++i) s.push_back(static_cast<uint8_t>(block * 8 + i));
         }
         const Bytes tail = {0xA0, 0xFF, 0xFF, 0x00, 0x00};  // 1 0 | 1 0: distance 4,095, length 18; end
         s.insert(s.end(), tail.begin(), tail.end());
         return s;
       }(),
       [] {
         std::string t;
         for (int i = 0; i < 4096; ++i) t += static_cast<char>(i);
         return t + t.substr(1, 18);
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    EXPECT_TRUE(Decode<Lz2>(c.stream, 5000, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
  }
}

TEST_F(Lz2Test, RejectsBrokenStreams) {
  const struct {
    const char* name;
    Bytes stream;
  } cases[] = {
      {"no end token", {0x00, 'a'}},
      {"tokens decode but the end is missing", {0x2E, 'a', 'b', 0x00, 0x23, 0x01, 0x00}},
      {"end token cut short", {0x40, 'x', 0x00}},
      {"flag byte missing before a literal", {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
      {"short match distance 0", {0x70, 'a', 0x00, 0x00, 0x00, 0x00}},
      {"short match before the start", {0x70, 'a', 0x02, 0x00, 0x00, 0x00}},
      {"long match distance 0", {0x50, 'a', 0x00, 0x05, 0x00, 0x00}},
      {"long match before the start", {0x50, 'a', 0x00, 0x20, 0x00, 0x00}},
      {"match at the very start", {0xC0, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    EXPECT_FALSE(Decode<Lz2>(c.stream, 5000, out));
  }
}

// A refused stream logs why and after how many bytes: at the first token the
// input or the room runs out for, or whose copy reaches before the start.
// Among them matches whose flags straddle two flag bytes, refused before and
// after the second byte's first literal, near the end of the input and far
// from it.
TEST_F(Lz2Test, RefusalsLogTheReasonAndWhere) {
  const Bytes farFromTheEnd(20, 'j');
  const struct {
    const char* name;
    Bytes stream;
    uint32_t capacity;
    const char* line;
  } cases[] = {
      {"literals past the input", {0x00, 'a', 'b'}, 5000, "no end token after 0 bytes"},
      {"literals past the input and the room alike", {0x00, 'a', 'b'}, 2, "no end token after 0 bytes"},
      {"literals past the room", {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 5, "destination too small after 0 bytes"},
      {"flag byte missing", {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 5000, "no end token after 8 bytes"},
      {"second flag of a match missing", {0x01, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}, 5000, "no end token after 7 bytes"},
      // flags 0000000 1 | 1 0000000: a short match of distance 0 straddles the flag bytes
      {"straddling match before the start",
       {0x01, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x80, 0x00, 0x00},
       5000,
       "copy before the start after 7 bytes"},
      // flags 0000000 1 | 1 0 11 0000: the straddling match copies abc, h,
      // then a short match of distance 0
      {"match after a straddling one",
       [&] {
         Bytes s = {0x01, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xB0, 0x07, 0x00, 'h', 0x00, 0x00};
         s.insert(s.end(), farFromTheEnd.begin(), farFromTheEnd.end());
         return s;
       }(),
       5000,
       "copy before the start after 11 bytes"},
      {"end token cut short", {0x40, 'x', 0x00}, 5000, "no end token after 1 bytes"},
      {"long match before the start", {0x50, 'a', 0x00, 0x20, 0x00, 0x00}, 5000, "copy before the start after 1 bytes"},
      {"match past the room", {0x70, 'q', 0x01, 0x05, 0x00, 0x00}, 5, "destination too small after 1 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    ScratchLog log(folder);
    Bytes out;
    EXPECT_FALSE(Decode<Lz2>(c.stream, c.capacity, out));
    const std::string text = log.Text();
    EXPECT_NE(text.find(std::string("LZ2 stream refused: ") + c.line), std::string::npos) << text;
    EXPECT_EQ(text.find("LZ2 stream refused"), text.rfind("LZ2 stream refused")) << text;
  }
}

TEST_F(Lz2Test, RefusesEmptyInputAndNullBuffers) {
  testsupport::ExpectAssert("Sys_CNLzComp2.cpp: nSrcSize > 0", 2);
  testsupport::ExpectAssert("Sys_CNLzComp2.cpp: nDstMax > 4");
  testsupport::ExpectAssert("Sys_CNLzComp2.cpp: pDst != 0", 2);
  testsupport::ExpectAssert("Sys_CNLzComp2.cpp: pSrc != 0");
  uint8_t dst[16];
  const uint8_t src[4] = {0x40, 'x', 0, 0};
  uint32_t out = 0xDEAD;
  qvk::CNLzComp2 codec;
  EXPECT_FALSE(codec.Compress(dst, sizeof(dst), out, src, 0));
  EXPECT_EQ(out, 0u);
  EXPECT_FALSE(codec.Compress(dst, 4, out, src, 1));  // needs more than 4 bytes of room
  EXPECT_FALSE(codec.Compress(nullptr, sizeof(dst), out, src, 1));
  EXPECT_FALSE(codec.Decompress(dst, sizeof(dst), out, src, 0));
  EXPECT_FALSE(codec.Decompress(dst, sizeof(dst), out, nullptr, 4));
  EXPECT_FALSE(codec.Decompress(nullptr, sizeof(dst), out, src, 4));
  EXPECT_TRUE(codec.Decompress(dst, sizeof(dst), out, src, 4));
  EXPECT_EQ(out, 1u);
}

// LZ2 streams written token by token: a flag byte is placed where its first
// flag falls, as the decoder reads it.
class Lz2StreamBuilder {
 public:
  void Literal(uint8_t byte) {
    Flag(0);
    m_out.push_back(byte);
    ++m_produced;
  }
  void Short(uint32_t dist, uint32_t len) {  // len 3..258
    Flag(1);
    Flag(1);
    m_out.push_back(static_cast<uint8_t>(dist));
    m_out.push_back(static_cast<uint8_t>(len - 3));
    m_produced += len;
  }
  void Long(uint32_t dist, uint32_t len) {  // dist below 4,096, len 3..18; 0, 0 ends
    Flag(1);
    Flag(0);
    const uint32_t value = dist ? dist << 4 | (len - 3) : 0;
    m_out.push_back(static_cast<uint8_t>(value >> 8));
    m_out.push_back(static_cast<uint8_t>(value));
    m_produced += dist ? len : 0;
  }
  const Bytes& Stream() const { return m_out; }
  uint32_t Produced() const { return m_produced; }

 private:
  void Flag(int bit) {
    if (m_used == 8) {
      m_flagAt = m_out.size();
      m_out.push_back(0);
      m_used = 0;
    }
    m_out[m_flagAt] |= static_cast<uint8_t>(bit << (7 - m_used++));
  }
  Bytes m_out;
  size_t m_flagAt = 0;
  int m_used = 8;
  uint32_t m_produced = 0;
};

// Copies that overlap themselves, at every distance below 16 and at lengths
// around whole words, behind literals and between literal runs that end
// flag bytes at every place, decoded with room to spare and with the exact
// room (where the decoder has to copy byte by byte near the end).
TEST_F(Lz2Test, OverlappingCopiesNearAndFarFromTheEnd) {
  Bytes out, expected;
  for (uint32_t dist = 1; dist <= 16; ++dist) {
    for (uint32_t len : {3u, 7u, 8u, 9u, 15u, 16u, 17u, 18u, 33u, 258u}) {
      for (uint32_t lead = 0; lead < 8; ++lead) {
        Lz2StreamBuilder b;
        for (uint32_t i = 0; i < dist + lead; ++i) b.Literal(static_cast<uint8_t>('a' + i));
        if (len <= 18 && dist > 1) {
          b.Long(dist, len);
        } else {
          b.Short(dist, len);
        }
        b.Literal('z');
        b.Long(0, 0);
        for (uint32_t spare : {0u, 1u, 64u}) {
          SCOPED_TRACE(testing::Message() << "distance " << dist << " length " << len << " lead " << lead
                                          << " spare " << spare);
          const uint32_t capacity = b.Produced() + spare;
          ASSERT_TRUE(Lz2ModelDecode(b.Stream(), capacity, expected));
          ASSERT_TRUE(Decode<Lz2>(b.Stream(), capacity, out));
          ASSERT_EQ(out, expected);
        }
        // One byte short for the final literal, and one short for the copy itself.
        Bytes refused;
        EXPECT_FALSE(Decode<Lz2>(b.Stream(), b.Produced() - 1, refused));
        EXPECT_FALSE(Decode<Lz2>(b.Stream(), b.Produced() - 2, refused));
      }
    }
  }
}

// Streams of every token kind at every distance the format has, with literal
// runs of every length, copies that overlap themselves, now and then a copy
// reaching before the start, cut short or decoded into too little room: the
// codec gives what the plain decoder gives.
TEST_F(Lz2Test, RandomTokenStreamsDecodeAsThePlainDecoderSays) {
  std::mt19937 rng(77);
  Bytes out, expected;
  for (int round = 0; round < 1500; ++round) {
    Lz2StreamBuilder b;
    const uint32_t tokens = 1 + rng() % 400;
    for (uint32_t t = 0; t < tokens; ++t) {
      const uint32_t kind = rng() % 8;
      const uint32_t produced = b.Produced();
      // Mostly a distance inside what was produced; one in 200 reaches past it.
      auto distance = [&](uint32_t max) {
        if (rng() % 200 == 0) return produced + 1 + rng() % 3;
        const uint32_t reach = std::min(max, produced);
        const uint32_t near = 1 + rng() % std::min<uint32_t>(reach, 20);
        return rng() % 2 ? near : 1 + rng() % reach;
      };
      if (kind < 3 || produced == 0) {
        for (uint32_t n = rng() % 12; n-- > 0;) b.Literal(static_cast<uint8_t>(rng()));
        b.Literal(static_cast<uint8_t>(rng()));
      } else if (kind < 6) {
        b.Short(std::min<uint32_t>(distance(255), 255), 3 + (rng() % 4 ? rng() % 30 : rng() % 256));
      } else {
        b.Long(std::min<uint32_t>(distance(4095), 4095), 3 + rng() % 16);
      }
    }
    b.Long(0, 0);
    Bytes stream = b.Stream();
    uint32_t capacity = b.Produced();
    switch (round % 5) {
      case 0:
        capacity += rng() % 300;
        break;
      case 1:
        capacity = capacity ? rng() % capacity : 0;
        break;
      case 2:
        stream.resize(1 + rng() % stream.size());
        break;
      default:
        break;
    }
    const bool want = Lz2ModelDecode(stream, capacity, expected);
    ASSERT_EQ(Decode<Lz2>(stream, capacity, out), want) << "round " << round;
    ASSERT_TRUE(out == expected) << "round " << round;
  }
}

// The result the format gives a stream, from the plain decoders above.
template <typename Codec>
bool ModelDecode(const Bytes& stream, uint32_t capacity, Bytes& out) {
  if constexpr (std::is_same_v<Codec, Lz1>) {
    return Lz1Model().Decode(stream, capacity, out);
  } else {
    return Lz2ModelDecode(stream, capacity, out);
  }
}

// The plain LZ1 model is slow under the sanitizers: it checks every tenth stream.
template <typename Codec>
constexpr int ModelEvery() {
  return std::is_same_v<Codec, Lz1> ? 10 : 1;
}

// Damaged streams decode in bounds and give the result and the bytes the
// format gives them.
TYPED_TEST(LzBothTest, DamagedStreamsStayInBoundsAndGiveTheFormatsResult) {
  const Bytes input = TextLike(8000, 7);
  const Bytes stream = Encode<TypeParam>(input);
  std::mt19937 rng(8);
  Bytes out;
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = stream;
    switch (round % 3) {
      case 0:  // flipped bits
        for (int i = 0; i < 1 + round % 5; ++i) damaged[rng() % damaged.size()] ^= 1u << (rng() % 8);
        break;
      case 1:  // random bytes
        for (int i = 0; i < 1 + round % 5; ++i) damaged[rng() % damaged.size()] = static_cast<uint8_t>(rng());
        break;
      default:  // cut short
        damaged.resize(1 + rng() % (damaged.size() - 1));
        break;
    }
    const uint32_t capacity = round % 2 ? static_cast<uint32_t>(input.size()) : 1 + rng() % 4000;
    const bool ok = Decode<TypeParam>(damaged, capacity, out);
    if (round % ModelEvery<TypeParam>() != 0) continue;
    Bytes expected;
    ASSERT_EQ(ok, ModelDecode<TypeParam>(damaged, capacity, expected)) << "round " << round;
    ASSERT_TRUE(out == expected) << "round " << round;
  }
  for (int round = 0; round < 500; ++round) {
    const Bytes noise = RandomBytes(1 + round, 100 + round);
    Bytes expected;
    const bool want = ModelDecode<TypeParam>(noise, 5000, expected);
    ASSERT_EQ(Decode<TypeParam>(noise, 5000, out), want) << "noise " << round;
    ASSERT_TRUE(out == expected) << "noise " << round;
  }
}

}  // namespace
