/*
 * Checks that CChunkFile reads the same chunks alike from binary, UTF-8 XML and UTF-16 XML, and
 * that malformed input ends in an error code. ChunkWriter builds the chunks and renders each form;
 * a test may then patch single bytes before it writes and opens the file. The reader is a cursor:
 * after a successful Open, Peek tells what lies under it without moving, while the read, enter,
 * leave, skip and next calls check it and step on. Asserts the reader is meant to raise are
 * announced first with ExpectAssert.
 */
#include "AssertRecorder.h"
#include "ChunkWriter.h"
#include "LeBytes.h"
#include "ScratchFolder.h"
#include "Sys_CChunkFile.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using qvk::CChunkFile;
using zorvtest::ChunkWriter;

constexpr uint32_t kMagic = 0x42414454;
// The text form is recognised by the name of its root tag, the binary form by kMagic. Most tests
// pass both, so one call serves either form.
const std::u16string kRoot = u"BtlAct";

// The identities a caller knows: each chunk's ID, name and value type.
struct Known {
  uint16_t id;
  const char16_t* name;
  int type;
};
const Known kKnown[] = {
    {1, u"Action", qvk::NCHUNK_TYPE_OPEN},  {2, u"Part", qvk::NCHUNK_TYPE_OPEN},
    {3, u"Skipped", qvk::NCHUNK_TYPE_OPEN}, {10, u"Index", qvk::NCHUNK_TYPE_INT},
    {11, u"Range", qvk::NCHUNK_TYPE_FLOAT}, {12, u"Flag", qvk::NCHUNK_TYPE_DWORD},
    {13, u"Move", qvk::NCHUNK_TYPE_VEC2},   {14, u"AnimName", qvk::NCHUNK_TYPE_STR},
};

// Chunks are matched by name in the text form and by ID in the binary form. Null means that the
// caller does not know the chunk.
const Known* Find(bool text, uint16_t id, const std::u16string& name) {
  for (const Known& k : kKnown) {
    if (text ? name == k.name : id == k.id) return &k;
  }
  return nullptr;
}

// Walks a whole file as a typical caller does and notes what it meets.
std::vector<std::string> Walk(CChunkFile& file, bool text) {
  std::vector<std::string> trace;
  // The limit turns a cursor that stops advancing into a "no end" entry instead of a test that
  // hangs.
  for (int guard = 0; guard < 1000; ++guard) {
    WORD id = 0;
    char16_t name[32] = {};
    int kind = file.Peek(&id, name, 32);
    // Zero is the regular end and a negative value an error. Both stop the walk, and the number in
    // the trace tells them apart.
    if (kind <= 0) {
      trace.push_back("end " + std::to_string(kind));
      return trace;
    }
    const Known* k = Find(text, id, name);
    if (k == nullptr) {
      trace.push_back("unknown");
      return trace;
    }
    std::string label = zorvtest::Utf8(k->name);
    WORD seq = 0;
    int next = 0, result = 0;
    if (kind == qvk::NCHUNK_KIND_OPEN && k->id == 3) {
      // Skipping passes over the whole group, nested groups included, so nothing inside it may
      // show up in the trace.
      result = file.SkipChunk();
      trace.push_back("skip " + label + " " + std::to_string(result));
    } else if (kind == qvk::NCHUNK_KIND_OPEN) {
      // Entering, leaving and skipping return the kind of the chunk the cursor lands on, and the
      // trace records that number. Reading data instead returns success or an error and hands the
      // next kind out through a parameter.
      result = file.EnterChunk(k->id, k->name);
      trace.push_back("enter " + label + " " + std::to_string(result));
    } else if (kind == qvk::NCHUNK_KIND_CLOSE) {
      result = file.LeaveChunk(k->id, k->name);
      trace.push_back("leave " + label + " " + std::to_string(result));
    } else if (k->type == qvk::NCHUNK_TYPE_INT) {
      int v = 0;
      result = file.ReadDataInt(k->id, k->name, &v, &seq, &next);
      trace.push_back(label + "=" + std::to_string(v));
    } else if (k->type == qvk::NCHUNK_TYPE_FLOAT) {
      float v = 0;
      result = file.ReadDataFloat(k->id, k->name, &v, &seq, &next);
      trace.push_back(label + "=" + std::to_string(v));
    } else if (k->type == qvk::NCHUNK_TYPE_DWORD) {
      DWORD v = 0;
      result = file.ReadDataDword(k->id, k->name, &v, &seq, &next);
      trace.push_back(label + "=" + std::to_string(v));
    } else if (k->type == qvk::NCHUNK_TYPE_VEC2) {
      qvk::CNVec2 v;
      result = file.ReadDataVec2(k->id, k->name, &v, &seq, &next);
      trace.push_back(label + "=" + std::to_string(v.x) + "," + std::to_string(v.y));
    } else {
      // 16 bytes hold the sample string, 8 characters and a NUL, without cutting it.
      char v[16] = {};
      result = file.ReadDataString(k->id, k->name, v, sizeof v, &seq, &next);
      trace.push_back(label + "=" + v);
    }
    // kind still describes the chunk as it was before the read, so only data chunks get a sequence
    // number and result added.
    if (kind == qvk::NCHUNK_KIND_DATA)
      trace.back() += " seq " + std::to_string(seq) + " r " + std::to_string(result);
  }
  trace.push_back("no end");
  return trace;
}

ChunkWriter SampleData() {
  ChunkWriter w;
  // The top bit of 0x80000001 is set, so the trace shows 2147483649 only if the value stays
  // unsigned; the -3 below checks the signed case.
  w.Open(1, u"Action").Int(10, u"Index", 7, 1).Dword(12, u"Flag", 0x80000001u, 2);
  w.Open(2, u"Part").Int(10, u"Index", -3).Float(11, u"Range", 2.5f).Vec2(13, u"Move", 1.5f, -0.25f, 9);
  w.Str(14, u"AnimName", "run<\"&\">", 4).Close();
  // The skipped group holds a Part of its own, so a skip that stopped at the first close would
  // come out in the middle of the group.
  w.Open(3, u"Skipped").Open(2, u"Part").Int(10, u"Index", 99).Close().Close();
  w.Int(10, u"Index", 8).Close();
  return w;
}

// The number after enter, leave and skip is the kind that follows: 1 for data, 2 for an opening
// and 0 for the end. "leave Part 2" therefore says that the next chunk, Skipped, opens. The value
// 99 from inside Skipped must not appear.
const std::vector<std::string> kSampleTrace = {"enter Action 1",
                                               "Index=7 seq 1 r 1",
                                               "Flag=2147483649 seq 2 r 1",
                                               "enter Part 1",
                                               "Index=-3 seq 0 r 1",
                                               "Range=2.500000 seq 0 r 1",
                                               "Move=1.500000,-0.250000 seq 9 r 1",
                                               "AnimName=run<\"&\"> seq 4 r 1",
                                               "leave Part 2",
                                               "skip Skipped 1",
                                               "Index=8 seq 0 r 1",
                                               "leave Action 0",
                                               "end 0"};

// The binary form steps onto its terminating chunk as a data chunk (1); the
// text form's last tag is the end (0).
std::vector<std::string> SampleTrace(bool text) {
  std::vector<std::string> trace = kSampleTrace;
  // The last entry is "end 0", so the final leave is the one before it.
  if (!text) trace[trace.size() - 2] = "leave Action 1";
  return trace;
}

class ChunkFileTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }

  // Returns the full path, which Open needs. Writing the same name again replaces the file, as the
  // loops over several cases do.
  std::string Write(const std::string& name, const std::string& bytes) {
    m_folder.Write(name, bytes);
    return (m_folder.Path() / name).string();
  }

  ScratchFolder m_folder;
};

TEST_F(ChunkFileTest, SameDataWalksTheSameWayInEveryForm) {
  ChunkWriter w = SampleData();
  const struct {
    const char* name;
    bool text;
    std::string bytes;
  } kForms[] = {
      {"binary", false, w.Binary(kMagic, 2)},
      {"XML UTF-8", true, w.XmlUtf8(kRoot, 2, 0)},
      {"XML UTF-16", true, w.XmlUtf16(kRoot, 2, 0)},
  };
  for (const auto& form : kForms) {
    SCOPED_TRACE(form.name);
    CChunkFile file(form.text);
    ASSERT_EQ(file.Open(Write("f.dat", form.bytes).c_str(), kMagic, kRoot.c_str()), qvk::NCHUNK_OK);
    EXPECT_EQ(file.GetVersion(), 2u);
    EXPECT_EQ(Walk(file, form.text), SampleTrace(form.text));
    // Stepping on at the end stays at the end; it is not an error.
    EXPECT_EQ(file.Next(), 0);
  }
}

TEST_F(ChunkFileTest, AttachedBufferServesAFileThatFits) {
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: dwSize <= m_nBufSize");
  std::string bytes = SampleData().Binary(kMagic, 1);
  std::string path = Write("f.dat", bytes);
  // The length of a binary file is a multiple of 4, so the division loses nothing and the buffer
  // is exactly as large as the file.
  std::vector<uint32_t> buffer(bytes.size() / 4);

  CChunkFile small;
  // Attach accepts a buffer of any such size; that it is 4 bytes too small is found only when Open
  // knows the file's length.
  EXPECT_EQ(small.Attach(buffer.data(), static_cast<DWORD>(bytes.size() - 4)), 1);
  EXPECT_EQ(small.Open(path.c_str(), kMagic, nullptr), qvk::NCHUNK_ERR_BUFFER_SMALL);

  CChunkFile file;
  // The 3 extra bytes are rounded away, which leaves exactly the file's size: a file that just
  // fills the buffer is accepted.
  EXPECT_EQ(file.Attach(buffer.data(), static_cast<DWORD>(bytes.size() + 3)), 1);  // rounded down
  ASSERT_EQ(file.Open(path.c_str(), kMagic, nullptr), qvk::NCHUNK_OK);
  EXPECT_EQ(file.GetVersion(), 1u);
  // The file is placed in the caller's buffer byte for byte, so the buffer has to outlive the
  // walk.
  EXPECT_EQ(std::memcmp(buffer.data(), bytes.data(), bytes.size()), 0);
  EXPECT_EQ(Walk(file, false), SampleTrace(false));
  ASSERT_EQ(file.Open(path.c_str(), kMagic, nullptr), qvk::NCHUNK_OK);  // the buffer is reused
  EXPECT_EQ(Walk(file, false), SampleTrace(false));
}

TEST_F(ChunkFileTest, OpenReportsEachFailure) {
  // The counts cover both loops of this test, so a case added or removed below can change them.
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: 0", 7);
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: m_pFileHead != 0", 2);
  ChunkWriter w = SampleData();
  std::string good = w.Binary(kMagic, 1);
  std::string farFirst = good;
  farFirst[12] = static_cast<char>(good.size());  // the first chunk's head lies beyond the end
  // 15 bytes is one short of the 16-byte head. The text cases pass 0 as magic because only their
  // root name is checked; a missing root name counts as a mismatch, not as a wildcard.
  const struct {
    const char* name;
    bool text;
    std::string bytes;
    DWORD magic;
    const char16_t* root;
    int result;
  } kCases[] = {
      {"another magic", false, good, kMagic + 1, nullptr, qvk::NCHUNK_ERR_MAGIC},
      {"shorter than its head", false, good.substr(0, 15), kMagic, nullptr, qvk::NCHUNK_ERR_READ},
      {"first chunk outside", false, farFirst, kMagic, nullptr, qvk::NCHUNK_ERR_READ},
      {"empty file", false, "", kMagic, nullptr, qvk::NCHUNK_ERR_READ},
      {"another root", true, w.XmlUtf8(kRoot, 1, 0), 0, u"Other", qvk::NCHUNK_ERR_MAGIC},
      {"no root name", true, w.XmlUtf8(kRoot, 1, 0), 0, nullptr, qvk::NCHUNK_ERR_MAGIC},
      {"unterminated tag", true, "<BtlAct><Action", 0, kRoot.c_str(), qvk::NCHUNK_ERR_READ},
      {"unterminated quote", true, "<BtlAct><Index Value=\"1/></BtlAct>", 0, kRoot.c_str(),
       qvk::NCHUNK_ERR_READ},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CChunkFile file(c.text);
    EXPECT_EQ(file.Open(Write("f.dat", c.bytes).c_str(), c.magic, c.root), c.result);
    WORD id = 0;
    // After a failed Open the reader behaves like an empty file, so a walk started on it ends at
    // once.
    EXPECT_EQ(file.Peek(&id), 0);
  }
  for (bool text : {false, true}) {
    CChunkFile file(text);
    // An empty or null path has its own error, the same in both forms.
    EXPECT_EQ(file.Open("", kMagic, kRoot.c_str()), qvk::NCHUNK_ERR_NO_NAME);
    EXPECT_EQ(file.Open(nullptr, kMagic, kRoot.c_str()), qvk::NCHUNK_ERR_NO_NAME);
    // A missing file gives a different code in each form: an open error in binary, a read error in
    // text.
    EXPECT_EQ(file.Open((m_folder.Path() / "missing").string().c_str(), kMagic, kRoot.c_str()),
              text ? qvk::NCHUNK_ERR_READ : qvk::NCHUNK_ERR_OPEN);
    EXPECT_EQ(file.GetVersion(), 0u);
  }
}

TEST_F(ChunkFileTest, ChunkRunningPastTheEndStopsTheWalk) {
  ChunkWriter w;
  w.Int(10, u"Index", 1).Int(10, u"Index", 2);
  const struct {
    const char* name;
    uint8_t size;
  } kSizes[] = {{"size past the end", 200}, {"size 0 would never advance", 0}};
  for (const auto& c : kSizes) {
    SCOPED_TRACE(c.name);
    std::string bytes = w.Binary(kMagic, 1);
    // Byte 2 of a chunk is its size in units of 4 bytes, head included. 200 units are 800 bytes,
    // far beyond this small file; 0 units would leave the cursor where it is for ever.
    bytes[w.BinaryOffset(1) + 2] = static_cast<char>(c.size);
    CChunkFile file;
    ASSERT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, nullptr), qvk::NCHUNK_OK);
    // Value, sequence and next kind may all be null; the call then only checks the chunk and steps
    // over it. It succeeds because only the second chunk is damaged.
    EXPECT_EQ(file.ReadDataInt(10, u"Index", nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(file.Next(), qvk::NCHUNK_ERR_PAST_END);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(qvk::NCHUNK_ERR_PAST_END));
    WORD id = 0;
    // The error is reported once. After that the cursor stands at the end: Peek gives 0 with ID
    // 0xFFFF, and Next gives 0 instead of the error again.
    EXPECT_EQ(file.Peek(&id), 0);
    EXPECT_EQ(id, 0xFFFF);
    EXPECT_EQ(file.Next(), 0);
  }
}

// A binary file written by hand: the 16-byte head (first chunk at 16), then
// the given chunks.
std::string HandFile(const std::string& chunks) {
  // Offset 0 takes the magic, 4 the version and 12 the offset of the first chunk; the four bytes
  // at 8 stay zero.
  std::string bytes(16, '\0');
  zorvtest::PutLE32(bytes, 0, kMagic);
  zorvtest::PutLE32(bytes, 4, 1);
  zorvtest::PutLE32(bytes, 12, 16);
  return bytes + chunks;
}

// An int chunk: ID 10, three units, type 3, sequence 5, value 0x11223344.
const std::string kIntChunk("\x0A\x00\x03\x03\x05\x00\x00\x00\x44\x33\x22\x11", 12);
// The terminating chunk: ID 0, one unit, type 0.
const std::string kEndChunk("\x00\x00\x01\x00", 4);

TEST_F(ChunkFileTest, StepOntoTheTerminatingChunkGivesDataThenPeekGivesTheEnd) {
  CChunkFile file;
  ASSERT_EQ(file.Open(Write("f.dat", HandFile(kIntChunk + kEndChunk)).c_str(), kMagic, nullptr),
            qvk::NCHUNK_OK);
  int value = 0;
  WORD seq = 0;
  int next = -1;
  EXPECT_EQ(file.ReadDataInt(10, u"Index", &value, &seq, &next), qvk::NCHUNK_OK);
  EXPECT_EQ(value, 0x11223344);
  EXPECT_EQ(seq, 5);
  // The step reports the kind found in the chunk's own head, and type 0 reads as data. Only the
  // Peek that follows recognises ID 0 as the end, so a next kind of data does not promise another
  // value.
  EXPECT_EQ(next, qvk::NCHUNK_KIND_DATA);
  WORD id = 0;
  EXPECT_EQ(file.Peek(&id), qvk::NCHUNK_KIND_END);
  EXPECT_EQ(id, 0xFFFF);
  EXPECT_EQ(file.Next(), qvk::NCHUNK_KIND_END);
}

// The first chunk's head must lie inside the file: at size - 4 it opens, at
// size - 3 the file is refused.
TEST_F(ChunkFileTest, FirstChunkOpensUpToFourBytesBeforeTheEnd) {
  // The file is 16 + 4 = 20 bytes long. A first chunk at 16 leaves just the 4 bytes of a head; at
  // 17 only 3 remain.
  const struct {
    uint32_t first;
    int result;
  } kCases[] = {{16, qvk::NCHUNK_OK}, {17, qvk::NCHUNK_ERR_READ}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    std::string bytes = HandFile(kEndChunk);
    zorvtest::PutLE32(bytes, 12, c.first);
    CChunkFile file;
    EXPECT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, nullptr), c.result);
  }
}

// A file that ends inside the last chunk's value gives the past-end error;
// one that holds the value exactly reads it and ends the walk there.
TEST_F(ChunkFileTest, IntValueCutByOneByteIsPastTheEnd) {
  // The file is 16 + 12 = 28 bytes and the value fills its last four. Uncut, the read succeeds and
  // only the step after it fails, as no terminating chunk follows. With one byte gone the read
  // itself fails.
  const struct {
    size_t cut;
    int result;
    int next;
  } kCases[] = {{0, qvk::NCHUNK_OK, qvk::NCHUNK_ERR_PAST_END}, {1, qvk::NCHUNK_ERR_PAST_END, 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cut);
    std::string bytes = HandFile(kIntChunk);
    bytes.resize(bytes.size() - c.cut);
    CChunkFile file;
    // Open succeeds even for the cut file, because it needs only the first chunk's head to lie
    // inside.
    ASSERT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, nullptr), qvk::NCHUNK_OK);
    int value = 0;
    int next = 7;
    EXPECT_EQ(file.ReadDataInt(10, u"Index", &value, nullptr, &next), c.result);
    EXPECT_EQ(value, c.result == qvk::NCHUNK_OK ? 0x11223344 : 0);
    // A failed read does not touch next, so the 7 it started with is still there.
    EXPECT_EQ(next, c.next);
  }
}

TEST_F(ChunkFileTest, MalformedFileIsNotedInTheLog) {
  ChunkWriter w;
  w.Int(10, u"Index", 1);
  std::string bytes = w.Binary(kMagic, 1);
  // 100 units claim 400 bytes in a file that holds a single int chunk.
  bytes[w.BinaryOffset(0) + 2] = 100;
  CChunkFile file;
  ASSERT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, nullptr), qvk::NCHUNK_OK);
  qvk::CNLogFile log;
  ASSERT_TRUE(log.Open((m_folder.Path() / "client").string().c_str(), "log"));
  // The log is made global only around Next, so the text found below must come from that call.
  qvk::NSetGlobalLog(&log);
  int result = file.Next();
  // Taken back before the log is closed: the global pointer must not go on pointing at this local
  // object.
  qvk::NSetGlobalLog(nullptr);
  log.Close();
  EXPECT_EQ(result, qvk::NCHUNK_ERR_PAST_END);
  // The log adds a number to the name it was given: "client" becomes client_0.log.
  EXPECT_NE(m_folder.Read("client_0.log").find("runs past the end"), std::string::npos);
}

TEST_F(ChunkFileTest, ValueThatDoesNotFitItsChunkIsNotRead) {
  ChunkWriter w;
  w.Vec2(13, u"Move", 1, 2).Int(10, u"Index", 5);
  std::string bytes = w.Binary(kMagic, 1);
  // A vector needs 4 + 4 + 8 = 16 bytes. The size still lies inside the file, so this checks the
  // value against its own chunk and not against the end of the file.
  bytes[w.BinaryOffset(0) + 2] = 3;  // 12 bytes: head, sequence and only one float
  CChunkFile file;
  ASSERT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, nullptr), qvk::NCHUNK_OK);
  qvk::CNVec2 v(7, 7);
  EXPECT_EQ(file.ReadDataVec2(13, u"Move", &v, nullptr, nullptr), qvk::NCHUNK_ERR_PAST_END);
  // Nothing is stored, not even the one float that would fit.
  EXPECT_EQ(v.x, 7);
  WORD id = 0;
  EXPECT_EQ(file.Peek(&id), qvk::NCHUNK_KIND_DATA);
  // The cursor is still on the chunk that could not be read.
  EXPECT_EQ(id, 13);
}

TEST_F(ChunkFileTest, StringsAreCutToTheBufferAndBoundedByTheirChunk) {
  ChunkWriter w;
  w.Str(14, u"AnimName", "abcdefghij").Str(14, u"AnimName", "abc");
  std::string bytes = w.Binary(kMagic, 1);
  // The second string loses its NUL: its text then ends with its chunk.
  size_t nul = w.BinaryOffset(1) + 12 + 3;
  // The text starts 12 bytes into a string chunk, so after three letters the NUL is at 15, the
  // last byte of the chunk. The check makes sure that the patch hits it should the writer's layout
  // change.
  ASSERT_EQ(bytes[nul], '\0');
  bytes[nul] = 'd';
  CChunkFile file;
  ASSERT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, nullptr), qvk::NCHUNK_OK);

  // A missing buffer is an error even with a size given, and the cursor stays: the next call still
  // reads the first string.
  EXPECT_EQ(file.ReadDataString(14, u"AnimName", nullptr, 8, nullptr, nullptr), qvk::NCHUNK_ERR_NO_BUFFER);
  char buf[5];
  int next = -1;
  // 5 bytes hold four letters and the NUL. A cut string still counts as success, and the cursor
  // moves past the whole chunk, not just past the part that was copied.
  EXPECT_EQ(file.ReadDataString(14, u"AnimName", buf, sizeof buf, nullptr, &next), 1);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(next, qvk::NCHUNK_KIND_DATA);
  char whole[32];
  EXPECT_EQ(file.ReadDataString(14, u"AnimName", whole, sizeof whole, nullptr, nullptr), 1);
  // With 32 bytes of room, it is the chunk that ends the text here; without that bound the copy
  // would run on into the following chunk.
  EXPECT_STREQ(whole, "abcd");
}

TEST_F(ChunkFileTest, WrongIdentityOrTypeLeavesTheCursorInPlace) {
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: bSameChunk", 2);
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: bSameType", 2);
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: bSameTypeName", 2);
  ChunkWriter w;
  w.Int(10, u"Index", 1).Open(1, u"Action").Close();
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    CChunkFile file(text);
    std::string bytes = text ? w.XmlUtf8(kRoot, 1, 0) : w.Binary(kMagic, 1);
    ASSERT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, kRoot.c_str()), qvk::NCHUNK_OK);
    // A value that no chunk in the file holds, so any write by a refused read would show.
    int v = 5;
    EXPECT_EQ(file.ReadDataInt(11, u"Range", &v, nullptr, nullptr), qvk::NCHUNK_ERR_ID);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(qvk::NCHUNK_ERR_ID));
    float f = 0;
    EXPECT_EQ(
        file.ReadDataFloat(10, u"Index", &f, nullptr, nullptr),
        text ? qvk::NCHUNK_ERR_ID : qvk::NCHUNK_ERR_TYPE);  // text: its Type attribute names another type
    // Entering is for groups only; a data chunk is refused even when its ID and name are right.
    EXPECT_EQ(file.EnterChunk(10, u"Index"), text ? qvk::NCHUNK_ERR_ID : qvk::NCHUNK_ERR_TYPE);
    EXPECT_EQ(v, 5);
    // After three refusals the cursor is still on Index, so a caller may try another identity
    // without reopening the file.
    EXPECT_EQ(file.ReadDataInt(10, u"Index", &v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 1);
  }
}

TEST_F(ChunkFileTest, LeaveChunkSkipsNestedGroupsAndRejectsAStrayClose) {
  ChunkWriter w;
  // An inner group has the same identity as the outer one. Leaving the outer Action must count the
  // levels, or it would stop at the inner close and never reach the 42.
  w.Open(1, u"Action").Int(10, u"Index", 1).Open(2, u"Part").Open(1, u"Action").Close().Close();
  w.Float(11, u"Range", 1).Close().Int(10, u"Index", 42);
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    std::string path = Write("f.dat", text ? w.XmlUtf16(kRoot, 1, 0) : w.Binary(kMagic, 1));
    CChunkFile file(text);
    ASSERT_EQ(file.Open(path.c_str(), kMagic, kRoot.c_str()), qvk::NCHUNK_OK);
    EXPECT_EQ(file.EnterChunk(1, u"Action"), qvk::NCHUNK_KIND_DATA);
    // Called straight after entering: whatever the caller did not read is passed over, and the
    // cursor lands behind the group, on the last Index.
    EXPECT_EQ(file.LeaveChunk(1, u"Action"), qvk::NCHUNK_KIND_DATA);
    int v = 0;
    EXPECT_EQ(file.ReadDataInt(10, u"Index", &v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 42);

    // Opening again on the same object starts the walk from the first chunk.
    ASSERT_EQ(file.Open(path.c_str(), kMagic, kRoot.c_str()), qvk::NCHUNK_OK);
    EXPECT_EQ(file.EnterChunk(1, u"Action"), qvk::NCHUNK_KIND_DATA);
    // The close found belongs to Action, not to the identity asked for, which is an error and not
    // a silent leave.
    EXPECT_EQ(file.LeaveChunk(3, u"Skipped"), qvk::NCHUNK_ERR_LEAVE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(qvk::NCHUNK_ERR_LEAVE));
  }
}

TEST_F(ChunkFileTest, GroupThatNeverClosesEndsTheLeaveAtTheEnd) {
  ChunkWriter w;
  w.Open(1, u"Action").Int(10, u"Index", 1);
  std::string binary = w.Binary(kMagic, 1);
  binary.resize(binary.size() - 4);  // no terminating chunk either
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    CChunkFile file(text);
    std::string bytes = text ? w.XmlUtf8(kRoot, 1, 0) : binary;
    ASSERT_EQ(file.Open(Write("f.dat", bytes).c_str(), kMagic, kRoot.c_str()), qvk::NCHUNK_OK);
    EXPECT_EQ(file.EnterChunk(1, u"Action"), qvk::NCHUNK_KIND_DATA);
    // Running out of chunks while looking for the close gives the plain end, 0, and not the
    // past-end error, even in the binary file that was cut short.
    EXPECT_EQ(file.LeaveChunk(1, u"Action"), 0);
    EXPECT_EQ(file.Peek(nullptr), 0);
  }
}

TEST_F(ChunkFileTest, BinaryLeaveOutsideAnyGroupDoesNothing) {
  ChunkWriter w;
  w.Int(10, u"Index", 1);
  CChunkFile file;
  ASSERT_EQ(file.Open(Write("f.dat", w.Binary(kMagic, 1)).c_str(), kMagic, nullptr), qvk::NCHUNK_OK);
  // With no group around the cursor there is nothing to leave: the call returns 0 but does not
  // move to the end, so the data can still be read.
  EXPECT_EQ(file.LeaveChunk(1, u"Action"), 0);
  WORD id = 0;
  EXPECT_EQ(file.Peek(&id), qvk::NCHUNK_KIND_DATA);
  EXPECT_EQ(id, 10);
}

TEST_F(ChunkFileTest, TextValuesConvertAsWritten) {
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: !\"&...;ルールになっていない\"");
  // The elements stand in the order of the reads below, since each read moves on by one. They lack
  // attributes or hold unusual values on purpose.
  const std::string doc =
      "<R><Header Version=\"3\" Flag=\"5\" ChunkVersion=\"1\"/>"
      "<V Type=\"vec2\" Value=\" 1.5 , 2.5\" Seq=\"65537\"/>"
      "<V Type=\"vec2\" Value=\"4\"/>"
      "<D Type=\"dword\" Value=\"010\"/><D Type=\"dword\" Value=\"0x1F\"/>"
      "<S Type=\"str\" Value=\"a&amp;b\"/><S Type=\"str\" Value=\"a&x;b\"/><S Type=\"str\" Value=\"a&b\"/>"
      "<S Value=\"&lt;&quot;\x82\xA0&quot;&gt;\"/><I Type=\"int\"/><I Value=\"-12x\"/></R>";
  CChunkFile file(true);
  ASSERT_EQ(file.Open(Write("f.xml", doc).c_str(), 0, u"R"), qvk::NCHUNK_OK);
  EXPECT_EQ(file.GetVersion(), 3u);

  qvk::CNVec2 v;
  WORD seq = 0;
  // The ID is 0 throughout because the text form is matched by name alone.
  EXPECT_EQ(file.ReadDataVec2(0, u"V", &v, &seq, nullptr), 1);
  // Spaces around the numbers and the comma do no harm.
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, 2.5f);
  // 65537 is 0x10001, of which the low 16 bits are 1.
  EXPECT_EQ(seq, 1);  // cut to 16 bits
  v = qvk::CNVec2(9, 9);
  EXPECT_EQ(file.ReadDataVec2(0, u"V", &v, nullptr, nullptr), 1);
  EXPECT_EQ(v.x, 9);  // without a comma nothing is stored

  DWORD dw = 0;
  EXPECT_EQ(file.ReadDataDword(0, u"D", &dw, nullptr, nullptr), 1);
  // The prefix sets the base, as in C: a leading 0 means octal, so "010" is 8, and 0x means
  // hexadecimal, so "0x1F" is 31.
  EXPECT_EQ(dw, 8u);
  EXPECT_EQ(file.ReadDataDword(0, u"D", &dw, nullptr, nullptr), 1);
  EXPECT_EQ(dw, 31u);

  // An unknown entity disappears whole, a lone ampersand disappears alone, and bytes outside ASCII
  // come through unchanged. The read succeeds in each case.
  const char* kStrings[] = {"a&b", "ab", "ab", "<\"\x82\xA0\">"};
  for (const char* expected : kStrings) {
    char s[16] = {};
    EXPECT_EQ(file.ReadDataString(0, u"S", s, sizeof s, nullptr, nullptr), 1);
    EXPECT_STREQ(s, expected);
  }
  int i = 77;
  EXPECT_EQ(file.ReadDataInt(0, u"I", &i, nullptr, nullptr), 1);
  // The read reports success although nothing was stored, so a caller must set its default
  // beforehand.
  EXPECT_EQ(i, 77);  // no Value: untouched
  EXPECT_EQ(file.ReadDataInt(0, u"I", &i, nullptr, nullptr), 1);
  // Conversion stops at the first character that is not part of the number, and what came before
  // it counts.
  EXPECT_EQ(i, -12);
  EXPECT_EQ(file.Peek(nullptr), 0);
}

TEST_F(ChunkFileTest, TextWithoutHeaderOpensWithoutAVersion) {
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: m_pFileHead != 0");
  ChunkWriter w;
  w.Int(10, u"Index", 4);
  CChunkFile file(true);
  // The last argument leaves the Header tag out. The file still opens, and its chunks can be read.
  ASSERT_EQ(file.Open(Write("f.xml", w.XmlUtf8(kRoot, 1, 0, false)).c_str(), 0, kRoot.c_str()),
            qvk::NCHUNK_OK);
  EXPECT_EQ(file.GetVersion(), 0u);
  char16_t name[4];
  EXPECT_EQ(file.Peek(nullptr, name, 4), qvk::NCHUNK_KIND_DATA);
  // Four characters of room hold three letters and the terminator.
  EXPECT_EQ(std::u16string(name), u"Ind");  // cut to the buffer
}

TEST_F(ChunkFileTest, DecodeEntitiesReportsUnknownOnes) {
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: !\"&...;ルールになっていない\"", 2);
  // False is returned for a complete entity with an unknown name, and names are case-sensitive, so
  // "&AMP;" is unknown. An ampersand with no semicolon after it is merely dropped and the text
  // behind it kept: "&amp" gives "amp" and true.
  const struct {
    const char16_t* text;
    const char16_t* decoded;
    bool known;
  } kCases[] = {
      {u"a&amp;b", u"a&b", true}, {u"&lt;&gt;&quot;", u"<>\"", true},
      {u"a&x;b", u"ab", false},   {u"a&b", u"ab", true},
      {u"&amp", u"amp", true},    {u"&;", u"", false},
      {u"&AMP;", u"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(zorvtest::Utf8(c.text));
    // Starts with other text to show that the result replaces the output and is not appended to
    // it.
    std::u16string out = u"old";
    EXPECT_EQ(CChunkFile::DecodeEntities(c.text, out), c.known);
    EXPECT_EQ(out, c.decoded);
  }
}

TEST_F(ChunkFileTest, TextWalkThatClimbsWithoutEndThrows) {
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: !\"無限ループの可能性\"");
  testsupport::ExpectAssert("Sys_CChunkFile.cpp: pNextChunk != 0");
  qvk::CNXML_Tag root;
  root.m_pParent = &root;  // as a parsed root: its own parent
  try {
    // With no child or sibling to go to, the search climbs to the parent, which here is the same
    // tag again. A limit on the climb ends it with an exception.
    CChunkFile::NextTag(&root);
    FAIL() << "no exception";
  } catch (const CNInfinityLoopException& e) {
    EXPECT_NE(std::strstr(e.m_pszFile, "Sys_CChunkFile"), nullptr);
    // The exception carries the source file and line it was thrown from.
    EXPECT_GT(e.m_nLine, 0);
  }
  qvk::CNXML_Tag orphan;
  // Without a parent the climb ends at once, and null is returned instead of an exception.
  EXPECT_EQ(CChunkFile::NextTag(&orphan), nullptr);
}

}  // namespace
