// Writes the fuzz targets' seed corpora: a few sound inputs per target, made
// with the test-support writers and fake servers, so that the fuzzers start
// from the real formats and the replay tests walk every reader's main paths.
//   write_fuzz_corpus <corpus folder>
#include "../support/FuzzGraphics.h"
#include "ActorHoldingMessages.h"
#include "ActorMessages.h"
#include "AnmdWriter.h"
#include "BattleActFiles.h"
#include "BnkdWriter.h"
#include "BtlBgLayoutWriter.h"
#include "ChunkWriter.h"
#include "CsvbWriter.h"
#include "DataImageWriter.h"
#include "EffectFileWriter.h"
#include "EmoteListWriter.h"
#include "SampleEffectFiles.h"
#include "FaceDataWriter.h"
#include "FieldMapWriter.h"
#include "GuidePageWriter.h"
#include "GameDataFiles.h"
#include "GsReceiveMessages.h"
#include "IcndWriter.h"
#include "InvitationMessages.h"
#include "Chat/CChatTypeFilter.h"
#include "loopback/ChatEcho.h"
#include "loopback/SelfCheckChoice.h"
#include "LookMessages.h"
#include "NgWordListWriter.h"
#include "PartyMessages.h"
#include "PkdfWriter.h"
#include "PlayerRecordRun.h"
#include "SampleTown.h"
#include "SePackWriter.h"
#include "SkinFileWriter.h"
#include "Sms2Writer.h"
#include "TgaWriter.h"
#include "TimWriter.h"
#include "TitleDataFiles.h"
#include "WaveWriter.h"
#include "YsbAssembler.h"
#include "fake/FakeChatServer.h"
#include "fake/FakeStatusServer.h"
#include "loopback/LoopbackGameServer.h"
#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>
#include <Sys_CNLZComp.h>
#include <Sys_CNLzComp2.h>
#include <d3dx9image.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Set once by main before the first seed function runs; Write and Images build their paths under
// it.
fs::path g_root;

// Makes the target's folder when it is missing, then writes the bytes as they are. Binary mode
// keeps the line ends and zero bytes of the seeds, and a file of the same name is replaced, so a
// second run over one folder gives the same set. A folder that cannot be made throws out of here,
// and main does not catch it.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path folder = g_root / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The string is built from the vector's range, not from a C string, so zero bytes inside the seed
// do not end it.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
  Write(target, name, std::string(bytes.begin(), bytes.end()));
}

// Appends the low bytes of the value, lowest first, and drops what lies above the width: 0x0102 in
// 2 bytes gives 02 01. Eight is the widest that works, as a shift by 64 is undefined. A negative
// number comes out in two's complement of the width asked for.
void PutLE(Bytes& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Highest byte first, so 3 gives 00 00 00 03. The status server's answers need this order; the
// other seeds use PutLE.
void PutBE32(Bytes& out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Messages behind 2-byte little-endian lengths, as the targets cut them.
Bytes Prefixed(const std::vector<Bytes>& messages) {
  Bytes out;
  for (const Bytes& message : messages) {
    // The length has 16 bits, so a message must stay below 65,536 bytes; a longer one would leave
    // its low 16 bits here and the target would cut the run in the wrong place.
    PutLE(out, message.size(), 2);
    out.insert(out.end(), message.begin(), message.end());
  }
  return out;
}

// Writes each unit low byte first, U+3042 as 42 30, with no byte-order mark of its own. Units are
// not checked for pairing, so a lone surrogate reaches the seed as it stands.
std::string Utf16Le(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

void Archives() {
  // A member name with a folder in it, a member of no bytes and a short text, so that the lookups
  // meet an empty entry between two filled ones.
  const std::vector<zorvtest::PkdfMember> members = {
      {"se\\hit01.wav", std::string(40, 'w')}, {"none.dat", ""}, {"list.txt", "track list"}};
  const std::string sealed = zorvtest::BuildPkdf(members);
  Write("ArchiveMapFuzz", "three-members.pkd", sealed);
  Write("ArchiveMapFuzz", "plain.pkd", zorvtest::BuildPkdf(members, {"brim tav", false}));
  Write("ArchiveMapFuzz", "empty.pkd", zorvtest::BuildPkdf({}));
  // The same bytes as for the map target. PkdfFuzz opens them with its own fixed key text, which
  // must stay equal to the one these archives are built with, or the seeds would get no further
  // than the checks before the entries.
  Write("PkdfFuzz", "three-members.pkd", sealed);
  Write("PkdfFuzz", "plain.pkd", zorvtest::BuildPkdf(members, {"brim tav", false}));
}

void MessageTables() {
  Write("MessageTableFuzz", "two.sms",
        zorvtest::BuildSms2({{1, u"はい"}, {100, u"サーバーに接続できません。"}}));
  Write("MessageTableFuzz", "unterminated.sms", zorvtest::BuildSms2({{7, u"12345678", false}}));
  Write("MessageTableFuzz", "empty.sms", zorvtest::BuildSms2({}));
}

// One writer builds a single tree that is then written in three forms, so the binary and the two
// text seeds carry the same values and differ by form alone.
void Chunks() {
  zorvtest::ChunkWriter writer;
  // Close ends the group here, so Count and Rate lie inside it and the fields of the next line lie
  // beside it.
  writer.Open(1, u"Group").Int(2, u"Count", 3).Float(3, u"Rate", 0.5f).Close();
  writer.Dword(4, u"Flags", 0x80000001u).Vec2(5, u"Pos", 1.0f, -2.0f).Str(6, u"Name", "abc");
  Write("ChunkFileFuzz", "binary.chunk", writer.Binary(0x4B4E4843u, 1));
  Write("ChunkFileFuzz", "text-utf8.xml", writer.XmlUtf8(u"R", 1, 0));
  const std::string xml16 = writer.XmlUtf16(u"R", 1, 0);
  Write("ChunkFileFuzz", "text-utf16.xml", xml16);
  // The XML reader takes the text without its byte-order mark.
  Write("XmlFuzz", "document.xml", Utf16Le(u"<R a=\"1\"><G><D>text</D></G><E/></R>"));
  // Dropping two bytes takes the byte-order mark away and keeps the rest in step, since XmlFuzz
  // pairs the bytes into units from offset 0. An odd cut would swap the halves of each unit.
  Write("XmlFuzz", "chunks.xml", xml16.substr(2));
}

void Tables() {
  // First byte: the encoding and whole-file scan (CsvFileFuzz), the separator (CsvFuzz).
  Write("CsvFileFuzz", "ansi-comma.csv", std::string("\x00", 1) + "id,name\r\n1,\"a,b\"\r\n2,\x83\x5C\r\n");
  // Behind the choosing byte come the UTF-8 byte-order mark EF BB BF, tab-separated cells and one
  // character of three bytes.
  Write("CsvFileFuzz", "utf8-bom-tab.csv", "\x04\xEF\xBB\xBFid\tname\r\n1\t\xE3\x81\x82\r\n");
  // U+FEFF comes out of Utf16Le as FF FE, so the mark stands right behind the choosing byte.
  Write("CsvFileFuzz", "utf16-bom.csv", "\x02" + Utf16Le(u"\xFEFFid,name\r\n1,x\r\n"));
  // The cell in the file reads "a\"b": a quote behind a backslash within a quoted cell.
  Write("CsvFuzz", "comma.csv", "\x01id,name\r\n1,\"a\\\"b\"\r\n");
  Write("CsvFuzz", "tab.csv", "\x02id\tname\r\n1\tx\r\n");
  Write("IniFileFuzz", "gameoption.ini",
        "[GameProperty]\r\nWindowed=0\r\nFullScreenReso_W=1024\r\nShowSysCursor=1\r\nColor=0xFF000000\r\n"
        "\r\n[Other]\r\nName=\"quoted value\"\r\n");
  // Takes the odd paths one after another: a key before any section, a key with no value, a
  // section and key that come again in the other letter case, and a last line that ends inside its
  // opening bracket.
  Write("IniFileFuzz", "odd.ini", "no section=1\n[A]\nkey\n[a]\nKEY=2\n[");
}

void Text() {
  // The trail bytes of the first two characters are 5C, the code of a backslash, and the last byte
  // is a lead byte with nothing behind it. The literal is split before "abc" because a hex escape
  // takes every hex digit that follows, and \xA0abc would be read as one escape.
  Write("CodePageFuzz", "cp932.txt",
        std::string("\x00", 1) +
            "\x83\x5C\x95\x5C\x82\xA0"
            "abc\x81");
  // A character of three bytes, one of four, and then C3, which announces a second byte that never
  // comes.
  Write("CodePageFuzz", "utf8-strict.txt", "\x03\xE3\x81\x82\xF0\x9F\x98\x80\xC3");
  // The x keeps the high surrogate D800 and the low surrogate DC00 apart, so neither has its
  // partner and both must be handled as broken units.
  Write("CodePageFuzz", "utf16.txt", "\x02" + Utf16Le(u"あ\xD800x\xDC00\x20AC"));
}

// The bytes compressed by one of the engine's LZ coders.
template <class Coder>
Bytes Packed(const Bytes& plain) {
  // Twice the input plus 64 leaves room for input that grows when packed, and for very short
  // input: 39 bytes get a buffer of 142. Compress sets size to what it wrote, and the buffer is
  // then cut to that.
  Bytes packed(plain.size() * 2 + 64);
  uint32_t size = 0;
  Coder coder;
  coder.Compress(packed.data(), static_cast<uint32_t>(packed.size()), size, plain.data(),
                 static_cast<uint32_t>(plain.size()));
  packed.resize(size);
  return packed;
}

void Codecs() {
  const std::string text = "abcabcabcabc the quick brown fox abcabc";
  Bytes lz1 = {0x01, 0x00};  // room for 1,024 bytes
  const Bytes packed1 = Packed<qvk::CNLZComp>(Bytes(text.begin(), text.end()));
  lz1.insert(lz1.end(), packed1.begin(), packed1.end());
  Write("LzFuzz", "lz1.bin", lz1);
  // The same two bytes as in front of the first coder's output, so nothing in the head tells the
  // two files apart.
  Bytes lz2 = {0x01, 0x00};
  const Bytes packed2 = Packed<qvk::CNLzComp2>(Bytes(text.begin(), text.end()));
  lz2.insert(lz2.end(), packed2.begin(), packed2.end());
  Write("LzFuzz", "lz2.bin", lz2);
  // The length is given to the constructor because the second byte is zero and would end a plain C
  // string.
  Write("NetDecompressFuzz", "text.bin", std::string("\x02\x00", 2) + text);
  // ScrambleFuzz takes the first byte as flags and the next four as the time, which leaves the
  // text's 39 bytes. With a first byte of 0 the receive buffer is exactly as large as the block,
  // and the cut at the end of the round trip leaves an empty block.
  Write("ScrambleFuzz", "block.bin", std::string("\x00\x10\x20\x30\x40", 5) + text);
  // Start code, then a block head's worth of bytes.
  Write("NetDataBlockFuzz", "stream.bin",
        std::string("\x08\x10\x00\x12\x34\x56\x78", 7) + std::string(24, '\0') + "\x78\x56\x34\x12");
}

void Chat() {
  // The server's id goes into the TCP hello and into each datagram's head; the client's id goes
  // into the datagram heads alone.
  constexpr uint64_t kServer = 0x0000000500000001ull;
  constexpr uint64_t kClient = 0x0000000100000002ull;
  const fake::Bytes line =
      fake::FakeChatServer::ChatIn(1, 2, 3, 4, 77, 0, u"送り手", u"", u"こんにちは", u"");
  const fake::Bytes result = fake::FakeChatServer::Result(1, 11, 0);
  Write("ChatReceiveFuzz", "line-and-result.bin", Prefixed({line, result}));

  // TCP: the server's hello, then data frames.
  Bytes hello;
  PutLE(hello, kServer, 8);
  // The frames are joined with no length in front, unlike the other chat seeds, because this one
  // stands for a TCP stream, where the reader has to find the frame borders itself.
  Bytes tcp;
  for (const fake::Bytes& frame :
       {fake::FakeChatServer::Frame(3, hello), fake::FakeChatServer::Frame(1, line),
        fake::FakeChatServer::Frame(1, result)})
    tcp.insert(tcp.end(), frame.begin(), frame.end());
  Write("Net2FrameFuzz", "hello-and-data.bin", tcp);

  // UDP: messages (magic, type, sequence, payload) in compressed datagrams.
  auto datagram = [&](uint16_t type, uint32_t seq, const Bytes& payload) {
    Bytes message;
    // The inner message has a head of 4 + 2 + 4 = 10 bytes before its payload. Head and payload
    // are compressed together, so an empty payload still gives something to unpack.
    PutLE(message, 0x58B20DD3u, 4);
    PutLE(message, type, 2);
    PutLE(message, seq, 4);
    message.insert(message.end(), payload.begin(), payload.end());
    const Bytes packed = Packed<qvk::CNLzComp2>(message);
    Bytes out;
    // The outer head stays uncompressed and takes 4 + 8 + 8 + 2 + 2 = 24 bytes: magic, the two
    // ids, the size once unpacked and the size as packed, in that order. Both sizes have 16 bits,
    // so an inner message must stay below 65,536 bytes.
    PutLE(out, 0xE01B74F2u, 4);
    PutLE(out, kServer, 8);
    PutLE(out, kClient, 8);
    PutLE(out, message.size(), 2);
    PutLE(out, packed.size(), 2);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
  };
  // The data message with sequence 2 is sent twice, so the receiver also meets an exact repeat.
  // Each datagram gets its own length in front, which keeps the borders a UDP socket would give.
  Write("Net2DatagramFuzz", "hello-data-ack.bin",
        Prefixed({datagram(3, 1, {}), datagram(1, 2, line), datagram(1, 2, line), datagram(2, 1, {})}));
}

void Status() {
  Bytes answers;
  // Numbers in these answers go highest byte first. The second word, 2, is the count and must
  // equal the number of records the loop adds; a further name needs a higher count.
  PutBE32(answers, 3);
  PutBE32(answers, 2);
  for (const char* name : {"World A", "World B"}) {
    PutBE32(answers, 5);
    const auto record = fake::FakeStatusServer::Record(0x7F000001u, 120, name, 0x01, 500, 1000);
    answers.insert(answers.end(), record.begin(), record.end());
  }
  Write("StatusClientFuzz", "count-and-records.bin", answers);
  // The two words of the count answer and the word before the first record take 12 bytes, so the
  // stream ends 18 bytes after that point. The client sees its peer close early.
  Write("StatusClientFuzz", "cut.bin", Bytes(answers.begin(), answers.begin() + 30));
}

// A game message: the header (flag 0, the type, the size, number 1), then the
// body.
Bytes GameMessage(uint16_t type, const Bytes& body) {
  Bytes message;
  PutLE(message, 0, 1);
  PutLE(message, type, 2);
  // The size counts the header too: a body of 16 bytes gives 28. It has 16 bits, so header and
  // body together must stay below 65,536 bytes.
  PutLE(message, 12 + body.size(), 2);
  PutLE(message, 1, 4);
  // Three zero bytes fill the header up to 1 + 2 + 2 + 4 + 3 = 12 bytes, the offset at which
  // bodies start.
  PutLE(message, 0, 3);
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

// A server record {id, length} with its body padded to 4-byte units.
Bytes ChunkRecord(uint16_t id, Bytes body) {
  // Rounds the body up to whole 4-byte units with zeros: 6 bytes become 8, and 8 stay 8.
  body.resize((body.size() + 3) / 4 * 4, 0);
  Bytes record;
  PutLE(record, id, 2);
  // The length counts 4-byte units and includes the record's own head of one unit. A body of 8
  // bytes gives 1 + 2 = 3, and an empty body gives 1, so a length of 0 cannot come from here.
  PutLE(record, 1 + body.size() / 4, 2);
  record.insert(record.end(), body.begin(), body.end());
  return record;
}

// The fields of a record: little-endian values of the widths given.
Bytes Fields(std::initializer_list<std::pair<uint64_t, int>> fields) {
  // Values are set down one behind the other with no alignment between them, so a gap in the real
  // layout has to be listed as a field of its own. An 8-byte id and a 4-byte word give 12 bytes.
  Bytes out;
  for (const auto& [value, bytes] : fields) PutLE(out, value, bytes);
  return out;
}

void GameServerMessages() {
  // Two characters and the closing zero, 6 bytes. Records that end in this text depend on
  // ChunkRecord to fill them up to whole units.
  const Bytes text = Fields({{u'い', 2}, {u'ろ', 2}, {0, 2}});
  // Takes the fields by value, so the caller's bytes stay as they were and the text is added to a
  // copy.
  auto withText = [&](Bytes fields) {
    fields.insert(fields.end(), text.begin(), text.end());
    return fields;
  };
  // The records of a state message in one run. The empty record with id 0 comes last and closes
  // the run.
  Bytes run;
  for (const Bytes& record :
       {ChunkRecord(108, Fields({{50, 4}})), ChunkRecord(110, Fields({{3, 4}, {4, 4}})),
        ChunkRecord(116, Fields({{0x200, 8}, {static_cast<uint32_t>(-30), 4}, {0, 8}, {1, 4}, {2, 4}})),
        ChunkRecord(117, Fields({{0x202, 8}, {12, 4}, {0, 8}, {8, 4}, {0, 4}})),
        ChunkRecord(119, withText(Fields({{0x200, 8}, {1, 4}, {0, 4}}))),
        ChunkRecord(122, withText(Fields({{0x200, 8}, {0, 8}, {0, 8}, {5, 4}, {0, 4}}))),
        ChunkRecord(135, Fields({{0x100, 8}, {0x3F800000, 4}, {7, 4}, {0x0001, 2}, {0, 2}})),
        ChunkRecord(136, withText(Fields({{0, 2}}))),
        ChunkRecord(140, withText(Fields({{14, 4}, {32, 4}, {0, 4}}))),
        ChunkRecord(141, withText(Fields({{0x200, 8}, {0, 4}, {0x100, 8}}))),
        ChunkRecord(177, withText(Fields({{0, 8}, {0, 4}, {0, 4}}))), ChunkRecord(178, Fields({{42, 4}})),
        ChunkRecord(228, Fields({{0, 8}, {0x202, 8}, {1600, 4}, {9, 4}})),
        ChunkRecord(229, withText(Fields({{1, 4}, {0, 8}, {0x200, 8}}))), ChunkRecord(92, Fields({{1, 4}})),
        ChunkRecord(0, {})})
    run.insert(run.end(), record.begin(), record.end());
  // The fixed part names floor 7, battle 0xB1 and the own id 0x100, the ids that other seeds for
  // this target use too. It is 28 bytes long, so behind the 12-byte header the run starts at
  // offset 40.
  Bytes state = Fields({{0, 4}, {7, 4}, {0xB1, 8}, {0x100, 8}, {0, 4}});
  state.insert(state.end(), run.begin(), run.end());
  Write("GameReceiveFuzz", "state-own.bin", GameMessage(178, state));
  // The widths add up to 28 bytes, so this run of records starts at offset 40 of the message as
  // well.
  Bytes first = Fields({{0, 4}, {0, 2}, {1, 1}, {1, 1}, {11, 4}, {12, 4}, {0, 8}, {7, 4}});
  for (const Bytes& record : {ChunkRecord(168, Fields({{0x77, 8}, {2, 2}, {3, 2}, {1, 1}, {0xFF, 1}})),
                              ChunkRecord(169, Fields({{0, 4}, {0x20, 4}, {0x01020304, 4}})),
                              ChunkRecord(170, Fields({{9, 4}, {'o', 1}, {'p', 1}})), ChunkRecord(0, {})})
    first.insert(first.end(), record.begin(), record.end());
  Write("GameReceiveFuzz", "first-data.bin", GameMessage(58, first));
  // One record that fills the whole body, written by offset: the id in byte 0 and the length in
  // units, 344 / 4 = 86, in byte 2. Both fit one byte, so the high bytes stay zero.
  Bytes member(344, 0);
  member[0] = 89;
  member[2] = 344 / 4;
  // Bytes 4 and 5 read as a little-endian number give 0x202, an id that also occurs in the state
  // records above.
  member[4] = 0x02;
  member[5] = 0x02;
  member[248] = 6;
  member[252] = 0x55;
  Write("GameReceiveFuzz", "battle-member.bin", GameMessage(157, member));
  Bytes friendOp = Fields({{7, 4}, {0x100, 8}, {1, 4}, {5, 4}, {0, 4}, {0x200, 8}});
  friendOp.insert(friendOp.end(), text.begin(), text.end());
  // The fields take 32 bytes and the text 6; zeros fill the body up to its fixed 96.
  friendOp.resize(96, 0);
  Write("GameReceiveFuzz", "friend-add.bin", GameMessage(283, friendOp));
  Write("GameReceiveFuzz", "window-command.bin", GameMessage(338, Fields({{0x2001000F, 4}, {1, 4}})));
  Write("GameReceiveFuzz", "quest-result.bin", GameMessage(282, Fields({{0, 8}, {0, 8}, {2, 4}})));
  Write("GameReceiveFuzz", "restriction.bin",
        GameMessage(138, Fields({{0, 8}, {0, 4}, {0x200, 8}, {1, 4}, {0x1010000, 4}})));
  Write("GameReceiveFuzz", "pending-select.bin",
        GameMessage(339, Fields({{0x100, 8}, {7, 4}, {9, 4}, {4, 4}})));
  Write("GameReceiveFuzz", "skit-start.bin", GameMessage(423, Fields({{7, 4}, {0x200, 8}})));
  // The own character's battle questions and a page value: own id, floor, battle.
  Write("GameReceiveFuzz", "battle-leave.bin", GameMessage(161, Fields({{0x100, 8}, {7, 4}, {0xB1, 8}, {5, 4}})));
  Write("GameReceiveFuzz", "battle-commands.bin",
        GameMessage(163, Fields({{0x100, 8}, {7, 4}, {0xB1, 8}, {1, 4}, {2, 4}, {2, 4}, {9, 4}, {1, 4}, {2, 4},
                                 {1, 4}, {8, 4}, {3, 4}, {4, 4}, {2, 4}})));
  Write("GameReceiveFuzz", "battle-page.bin", GameMessage(175, Fields({{7, 4}, {0x100, 8}, {0xB1, 8}, {3, 4}})));
  Write("GameReceiveFuzz", "help-trigger.bin", GameMessage(312, Fields({{3, 4}, {0, 4}, {4, 4}, {5, 4}})));
  Write("GameReceiveFuzz", "friend-state.bin", GameMessage(286, Fields({{0, 8}, {0x100, 8}})));
  // Record runs after fixed fields whose length word at lengthAt covers the whole message.
  const auto withRun = [](uint16_t type, Bytes head, size_t lengthAt, const Bytes& run) {
    // The head comes by value, so one head can serve several messages.
    head.insert(head.end(), run.begin(), run.end());
    Bytes message = GameMessage(type, head);
    // lengthAt counts from the start of the message, its 12-byte header included: 12 is the first
    // word of the body, 24 the word 12 bytes into it. It must point into the fixed head, since the
    // word there is overwritten. This comes last because the full size is known only once the
    // message is put together.
    qvk::NPutLE32(message.data() + lengthAt, static_cast<uint32_t>(message.size()));
    return message;
  };
  zorvtest::PlayerRecordRun exchange;
  exchange.Rec(166).U64(0x100).U64(0x200).U32(500);
  exchange.Rec(167).U64(0x200).U64(0x100).U16(3).U8(1).U8(0).At(28).Text(u"薬草");
  exchange.Rec(207).U64(0x100).U64(0x200).U16(1).U8(0).U8(1).At(28).Text(u"剣");
  // The leading zero word is a place for the length, which withRun writes at offset 12. Both the
  // trade and the growth message take this head and the same run.
  const Bytes stateHead = Fields({{0, 4}, {0x100, 8}, {7, 4}, {0, 4}, {6, 4}, {0, 8}});
  Write("GameReceiveFuzz", "trade-done.bin", withRun(255, stateHead, 12, exchange.Bytes()));
  Write("GameReceiveFuzz", "growth-done.bin", withRun(415, stateHead, 12, exchange.Bytes()));
  // One run of technique records for two message types, which differ in their heads and in where
  // the length word lies. The 9 in the first message's head is the number its records carry.
  zorvtest::PlayerRecordRun techs;
  techs.Rec(92);
  techs.Rec(93).At(4).U32(9).At(24).U32(600).U32(300).At(40);
  techs.Rec(94).At(4).U32(9).At(8).U32(1).At(16).Text(u"note");
  techs.Rec(95).At(4).U32(1).U32(2).U32(3);
  techs.Rec(96);
  Write("GameReceiveFuzz", "tech-update.bin", withRun(324, Fields({{0, 4}, {0, 4}, {9, 4}, {1, 4}}), 12, techs.Bytes()));
  Write("GameReceiveFuzz", "relearn-list.bin", withRun(329, Fields({{0, 8}, {0, 4}, {0, 4}}), 24, techs.Bytes()));
  zorvtest::PlayerRecordRun deck;
  deck.Rec(73).At(8).U32(6);
  deck.Rec(74).At(4).U32(1).U32(1).U32(9);
  deck.Rec(75);
  Write("GameReceiveFuzz", "skill-deck.bin", withRun(330, Bytes(16, 0), 12, deck.Bytes()));
  Write("GameReceiveFuzz", "actor-name.bin", GameMessage(357, withText(Fields({{0, 8}, {0x200, 8}}))));
  Write("GameReceiveFuzz", "emotes.bin",
        GameMessage(418, Fields({{0, 4}, {0x200, 8}, {7, 4}, {2, 4}, {10201042, 4}, {10201043, 4}})));
  // The 2 in the 16-bit field is the count of entries and must match the loop below.
  Bytes coords = Fields({{0, 4}, {0x100, 8}, {7, 4}, {0, 4}, {2, 2}, {0, 2}});
  for (uint32_t i = 0; i < 2; ++i) {
    Bytes entry = Fields({{'g', 1}, {'a', 1}, {'t', 1}, {'e', 1}});
    // Each entry has a fixed size: the name is filled up to 32 bytes, three words bring it to 44
    // and zeros to 80. Two entries behind a head of 24 bytes give a body of 184.
    entry.resize(32, 0);
    const Bytes cell = Fields({{10 + i, 4}, {20, 4}, {7, 4}});
    entry.insert(entry.end(), cell.begin(), cell.end());
    entry.resize(80, 0);
    coords.insert(coords.end(), entry.begin(), entry.end());
  }
  Write("GameReceiveFuzz", "coord-list.bin", GameMessage(278, coords));
  // Texts in fields of a fixed width from an offset of the body (the header's 12 bytes before it).
  const auto putText = [](Bytes& body, size_t at, std::u16string_view value) {
    // Writes into bytes that are already there and adds no closing zero. The body must be sized
    // beforehand and be zero behind the text, which then ends it: two characters at offset 0 fill
    // bytes 0 to 3, and bytes 4 and 5 stay zero.
    for (char16_t c : value) body[at] = static_cast<uint8_t>(c), body[at + 1] = static_cast<uint8_t>(c >> 8), at += 2;
  };
  Bytes box(580, 0);
  putText(box, 0, u"点検");
  putText(box, 510, u"はい");
  putText(box, 542, u"いいえ");
  box[576] = 77;
  Write("GameReceiveFuzz", "server-box.bin", GameMessage(333, box));
  // The fixed fields take 20 bytes, the offset of the first text. The resize has to come before
  // putText, which does not grow the body.
  Bytes personal = Fields({{0, 4}, {0x100, 8}, {0x200000001ull, 8}});
  personal.resize(124, 0);
  putText(personal, 20, u"旅人");
  putText(personal, 84, u"ミナ");
  putText(personal, 112, u"ab");
  personal[120] = 1;
  Write("GameReceiveFuzz", "personal-title.bin", GameMessage(426, personal));
  // Fourteen words, 56 bytes, then two texts with their closing zeros, 14 bytes. ChunkRecord fills
  // the 70 bytes up to 72, so the record's length is 19 units.
  Bytes titleList = Fields({{30, 4}, {2, 4}, {7, 4}, {0, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {30, 4}, {1, 4},
                            {2, 4}, {40, 4}, {3, 4}, {4, 4}, {'a', 2}, {'b', 2}, {0, 2}, {'x', 2}, {'y', 2},
                            {'z', 2}, {0, 2}});
  Bytes listBody = Fields({{0, 4}, {7, 4}, {0x200, 8}, {0, 4}});
  const Bytes titleRecord = ChunkRecord(226, titleList);
  listBody.insert(listBody.end(), titleRecord.begin(), titleRecord.end());
  Write("GameReceiveFuzz", "title-list.bin", GameMessage(430, listBody));
  Write("GameReceiveFuzz", "title-name.bin", GameMessage(431, withText(Fields({{0x200, 8}, {7, 4}, {9, 4}, {12, 2}}))));
  // The file is named after the message type, so of two layouts with the same type the later one
  // would replace the earlier one's file.
  for (const zorvtest::t_GsLayout& layout : zorvtest::GsLayouts())
    Write("GameReceiveFuzz", "type-" + std::to_string(layout.type) + ".bin", zorvtest::GsMessage(layout));

  // One server object makes the next answers, and what is set on it stays set. Order therefore
  // matters: the plain answer first, then the one with the player's lists, then the refusal, which
  // is made with the lists still in place.
  loopback::LoopbackGameServer game;
  Write("FloorConnectFuzz", "town.bin", game.FloorConnectAnswer(1, 0x1000000001ull));
  zorvtest::PlayerRecordRun ownLists;
  zorvtest::AppendSampleItems(ownLists);
  zorvtest::AppendSampleLists(ownLists);
  zorvtest::AppendSampleFriends(ownLists);
  game.m_OwnLists = ownLists.Records();
  Write("FloorConnectFuzz", "town-lists.bin", game.FloorConnectAnswer(1, 0x1000000001ull));
  game.m_shFloorResult = -3;
  Write("FloorConnectFuzz", "refused.bin", game.FloorConnectAnswer(1, 0x1000000001ull));
  game.m_Battle.SetPlayer(0, 0x1000000001ull, u"アリス", 7, {120, 120}, {0, 0});
  Write("GameReceiveFuzz", "battle-start.bin", game.m_Battle.StartMessage(24, 16));

  // The master server's standard character set is used here and for the first character list
  // below, so both must be written before the set is changed.
  loopback::LoopbackMasterServer master;
  Write("MasterReceiveFuzz", "chara-list.bin", master.CharaListAnswer(1));
  Write("MasterReceiveFuzz", "select.bin", master.SelectAnswer(1));
  Write("MasterReceiveFuzz", "make-params.bin", loopback::LoopbackMasterServer::MakeParamAnswer(1));
  Write("MasterReceiveFuzz", "login.bin", loopback::GameAnswer(52, 96, 1));
  Write("MasterReceiveFuzz", "create-refused.bin", loopback::GameAnswer(56, 12, 1, -86));
  // A short message without the 12-byte header: its fields take 1 + 2 + 2 + 4 = 9 bytes, the value
  // in the size field.
  Write("MasterReceiveFuzz", "engine-keepalive.bin", Fields({{0, 1}, {2, 2}, {9, 2}, {1, 4}}));

  Write("CharaListFuzz", "three.bin", master.CharaListAnswer(1));
  // From here on each seed changes the same server further: first one character, then none with
  // three free slots, then a refusal, which still has no characters. Moving a step up would change
  // the seeds after it.
  master.m_Characters.resize(1);
  Write("CharaListFuzz", "one.bin", master.CharaListAnswer(2));
  master.m_Characters.clear();
  master.m_nFreeSlots = 3;
  Write("CharaListFuzz", "empty.bin", master.CharaListAnswer(3));
  master.m_shListResult = -1;
  Write("CharaListFuzz", "refused.bin", master.CharaListAnswer(4));
}

void GameData() {
  // The first row holds the column names. The last row has an empty cell, so a text of no length
  // is read as well.
  const std::vector<std::vector<std::u16string>> rows = {{u"id", u"名前"}, {u"1", u"剣"}, {u"2", u""}};
  Write("CsvbFuzz", "wide-enciphered.bcv", zorvtest::BuildCsvb(rows));
  Write("CsvbFuzz", "narrow-plain.bcv", zorvtest::BuildCsvb(rows, {1, 0}));
  Write("IdTableFuzz", "ids.idtb", zorvtest::BuildIdtb({{1, "HUMAN"}, {5, "ELF"}}, 8));
  Write("IdTableFuzz", "sets.crsd", zorvtest::BuildCrsd({{1, "SET_A", "chr\\a", "a.atd", "a.cpd", 0}}));
  Write("IdTableFuzz", "pairs.nntb", zorvtest::BuildNntb({{"HUMAN", "SET_A"}}));
  Write(
      "DataImageFuzz", "motions.atdt",
      zorvtest::BuildAtdt({{"WALK", "", 1, {{"S", "walk.pkd", "s.anm", 0}, {"N", "walk.pkd", "n.anm", 1}}}}));
  Write("DataImageFuzz", "parts.cpdt",
        zorvtest::BuildCpdt({{"HEAD", "H01", "pal.pkd", "anm.pkd", "a.pal", "x", "y"}}));
  Write("DataImageFuzz", "anim.anmd", zorvtest::BuildAnmd({1, 2}, {1}));
  Write("DataImageFuzz", "bank.bnkd", zorvtest::BuildBnkdHead(1));
  Write("DataImageFuzz", "map.mapd", zorvtest::BuildMapd({1, 7}, {2}));
  Write("DataImageFuzz", "map.mapi", zorvtest::BuildMapi({1, 2}, 2));
  Write("DataImageFuzz", "effect.eff", zorvtest::BuildEffectFile({1, 2, 3, 4}));
  Write("DataImageFuzz", "ids.idtb", zorvtest::BuildIdtb({{1, "HUMAN"}}, 4));
  // F_WAIT and D are names that ResSetFuzz registers, so its lookup of the motion finds this
  // entry. The second direction, UL, is not registered there and takes the path of an unknown
  // name.
  Write("ResSetFuzz", "motions.atdt",
        zorvtest::BuildAtdt({{"F_WAIT", "", 1, {{"D", "a.pkd", "w_d", 0}, {"UL", "", "w_ul", 1}}}}));
  // BODY and BODY_01 are registered by ResSetFuzz too. Both rows name the same part, so the table
  // also has to deal with a repeated id.
  Write("ResSetFuzz", "parts.cpdt",
        zorvtest::BuildCpdt({{"BODY", "BODY_01", "", "", "body.cl2", "b0", "b1"},
                             {"BODY", "BODY_01", "p.pkd", "", "h.cl2", "h0", ""}}));
  Write(
      "BtlBgLayoutFuzz", "v16.inf",
      zorvtest::BuildBtlBgLayout(16, 0,
                                 {zorvtest::BtlBgGround(0, 64, 32, -400.0f, 400.0f, 100.0f, 500.0f),
                                  zorvtest::BtlBgStrip(1, 0, 800, 120), zorvtest::BtlBgStrip(4, 0, 64, 64)}));
  zorvtest::BtlBgRecord animated = zorvtest::BtlBgGround(0, 64, 32, 0.0f, 1000.0f, 50.0f, 300.0f);
  animated.words[11] = 100;
  animated.words[12] = 4;
  Write("BtlBgLayoutFuzz", "v32.inf",
        zorvtest::BuildBtlBgLayout(32, 96, {animated, zorvtest::BtlBgStrip(2, 0, 8, 8)}));
  Write("BtlActFuzz", "actions.badt", zorvtest::DefaultBtlActData());
  Write("BtlActFuzz", "sample.badt", zorvtest::SampleBtlActData());
  zorvtest::ChunkWriter v1;
  // Action is left open at the end of this line, so the two Part groups that follow lie inside it.
  // The pair of Close calls at the end shuts the second Part and then Action.
  v1.Open(0, u"Action").Int(1, u"ID", 3).Dword(2, u"Flag", 1);
  v1.Open(0, u"Part").Int(1, u"Index", 0).Int(2, u"Type", 1).Int(3, u"Flag", 0x10101).Int(4, u"Start", -1);
  v1.Vec2(10, u"Move", 1.0f, -2.0f).Close();
  v1.Open(0, u"Part").Int(1, u"Index", 1).Int(2, u"Type", 4).Int(4, u"Start", 0).Int(6, u"End", 0);
  v1.Str(21, u"SoundName", "SE_KICK1").Close().Close();
  Write("BtlActFuzz", "version1.badt", v1.Binary(0x42414454, 1));
}

void WordLists() {
  // Among the words is an empty one, which would match anywhere if a filter took it as it stands,
  // and one in full-width letters.
  Write("WordListFuzz", "words.dat", zorvtest::BuildNgWordList({u"悪口", u"abc", u"", u"ＡＢ"}));
  // An entry announcing more units than the data holds.
  Write("WordListFuzz", "cut-entry.dat",
        zorvtest::BuildNgWordListData(std::string("\x02\0a\0b\0\x09\0c\0", 10)));
}

// The sound-effect readers: a leading 0 for a WAVE image, 1 for a pack.
void SoundFiles() {
  // Eight samples of 16 bits, 16 bytes, shared by the WAVE seeds and by the first member of the
  // packs.
  const std::string tone = zorvtest::Pcm16Bytes({0, 1000, 2000, 1000, 0, -1000, -2000, -1000});
  Write("SoundFileFuzz", "mono.wav", std::string(1, '\0') + zorvtest::BuildWave({1, 22050, 16}, tone));
  // Samples of 8 bits are unsigned in a WAVE file, so 0x80 is the middle value and this sound is
  // silence.
  Write("SoundFileFuzz", "stereo8.wav",
        std::string(1, '\0') + zorvtest::BuildWave({2, 11025, 8}, std::string(16, '\x80')));
  // A chunk the reader has no use for stands before the format, and a second data chunk of 2 bytes
  // follows the first, so skipping and repeated chunks are both met.
  Write("SoundFileFuzz", "chunks.wav",
        std::string(1, '\0') +
            zorvtest::WaveImage({zorvtest::WaveChunk("LIST", "info"),
                                 zorvtest::WaveChunk("fmt ", zorvtest::WaveFormatBytes({1, 44100, 16})),
                                 zorvtest::WaveChunk("data", tone), zorvtest::WaveChunk("data", "ab")}));
  // The names are the ones SoundFileFuzz looks up, so its searches find both members. The second
  // holds no WAVE image; the pack's head is read without regard to that.
  const std::vector<zorvtest::SePackMember> members{{"a.wav", zorvtest::BuildWave({1, 22050, 16}, tone)},
                                                    {"b.wav", "not a wave"}};
  Write("SoundFileFuzz", "pack.pkd", std::string(1, '\1') + zorvtest::BuildSePack(members));
  Write("SoundFileFuzz", "plain.pkd", std::string(1, '\1') + zorvtest::BuildSePack(members, {"", false}));
}

}  // namespace

void ColourTables() {
  Write("ColourTableFuzz", "clut.tim", zorvtest::WriteTimClutFile(16, 1, std::vector<uint16_t>(16, 0x7C1F)));
  zorvtest::Clt2File clt;
  // 256 colours of 4 bytes, 1,024 bytes in all.
  clt.colours.assign(256 * 4, '\x40');
  Write("ColourTableFuzz", "swapped.cl2", zorvtest::WriteClt2(clt));
  // The same object is used again for the second file, so a field that is not set here keeps its
  // value from the first. The new table has 16 colours of 2 bytes, 32 bytes.
  clt.alignment = 1;
  clt.colourType = 0x41;
  clt.imageType = 4;
  clt.colourCount = 16;
  clt.imageSize = 8;
  clt.colours.assign(16 * 2, '\x1F');
  Write("ColourTableFuzz", "short.cl2", zorvtest::WriteClt2(clt));
}

// TGA files of each depth, raw and run-length, and TIM images of each mode.
void EngineImages() {
  const uint8_t depths[] = {8, 16, 24, 32};
  for (uint8_t depth : depths) {
    // Indexed pictures of 8 bits get types 1 and 9, the other depths 2 and 10; the higher one of
    // each pair is the run-length form.
    for (uint8_t type : {uint8_t(depth == 8 ? 1 : 2), uint8_t(depth == 8 ? 9 : 10)}) {
      zorvtest::TgaImage tga;
      tga.imageType = type;
      tga.depth = depth;
      tga.width = 5;
      tga.height = 3;
      tga.descriptor = 0x20;
      tga.version2 = type > 8;
      // 5 x 3 pixels. The repeats give the run-length writer something to join, and the five
      // sevens cover places 9 to 13, so that run crosses the end of the second row at place 10.
      tga.pixels = {1, 1, 1, 2, 3, 4, 4, 5, 6, 7, 7, 7, 7, 7, 8};
      if (depth == 8) {
        tga.mapBits = 24;
        // Nine colours, because the highest pixel value is 8 and each value must find its entry.
        tga.map = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0, 1, 2, 3, 4};
      }
      // The depth and the type make the name, as in d8t9.tga, so the eight files do not replace
      // one another.
      Write("TextureTGAFuzz", "d" + std::to_string(depth) + "t" + std::to_string(type) + ".tga",
            zorvtest::WriteTga(tga));
    }
  }
  for (int mode = 0; mode < 4; ++mode) {
    zorvtest::TimImage tim;
    tim.mode = mode;
    tim.clut = {0x001F, 0x03E0, 0x7C00, 0x7FFF};
    tim.width16 = 2;
    tim.height = 2;
    // Two rows of two 16-bit units need 8 bytes. Mode 3 gets 18 bytes instead.
    tim.pixels = mode == 3 ? std::string(18, '\x21') : std::string(8, '\x21');
    Write("TextureTIMFuzz", "mode" + std::to_string(mode) + ".tim", zorvtest::WriteTim(tim));
  }
}

// A small picture saved in every kind the D3DX readers know.
void Images() {
  IDirect3DSurface9* surface = nullptr;
  // When the surface cannot be made, the function leaves without writing picture seeds, and the
  // other seeds are still made.
  if (fuzzsupport::FuzzDevice()->CreateOffscreenPlainSurface(3, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                             &surface, nullptr) != D3D_OK)
    return;
  D3DLOCKED_RECT locked;
  surface->LockRect(&locked, nullptr, 0);
  for (int y = 0; y < 2; ++y) {
    // Rows are found by the locked pitch, which may be larger than the 3 x 4 = 12 bytes of one
    // row.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    // The steps are small enough that the channels do not run into one another: x = 2, y = 1 gives
    // 0x80C09030. Each pixel gets a colour of its own and the same half alpha.
    for (int x = 0; x < 3; ++x)
      row[x] = 0x80000000u | (uint32_t(x) * 0x600000u) | (uint32_t(y) * 0x9000u) | 0x30u;
  }
  surface->UnlockRect();
  const char* names[] = {"image.bmp", "image.jpg", "image.tga", "image.png", "image.dds", "image.ppm"};
  // The counter is both the index into names and the D3DX format number, so the names must stay in
  // the order of that enumeration: BMP 0, JPG 1, TGA 2, PNG 3, DDS 4, PPM 5.
  for (int kind = 0; kind < 6; ++kind) {
    const fs::path path = g_root / "D3dxImageFuzz" / names[kind];
    // D3DX writes these files itself, past Write, so the folder has to be made here.
    fs::create_directories(path.parent_path());
    D3DXSaveSurfaceToFileA(path.c_str(), static_cast<D3DXIMAGE_FILEFORMAT>(kind), surface, nullptr, nullptr);
  }
  surface->Release();
}

void Skins() {
  // The part names are the two in SkinFileFuzz's name table; a part with another name would not be
  // matched to a number there.
  zorvtest::SkinPartRow normal{"button_normal", "ui\\image\\ui_test.tga", {0, 0, 16, 16}, {1, 1, -2, -2}};
  zorvtest::SkinPartRow push{"button_push", "ui\\image\\ui_test.tga", {16, 0, 16, 16}};
  Write("SkinFileFuzz", "two-parts.bcv", zorvtest::BuildSkinFile({normal, push}));
  Write("SkinFileFuzz", "plain-version3.bcv", zorvtest::BuildSkinFile({normal}, "3", {2, 0}));
}

void AnimData() {
  using namespace zorvtest;
  // One cell with a part of each of the four kinds the writer offers: image, hit area, nested and
  // animation.
  const AnmdCell cell{-1,
                      2,
                      {AnmdImagePart(0, 0, 0, 0, 16, 16, 1, 1, 0.5f), AnmdHitPart(1, -4, -4, 8, 8),
                       AnmdNestPart(3, 4, 1, 1, 7, 0, 2), AnmdAnimPart(0, 0, 1, true)}};
  const AnmdTrack keys{30, {{0, 0}, {10, 1, 2, 3}, {20, 0}}, 7, 1, true};
  const AnmdTrack hits{12, {{0, 1, 0, 0, 5, 2}, {6, 0, 0, 0, -3, 8}}, 9, 0, false, 1};
  // Beside the filled cell stands an empty one, and beside the group with two tracks a group with
  // none, so both lists are also read with a count of zero.
  Write("AnimDataFuzz", "cells-and-tracks.amd", BuildAnmdImage({cell, {}}, {{30, {keys, hits}}, {0, {}}}));
  Write("AnimDataFuzz", "empty.amd", BuildAnmdImage({}, {}));
}

void ImageBanks() {
  using namespace zorvtest;
  BnkdImage packed = BnkdSolid("packed", 2, 2, 0xFF00FF00);
  // Set before the image is copied into the list below; a change after that would not reach the
  // file.
  packed.compression = 3;
  const std::vector<BnkdImage> images = {BnkdSolid("Red", 2, 2, 0xFFFF0000),
                                         BnkdIndexed("", 2, 2, 1, {0, 0x80FFFFFF}), packed};
  Write("ImageBankFuzz", "three-images.bnd", BuildBnkd(images));
  Write("ImageBankFuzz", "version-1.bnd", BuildBnkd(images, 1));
}

// Part and palette tables, one also damaged; each file serves as both.
void FaceTables() {
  zorvtest::FacePartRow gem;
  gem.parts = u"VESKA";
  gem.veskapos = u"SIDE";
  gem.bnd = u"f.bnd";
  gem.amd = u"f.amd";
  gem.loop = u"KEEP";
  zorvtest::FacePartRow still;
  still.parts = u"MOUTH";
  still.imgsrc = u"m.tga";
  const std::string parts = zorvtest::BuildFaceDataTable({gem, still});
  Write("FaceTableFuzz", "parts.bcv", parts);
  // Cut 5 bytes before its end, so the beginning is still sound and the fault shows late in the
  // reading.
  Write("FaceTableFuzz", "parts-cut.bcv", parts.substr(0, parts.size() - 5));
  Write("FaceTableFuzz", "palettes.bcv", zorvtest::BuildFaceClutTable({{u"*", u"c.tim"}}));
}

void GuidePages() {
  // Two pages in one file. Together their rows use texts with tags, a choice, a button command, a
  // timer, a picture and an animation, so the layout in VimmickPageFuzz has both text and choice
  // elements to work on.
  const std::string page = zorvtest::BuildGuidePage(
      {{u"VERSION", u"1"},
       {u"PAGE", u"", u"1", u"2"},
       {u"LAYOUT", u"FREE", u"PAGE", u"TEXT", u"BLANK8", u"MENU", u"BTN_OK"},
       {u"TEXT", u"0", u"<COLOR=FFFF0000>にゃ<BR><UNDERLINE=ON>ok<IMAGE_UVWH=0,0,16,16,ui/a.tga>"},
       {u"SELECT", u"はい", u"255", u"0", u"0", u"0"},
       {u"COMMAND", u"CMD_SELECT_1", u"EXEC_PAGECHANGE", u"1", u"1"},
       {u"TIMEREVENT", u"TIMERID_PAGECHANGE", u"0", u"10", u"3", u"EXEC_ANIME_FADEIN", u"VIMMICK_TYPE_WAI"},
       {u"PAGE", u"", u"2", u"2"},
       {u"IMAGEUVWH", u"0", u"ui/b.tga", u"0", u"0", u"32", u"32"},
       {u"ANIME", u"1", u"a.amd", u"a.bnd", u"0", u"0", u"32", u"32"},
       {u"WINDOW_W", u"200"}});
  Write("VimmickPageFuzz", "page.bcv", page);
  Write("VimmickPageFuzz", "page-cut.bcv", page.substr(0, page.size() - 7));
  // No columns and 2^31 - 1 rows: a table of no cells.
  Bytes empty = {'C', 'S', 'V', 'B', 2, 0, 0, 0, 0, 0, 0, 0};
  // The 12 bytes above are followed by the column count at offset 12 and the row count at 16. Rows
  // times columns is 0, so a check of the product alone lets the huge row count through; a loop
  // over the rows would still run 2^31 - 1 times.
  PutLE(empty, 0, 4);
  PutLE(empty, 0x7FFFFFFF, 4);
  empty.resize(32, 0);
  Write("VimmickPageFuzz", "no-columns.bcv", empty);
  // The page walk: the page above as file 1, a second file with a jump back
  // and a timer, then a request, frames, a choice, controls, an answer, the
  // window menu and a click on the figure.
  const std::string second =
      zorvtest::BuildGuidePage({{u"PAGE", u"", u"1", u"1"},
                                {u"TEXT", u"0", u"two"},
                                {u"COMMAND", u"CMD_BUTTON_1", u"EXEC_PAGECHANGE", u"1", u"0"},
                                {u"TIMEREVENT", u"TIMERID_PAGECHANGE", u"0", u"4", u"1", u"EXEC_EXIT"}});
  // The two page files are the first two messages and the 14 steps come after them, 16 messages in
  // all. Prefixed gives each its own length, so steps of 2, 3 and 4 bytes can stand in one run.
  std::vector<Bytes> walk = {Bytes(page.begin(), page.end()), Bytes(second.begin(), second.end())};
  const Bytes steps[] = {{0, 7, 0, 1}, {6, 3},  {1, 0}, {6, 15}, {2, 25, 0},  {0, 8, 1, 1}, {6, 2},
                         {2, 24, 3},   {6, 15}, {3, 2}, {4, 1},  {5, 20, 20}, {1, 1},       {6, 15}};
  walk.insert(walk.end(), std::begin(steps), std::end(steps));
  Write("GuidePageWalkFuzz", "walk.bin", Prefixed(walk));
  Write("GuidePageWalkFuzz", "one-file.bin", Prefixed({Bytes(page.begin(), page.end())}));
  // Both files are the table with no cells, followed by a request and a run of frames, so the walk
  // is also tried with nothing to show.
  Write("GuidePageWalkFuzz", "empty-files.bin", Prefixed({empty, empty, {0, 1, 0, 1}, {6, 15}}));
  // VimmickMarkupFuzz takes the first byte as the wrap width and pairs the rest into units, low
  // byte first. One byte limits the width to 255.
  auto utf16 = [](uint8_t wrap, const std::u16string& text) {
    std::string bytes(1, char(wrap));
    // The braces make a string of these two characters; with round brackets the same two values
    // would mean a count and a character.
    for (char16_t c : text) bytes += std::string{char(c & 0xFF), char(c >> 8)};
    return bytes;
  };
  // Tag names in both letter cases, two settings in one tag, a tag for a line break and a real
  // line end.
  Write("VimmickMarkupFuzz", "tags.bin", utf16(120, u"a<color=80ff0000 UNDERLINE=on>いう。<BR>x\ny<IMAGE=q.tga>"));
  // An unknown tag with one closing bracket too many, and a last tag that ends before it is
  // closed.
  Write("VimmickMarkupFuzz", "open-tag.bin", utf16(40, u"<FOO>>x<COLOR=F"));
}

void EmoteLists() {
  Write("EmoteListFuzz", "two.bin", zorvtest::BuildEmoteBalloonList({{101000, "a.amd"}, {1020, "g.amd"}}));
}

void EffectFiles() {
  using namespace zorvtest;
  const std::string sample = BuildEfdFile(SampleEffects());
  Write("EffectFileFuzz", "sample.efd", sample);
  Write("EffectFileFuzz", "sample-cut.efd", sample.substr(0, sample.size() / 2));
  // One element that is given a parameter of every number from 1 to 120, each with its own number
  // as the value, so the reader's choice by number is walked through once. The image key and the
  // camera key have longer forms and are added behind.
  EfdElement every{24, 12, 0, 2, 3, 2, {}};
  for (uint32_t kind = 1; kind <= 120; ++kind) every.params.push_back(EfdWord(kind, kind));
  every.params.push_back(EfdKeyImage(32, 3, 0, 0, 8, 8, "a.tga"));
  every.params.push_back(EfdKeyCamera(74, 1, 1, 0, 0, 0, 0.1f, 300.0f, true));
  EfdElement particles{20, 30, 0, 0, 1, 0, {EfdWord(67, 8), EfdWord(68, 10), EfdWord(69, 2)}};
  particles.params.push_back(EfdWord(14, 0x1000));
  EfdElement circle{13, 20, 1, 0, 2, 4, {EfdWord(51, 4), EfdFloat(41, 8.0f), EfdWord(14, 0x1000)}};
  // The third effect has no elements, which tries the empty list beside the two filled ones.
  Write("EffectFileFuzz", "kinds.efd", BuildEfdFile({{1, {every}}, {2, {particles, circle}}, {3, {}}}));
  // A trail of 2^31 - 1 records; keys 2^31 frames apart on a circle's track and a camera's.
  EfdElement longTrail{13, 20, 0, 0, 1, 0, {EfdWord(51, 0x7FFFFFFF), EfdFloat(41, 8.0f)}};
  Write("EffectFileFuzz", "trail-2g.efd", BuildEfdFile({{1, {longTrail}}}));
  // From INT32_MIN to 30 is 2,147,483,678 frames, more than a signed 32-bit number holds, so a
  // plain difference of the two keys would overflow.
  EfdElement wideKeys{2, 20, 0, 0, 1, 0, {EfdKeyF(52, INT32_MIN, 1.0f, true), EfdKeyF(52, 30, 8.0f, false)}};
  EfdElement wideCamera{23, 20, 0, 0, 1, 0, {}};
  for (int32_t frame : {INT32_MIN, 30})
    wideCamera.params.push_back(EfdKeyCamera(74, frame, 1, 0, 0, 0, 0.1f, 300.0f, true));
  Write("EffectFileFuzz", "keys-2g-apart.efd", BuildEfdFile({{1, {wideKeys, wideCamera}}}));
}

// Pages for the browser's document: a help form, a table, broken markup,
// every kind of form control, and frames.
void Pages() {
  // The bytes above 0x7F are Japanese text in code page 932, as the page names no character set of
  // its own.
  Write(
      "BrowserPageFuzz", "form.htm",
      "<html><body><form><select name=\"mode\"><option value=\"0\">\x8e\xbf\x96\xe2</option>"
      "<option value=\"1\" selected>b</option></select><textarea name=\"contents\">\x82\xa0</textarea>"
      "<input type=\"checkbox\" name=\"agree\" checked><a href=\"cmd:[next]\">next</a></form></body></html>");
  // Cells and rows are left unclosed, as HTML allows, and the last row has one cell that spans two
  // columns.
  Write("BrowserPageFuzz", "table.htm",
        "<style>td{color:#c00;background:#eef}</style><table border=1><tr><th>a<td>\x93\xfa<tr><td colspan=2>"
        "<img src=\"x.png\" width=8 height=8></table>");
  // Tags closed in the wrong order, a table inside an option, and an end in the middle of a tag.
  Write("BrowserPageFuzz", "broken.htm", "<div><p><b><i>text</div></b><select><option>x<table><tr><td><");
  Write("BrowserPageFuzz", "controls.htm",
        "<body style=\"background:url(x.bmp) repeat-x\"><input value=\"a\"><input type=password value=pw>"
        "<input type=radio name=r checked><input type=radio name=r><input type=submit><input type=reset>"
        "<button>b</button><textarea>1\n2\n3</textarea><select><option>o</select><select></select>");
  // Three rows by three columns, with an empty entry in the column list. Of the nine places three
  // are filled: two by frames and one by a nested frameset.
  Write("BrowserPageFuzz", "frames.htm",
        "<frameset rows=\"20%,*,10\" cols=\"3*,,40\"><frame name=a><frameset cols=\"100%\"><frame>"
        "</frameset><frame src=x.htm></frameset><iframe style=\"width:5000px;height:0\"></iframe>");
}

void IconFiles() {
  using zorvtest::IcndStore;
  const uint32_t side = 16;
  // One icon for each way of storing the picture: plain, compressed, and with no bytes at all.
  Write("IcdFuzz", "three-kinds.icd",
        zorvtest::BuildIcnd(side, {{"Weapon", 0, 10}, {"Potion", 2, 20}},
                            {{IcndStore::Plain, zorvtest::IcndPattern(side, 1)},
                             {IcndStore::Lz2, zorvtest::IcndPattern(side, 2)},
                             {IcndStore::NoData, {}}}));
  Write("IcdFuzz", "empty.icd", zorvtest::BuildIcnd(side, {}, {}));
}

void FieldMaps() {
  Write("MapdFuzz", "town.mpd", zorvtest::BuildFieldMapd(zorvtest::SampleTownMapd()));
  Write("MapiFuzz", "town.mpi", zorvtest::BuildFieldMapi(zorvtest::SampleTownMapi()));
  // Small maps whose indexes meet the other target's fixed file: tiles 0 and 1, object 0.
  zorvtest::MapdFile mapd;
  mapd.gridWidth = 3;
  mapd.gridHeight = 2;
  // The grid has 3 x 2 = 6 cells. The second layer gives three values for them, and the 5 and the
  // 9 lie beyond the tiles 0 and 1 and the object 0 that exist, so short lists and indexes out of
  // range are met.
  mapd.layers = {{0, 2, 3, 2, 0, 0, {0, 1, 0, 1, 1, -1}},
                 {3, 4, 3, 2, 16.0f, 0, {1, -1, 5}},
                 {1, 0, 3, 2, 0, 0, {-1, 0, -1, -1, 0, 9}}};
  mapd.chunks = {
      {2, 0, 3, 2, 0, 0, {1, 0, 0, 0, 0, 1}}, {4, 0, 3, 2, 0, 0, {3, 16, 32}}, {1100, 0, 2, 1, 0, 0, {7, 8}}};
  Write("MapdFuzz", "layers.mpd", zorvtest::BuildFieldMapd(mapd));
  zorvtest::MapiFile mapi;
  mapi.bandWidth = 4;
  mapi.tiles = {{0}, {1, 0, 0, 0, 0, 1}, {2, 64, 32, 0x801F, -1, 0, 0x80, 2}};
  mapi.anims = {{300, {{0, 0}, {2, 150}}}};
  // The second object has an empty list of parts, beside the first one with two.
  mapi.objects = {
      {0, 0, 2, 2, {{0, 2, 2, 1, 1, {{0, 1}, {1, 2}, {2, 3}, {-1}}}, {1, 1, 1, 0, 0, {{0, 0, 0x7}}}}},
      {0, 0, 1, 1, {}}};
  Write("MapiFuzz", "objects.mpi", zorvtest::BuildFieldMapi(mapi));
}

// A server choice of two records, the same cut inside its second record, and
// a run whose record claims length 0.
void SelectChoices() {
  Bytes check(48, 0);
  check[12] = check[24] = 0x42;
  const Bytes choice = loopback::SelfCheckChoice(check, 7);
  Write("SelectChoicesFuzz", "two-choices.bin", Prefixed({choice}));
  Write("SelectChoicesFuzz", "cut-short.bin", Prefixed({Bytes(choice.begin(), choice.begin() + 150)}));
  // The sound message's first 32 bytes keep its head, and a record 171 of length 0 follows. A walk
  // that steps on by the record's length would stay there for good, which the run reader reports
  // by an exception. The sound choice behind it checks that the frame still takes the next
  // message.
  Bytes stuck(choice.begin(), choice.begin() + 32);
  PutLE(stuck, 171, 2);
  PutLE(stuck, 0, 2);
  Write("SelectChoicesFuzz", "zero-length-record.bin", Prefixed({stuck, choice}));
}

// Invitations arriving, answered by their outcome, and a message cut short.
void Invitations() {
  zorvtest::InviteFields f;
  f.word = 7;
  f.battleId = 0x55;
  f.inviterId = 0x2000000000000002ull;
  f.inviteeId = 0x1000000000000001ull;
  f.id = 3;
  f.text1 = u"アリス";
  f.text2 = u"ボブ";
  f.text3 = u"森の戦い";
  auto bytes = [](const std::string& m) { return Bytes(m.begin(), m.end()); };
  const Bytes arrive = bytes(zorvtest::BuildInviteArrive(f));
  // Both messages come from the same fields, so they speak of the same invitation and differ in
  // the outcome. The arrival must be built before this line.
  f.result = -2;
  const Bytes result = bytes(zorvtest::BuildInviteResult(f));
  Write("InvitationFuzz", "arrive-and-result.bin", Prefixed({arrive, result}));
  Write("InvitationFuzz", "cut-short.bin", Prefixed({Bytes(arrive.begin(), arrive.begin() + 180)}));
}

// Party states: a full one with members, events and a quest, an empty one,
// and one whose record passes the message's end.
void PartyStates() {
  // Two members, an event that names the second of them and a quest, so records that refer to one
  // another are read together.
  const Bytes full = zorvtest::PartyStateMessage(7, 2, 0xC000000100000001ull, u"隊")
                         .Modes(1, 0, 1, 1, 0x1F)
                         .Member(0xC000000100000001ull, u"旅人", 3, 2)
                         .Member(0xC000000100000002ull, u"相棒", 3, 5)
                         .Event(1, 0xC000000100000002ull, u"相棒")
                         .Quest(u"題", u"副", 100, 60, 1)
                         .Companion(0xABC)
                         .Bytes();
  Write("PartyStateFuzz", "full.bin", full);
  const Bytes empty = zorvtest::PartyStateMessage(7, 0, 0).Bytes();
  Write("PartyStateFuzz", "empty.bin", empty);
  // The record's head claims 0x40 units, 256 bytes, and nothing of its body is there.
  const Bytes open = zorvtest::PartyStateMessage(7, 1, 0).Raw({101, 0, 0x40, 0}).Bytes(true);
  Write("PartyStateFuzz", "open.bin", open);
}

// Actor messages, each after the byte that picks its type (59, 63, 64, 65,
// 361, 363, 67, 107, 108, 316 by its value modulo 10): an NPC gate with its
// route and extension records, state records of every kind, a full update
// record, a position list, an answer to the own move request, an item list
// with money, a look with its visible equipment and a character-information
// answer with the equipment.
void ActorMessages() {
  using zorvtest::ActorRecordBytes;
  // The index must fit the message behind it, since the target picks the reader from this byte: 0
  // stands for type 59, 2 for 64, 6 for 67 and 9 for 316.
  const auto seed = [](uint8_t typeIndex, const std::vector<uint8_t>& message) {
    Bytes out{typeIndex};
    out.insert(out.end(), message.begin(), message.end());
    return out;
  };
  zorvtest::t_ActorBase base;
  base.uid = 0x44;
  base.cellX = 12;
  base.cellY = 12;
  base.name = u"門番";
  ActorRecordBytes gate(46, 0x34);
  gate.U32(0x08, 3).U32(0x0C, 15).F32(0x10, 1.5f);
  // The second argument is the record's size, and the last field, 2 bytes at 0x22, ends exactly at
  // 0x24. The road starts on cell 12, 12, where the base record puts the actor, and leads to 30,
  // 12.
  ActorRecordBytes route(43, 0x24);
  route.U16(0x04, 12).U16(0x06, 12).U16(0x08, 30).U16(0x0A, 12).F32(0x0C, 1.0f).U8(0x1A, 2);
  route.U16(0x1C, 800).U16(0x1E, 200).U16(0x20, 1000).U16(0x22, 200);
  ActorRecordBytes text(41, 4);
  text.Text(0x04, u"label");
  Write("ActorMessagesFuzz", "appear-gate.bin",
        seed(0,
             zorvtest::ActorAppearMessage(0, 0x44, 7, {zorvtest::ActorBaseRecord(base), route, text, gate})));
  ActorRecordBytes update(153, 16);
  update.U64(4, 0x43).U32(12, 0x00FFFFFFu);
  // Fills offsets 16 to 219 with 51 words, each two 16-bit halves of 20, so a field read anywhere
  // in this stretch finds a value that is not zero.
  for (size_t o = 16; o < 220; o += 4) update.U32(o, 0x00140014u);
  Write("ActorMessagesFuzz", "state-records.bin",
        seed(2,
             zorvtest::ActorStatusMessage(0x100, 7,
                                          {zorvtest::StateRecord(148, 0x42), zorvtest::StateRecord(149, 0x42),
                                           zorvtest::StateRecord(150, 0x42), zorvtest::StateRecord(151, 0x77),
                                           zorvtest::PositionRecord(0x43, 900.0f, 500.0f, 30, 30), update})));
  Write("ActorMessagesFuzz", "position-list.bin",
        seed(4, zorvtest::PositionListMessage(0x100, 7, {{0x42, 300.0f, 200.0f}, {0x43, 1200.0f, 500.0f}})));
  Write("ActorMessagesFuzz", "leave.bin", seed(0, zorvtest::ActorAppearMessage(-97, 0x42, 7, {})));
  zorvtest::t_MoveAnswer answer;
  answer.uid = 0x100;
  answer.currentX = 18;
  answer.currentY = 10;
  answer.goalX = 30;
  answer.goalY = 10;
  Write("ActorMessagesFuzz", "move-answer.bin", seed(6, zorvtest::MoveAnswerMessage(answer)));
  // The same run of items serves the item list here and the character information at the end.
  zorvtest::PlayerRecordRun items;
  zorvtest::AppendItemList(items, 1, 2);
  zorvtest::AppendMoney(items, 900);
  Write("ActorMessagesFuzz", "item-list.bin", seed(7, zorvtest::ActorItemListMessage(0x42, 7, items)));
  zorvtest::PlayerRecordRun parts;
  zorvtest::AppendDispEquip(parts, 1, 2, 4);
  Write("ActorMessagesFuzz", "equip-list.bin",
        seed(8, zorvtest::ActorEquipListMessage(0x100, 7, {3, 1, {2, 4}}, &parts)));
  Write("ActorMessagesFuzz", "chara-info.bin", seed(9, zorvtest::CharaInfoMessage(0x42, 0x80000002u, items)));
}

// Hostile messages about actors and the own character: roads that would
// take the own actor away, a record that drops its own addressed actor, a
// route too slow to move, a server point far off every map, an id list
// longer than any floor, amounts of -2^31, a consider value that is no
// number, a carry answer ending inside its name and item moves without the
// answer's copies.
void HostileActorSeeds() {
  using zorvtest::ActorRecordBytes;
  using zorvtest::StateRecord;
  const auto seed = [](uint8_t typeIndex, const std::vector<uint8_t>& message) {
    Bytes out{typeIndex};
    out.insert(out.end(), message.begin(), message.end());
    return out;
  };
  Write("ActorMessagesFuzz", "own-leave-records.bin",
        seed(2, zorvtest::ActorStatusMessage(0x42, 7, {StateRecord(148, 0x100), StateRecord(151, 0x100)})));
  Write("ActorMessagesFuzz", "own-leave.bin", seed(0, zorvtest::ActorAppearMessage(-97, 0x100, 7, {})));
  // The records after the first go on naming 0x42, so a handler that kept a pointer to the
  // addressed actor from one record to the next would use it after the actor is gone.
  Write("ActorMessagesFuzz", "addressed-drops-itself.bin",
        seed(2, zorvtest::ActorStatusMessage(0x42, 7,
                                             {StateRecord(148, 0x42), StateRecord(148, 0x42), StateRecord(149, 0x42),
                                              zorvtest::PositionRecord(0x42, 300.0f, 200.0f, 20, 20)})));
  zorvtest::t_ActorBase base;
  base.uid = 0x45;
  base.cellX = 4;
  base.cellY = 4;
  ActorRecordBytes slow(43, 0x1C);
  // The speed is the smallest normal float. A time got by dividing 16 cells by it would be about
  // 1.4e39, above the largest float, and so come out as infinity.
  slow.U16(0x04, 4).U16(0x06, 4).U16(0x08, 20).U16(0x0A, 4).F32(0x0C, 1.1754944e-38f).F32(0x10, 600.0f);
  slow.F32(0x14, 80.0f);
  Write("ActorMessagesFuzz", "route-speed-tiny.bin",
        seed(0, zorvtest::ActorAppearMessage(0, 0x45, 7, {zorvtest::ActorBaseRecord(base), slow})));
  ActorRecordBytes far(153, 44);
  far.U64(4, 0x43).U32(12, 0x2).U16(20, 20).U16(22, 30).U16(24, 30).U16(26, 30).F32(28, 1.0f);
  // 1e30 is a sound float but far beyond the range of a 32-bit integer, so turning it into a cell
  // number needs a limit first.
  far.F32(32, 1e30f).F32(36, 1e30f).U8(41, 1).U8(43, 1);
  Write("ActorMessagesFuzz", "far-server-point.bin", seed(2, zorvtest::ActorStatusMessage(0x100, 7, {far})));
  // The head takes 20 bytes and the ids 64,000, so the message has 64,032 bytes with its header
  // and still fits the 16-bit size. Up to 8,187 ids would fit.
  Bytes ids = Fields({{0, 4}, {0, 4}, {0, 4}, {7, 4}, {8000, 4}});
  for (uint64_t id = 0x10000; id < 0x10000 + 8000; ++id) PutLE(ids, id, 8);
  Write("ActorMessagesFuzz", "id-list-flood.bin", seed(1, GameMessage(63, ids)));

  // Read as a signed 32-bit number this is -2^31, whose negation does not fit the type; a handler
  // that turns a loss into a positive amount meets that case here.
  const uint64_t least = 0x80000000u;
  Bytes state = Fields({{0, 4}, {7, 4}, {0, 8}, {0x100, 8}, {0, 4}});
  for (const Bytes& record : {ChunkRecord(116, Fields({{0x200, 8}, {least, 4}, {0, 8}, {0, 4}, {0, 4}})),
                              ChunkRecord(117, Fields({{0x200, 8}, {least, 4}, {0, 8}, {0, 4}, {0, 4}})),
                              ChunkRecord(121, Fields({{least, 4}})),
                              ChunkRecord(122, Fields({{0x200, 8}, {0, 8}, {0, 4}, {least, 4}, {0, 4}, {0, 4}})),
                              ChunkRecord(0, {})})
    state.insert(state.end(), record.begin(), record.end());
  Write("GameReceiveFuzz", "state-least-amounts.bin", GameMessage(178, state));
  // 0x7FC00000 is a float that is not a number. Each comparison of order with it is false, so a
  // range check that asks for "too small or too large" would let it pass.
  Write("GameReceiveFuzz", "consider-nan.bin",
        GameMessage(292, Fields({{7, 4}, {0x100, 8}, {0x200, 8}, {0, 4}, {0x7FC00000, 4}, {1, 4}})));

  Bytes carry = Fields({{0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 2}});
  // The fields end at offset 34 of the message, where the name starts, and the name is filled with
  // 0x41 up to the end with no closing zero. The message has 96 bytes, 2 fewer than the sound
  // answer in PlayAnswers.
  carry.resize(96 - 12, 0x41);
  Write("PlayAnswersFuzz", "carry-cut-name.bin", Prefixed({GameMessage(229, carry)}));
  zorvtest::PlayerRecordRun r;
  r.Rec(54);
  r.Rec(55).At(4).U32(2).At(28).Key(1);
  r.Rec(56).At(4).Key(1).At(84);
  r.Rec(61);
  // The item list above holds key 1 alone, while this move names key 5 and the next one key 6, so
  // the records speak of items the answer did not bring.
  r.Rec(78).At(4).U32(2).At(12).U32(4).U32(3).Key(5);
  r.Rec(79).At(4).U32(4).U32(3).Key(6).At(28).U32(2).U32(0).Key(1);
  const Bytes records = r.Bytes();
  Bytes command = Fields({{3, 4}, {36, 4}, {0, 2}, {0, 2}});
  // Fills the head so that the records start at offset 36 of the message, the value given in the
  // second word.
  command.resize(36 - 12, 0);
  command.insert(command.end(), records.begin(), records.end());
  Write("PlayAnswersFuzz", "ui-moves-without-copies.bin", Prefixed({GameMessage(103, command)}));
}

void TitleScenes() {
  using zorvtest::TtlCsvRow;
  // The last layer stands behind a row with no export mark and a row of type NONE, so the records
  // show whether reading goes on past rows of those kinds.
  const std::string scene = zorvtest::BuildSceneCsv(
      {{.objType = "LAYER", .name = "LAYER0", .scaleY = "0.9"},
       {.objType = "SPRITE",
        .ofsX = "512",
        .image = "tex/a.tga",
        .srcX = "16",
        .srcW = "32",
        .srcH = "32",
        .format = "A1R5G5B5"},
       {.objType = "SPRANIM", .amdPkd = "ttlamd.pkd", .amd = "taki.amd", .bnd = "taki.bnd"},
       {.exportMark = "", .objType = "LAYER"},
       {.objType = "NONE"},
       {.objType = "LAYER", .name = "AFTER"}});
  Write("TitleSceneCsvFuzz", "background.csv", "\x00" + scene);
  // An odd first byte makes TitleSceneCsvFuzz build the scene with this table as the overlay.
  Write("TitleSceneCsvFuzz", "overlay.csv",
        "\x01" + zorvtest::BuildSceneCsv({{.objType = "LAYER", .name = "TITLE"},
                                          {.objType = "SPRITE", .image = "tex/title0.tga", .srcW = "512"}}));
  std::vector<std::string> header = zorvtest::SceneCsvHeader();
  // Leaves the header one name shorter than the usual set of columns.
  header.pop_back();
  Write("TitleSceneCsvFuzz", "header-short.csv",
        "\x00" + zorvtest::BuildSceneCsv({{.objType = "LAYER"}}, header));
}

// Runs of every list of the player's data and the definition answers.
void PlayerData() {
  // Names and bytes come from the test support, with the byte that chooses the reader expected as
  // the first of each.
  for (const auto& [name, bytes] : zorvtest::PlayerDataSeeds()) Write("PlayerDataFuzz", name, bytes);
}

// Answers and questions to the own player's requests, one of each kind, and
// a run cut short.
void PlayAnswers() {
  // The text is %s%n, which printf would act on. Should a name ever be used as a format instead of
  // an argument, these seeds would show it.
  const Bytes name = Fields({{u'%', 2}, {u's', 2}, {u'%', 2}, {u'n', 2}, {0, 2}});
  // The size is that of the whole message, so the 12 bytes of the header are taken off. It must be
  // at least 12, or the unsigned difference would wrap.
  auto padded = [](Bytes body, size_t size) {
    body.resize(size - 12, 0);
    return body;
  };
  auto named = [&](Bytes fields, size_t at, size_t size) {
    // The offset counts from the start of the message as well. Fields shorter than at - 12 are
    // filled with zeros, longer ones would be cut: at = 34 puts the name behind 22 body bytes.
    fields.resize(at - 12, 0);
    fields.insert(fields.end(), name.begin(), name.end());
    return padded(fields, size);
  };
  const Bytes carryAnswer = GameMessage(229, named({}, 34, 98));
  const Bytes carryAsk = GameMessage(230, named(Fields({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}), 36, 100));
  const Bytes carryResult = GameMessage(232, padded(Fields({{0, 4}, {0x100, 8}}), 40));
  const Bytes nameAnswer = GameMessage(434, named({}, 32, 96));
  const Bytes giftAsk = GameMessage(435, named(Fields({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}), 32, 124));
  const Bytes giftResult = GameMessage(437, padded(Fields({{0, 4}, {0x100, 8}}), 24));
  const Bytes select = GameMessage(439, Fields({{7, 4}, {0x100, 8}, {9, 4}}));
  const Bytes clear = GameMessage(441, Fields({{7, 4}, {0x100, 8}, {0, 4}}));
  const Bytes command = GameMessage(103, padded(Fields({{1, 4}, {36, 4}, {0, 2}, {64, 2}}), 36));
  const Bytes macro = GameMessage(93, padded(Fields({{2, 4}, {0, 4}}), 36));
  // The target keeps the same request objects for a whole input, so the messages stand in the
  // order of a real exchange: the answer, the other side's question, then the result.
  Write("PlayAnswersFuzz", "carry.bin", Prefixed({carryAnswer, carryAsk, carryResult}));
  Write("PlayAnswersFuzz", "titles.bin", Prefixed({nameAnswer, giftAsk, giftResult, select, clear}));
  Write("PlayAnswersFuzz", "ui.bin", Prefixed({command, macro}));
  // A UI command answer with every record it carries out.
  zorvtest::PlayerRecordRun r;
  // The list comes first and brings items 1 and 2, the keys that the change, move, swap and
  // removal records after it name. Without it they would find nothing to work on.
  r.Rec(54);
  r.Rec(55).At(4).U32(2).At(28).Key(1);
  r.Rec(56).At(4).Key(1).At(40).U16(3).At(84);
  r.Rec(55).At(4).U32(2).At(28).Key(2);
  r.Rec(56).At(4).Key(2).At(84);
  r.Rec(61);
  r.Rec(77).At(4).U32(2).U32(0).At(28).Key(1);
  r.Rec(78).At(4).U32(2).At(12).U32(4).U32(3).Key(1);
  r.Rec(79).At(4).U32(4).U32(3).Key(1).At(28).U32(2).U32(0).Key(2);
  r.Rec(76).At(4).U32(2).At(12).Key(2);
  r.Rec(80).At(4).U32(2).U32(500);
  r.Rec(82).At(4).U32(0).U32(1).U32(3).At(36).U32(9).At(48);
  r.Rec(81).At(4).U32(0).U32(1);
  r.Rec(84).At(4).U32(1).U32(1).U32(9);
  r.Rec(83).At(4).U32(1).U32(1);
  r.Rec(173);
  r.Rec(174).At(4).U32(4).At(48);
  r.Rec(176);
  r.Rec(85).At(4).U32(4);
  r.Rec(86).At(4).U32(4);
  const Bytes records = r.Bytes();
  Bytes commandBody = padded(Fields({{3, 4}, {36, 4}, {0, 2}, {38, 2}}), 36);
  commandBody.insert(commandBody.end(), records.begin(), records.end());
  const Bytes link =
      GameMessage(233, named(Fields({{7, 4}, {0x100, 8}, {0x101, 8}, {5, 4}, {0, 1}}), 106, 170));
  // The two ids stand the other way round than in the link message and the name is left out; the
  // size of 170 bytes is the same.
  const Bytes release = GameMessage(
      233, padded(Fields({{7, 4}, {0x101, 8}, {0x100, 8}, {5, 4}, {1, 1}, {0, 1}, {4, 2}, {6, 2}}), 170));
  Write("PlayAnswersFuzz", "ui-records.bin", Prefixed({GameMessage(103, commandBody)}));
  Write("PlayAnswersFuzz", "carry-link.bin", Prefixed({link, release}));
  // This is bare text, not a game message. Its bytes 1 and 2 read as type 0x6D00, which fits no
  // handler, so the token expansion alone works on it: two tokens and a lone percent sign at the
  // end.
  Write("PlayAnswersFuzz", "tokens.bin",
        Prefixed({Fields({{u'<', 2},
                          {u'm', 2},
                          {u'e', 2},
                          {u'>', 2},
                          {u'<', 2},
                          {u'h', 2},
                          {u'p', 2},
                          {u'p', 2},
                          {u'>', 2},
                          {u'%', 2}})}));
  // 50 of 124 bytes. The type is still 435, so the gift question's handler gets it, with a header
  // that announces more than is there.
  Write("PlayAnswersFuzz", "cut-short.bin", Prefixed({Bytes(giftAsk.begin(), giftAsk.begin() + 50)}));
}

// Look answers: two records, a count beyond the records and a cut record.
void LookAnswers() {
  const Bytes two = zorvtest::BuildLookRes({{5, 100, 0, 0xAB}, {0x8000000000000007ull, 200, 1, 0xCD}}, 2);
  Write("LookResFuzz", "two-records.bin", Prefixed({two}));
  // One record and a count of 1,000, so the count has to be held against the bytes present.
  Write("LookResFuzz", "count-beyond.bin", Prefixed({zorvtest::BuildLookRes({{9, 1, 0, 0}}, 1000)}));
  Write("LookResFuzz", "cut-record.bin", Prefixed({Bytes(two.begin(), two.end() - 7)}));
}

// Compiled scripts: a counted loop with arithmetic and native calls, a call
// with a local, a switch, globals and an import left unlinked.
void EventScripts() {
  // The native numbers fit ScriptFileFuzz's object: 4 returns true, while 1 sets a wait and
  // returns false, so both ways out of a native call are taken. The first script goes round its
  // loop 20 times.
  const char* listings[] = {
      ".data n 20\n.text t \"hello\"\nloop: push g:n\npush &t\ncallnative 4\ndrop 8\npop 0\n"
      "push 3\npush g:n\nmul\npop 0\ndec g:n\njnz @loop\nend",
      "push 6\ncall @sq\nend\nsq: reserve 4\npush l:-16\nstore l:0\npush l:0\nmul\nreturn",
      ".switch t 1 one 5 five\npush 5\nswitch &t 2\nend\none: push 1\nend\nfive: push 5\ncallnative 1\nend",
      ".data g 1\n.export g\npush x:missing\ninc g:g\nend",
  };
  // The place in the list makes the file name, so a listing put in the middle shifts the names of
  // those after it.
  int n = 0;
  for (const char* listing : listings)
    Write("ScriptFileFuzz", "script" + std::to_string(n++) + ".ysb", zorvtest::AssembleYsb(listing));
  // The whole stack reserved and dropped in a loop that never yields: its frames must still end.
  Write("ScriptFileFuzz", "reserve-drop-loop.ysb",
        zorvtest::AssembleYsb("top: reserve 524284\ndrop 524284\njmp @top"));
}

// Chat lines of the game server (with a name, without one, a damaged check
// value) and a refusal; a chat filter file with two records and one cut short.
void ChatSeeds() {
  loopback::t_ChatLineFields line{3, 0xC000000000000002ull, 1, false, false, u"Bob", u"こんにちは"};
  const Bytes named = loopback::ChatLineMessage(loopback::ChatLineRecord(line));
  // The record with the name has been built by now. The same fields, without the name and marked
  // as an announcement, give the second line.
  line.name.clear();
  line.announcement = true;
  const Bytes nameless = loopback::ChatLineMessage(loopback::ChatLineRecord(line));
  Bytes damaged = named;
  damaged[20] ^= 0x5A;
  // Built by hand: type 83 in byte 1, the whole size of 16 in byte 3 and the first byte of the
  // body at offset 12.
  Bytes refusal(16, 0);
  refusal[1] = 83;
  refusal[3] = 16;
  refusal[12] = 3;
  Write("ChatLineFuzz", "lines.bin", Prefixed({named, nameless, refusal}));
  Write("ChatLineFuzz", "damaged.bin", Prefixed({damaged, Bytes(named.begin(), named.begin() + 30)}));
  CChatTypeFilter filter;
  filter.SetHidden(1, 2, 1, false);
  filter.SetHidden(3, 1050, 0, false);
  // The filter class writes its own file, so this seed follows the format when it changes; the cut
  // of 40 bytes below has to be looked at again then.
  const std::string file = filter.MakeBytes();
  Write("ChatFilterFileFuzz", "two-records.cfs", file);
  Write("ChatFilterFileFuzz", "cut-short.cfs", file.substr(0, 40));
}

// Records 129, each with its 16-bit length in front: a start, a step with
// three elements, a break and an end carrying the next chain.
void ChainRecords() {
  auto record = [](Bytes& out, uint32_t kind, uint32_t value, const std::vector<uint32_t>& elements) {
    // The fixed part takes 2 + 2 + 8 + 4 + 4 + 4 = 24 bytes, not counting the 2-byte length in
    // front. Three elements give 36 bytes, and 9 units in the record's own length.
    const size_t size = 24 + 4 * elements.size();
    PutLE(out, size, 2);
    PutLE(out, 129, 2);
    PutLE(out, size / 4, 2);
    PutLE(out, 0x100, 8);
    PutLE(out, kind, 4);
    PutLE(out, elements.size(), 4);
    PutLE(out, value, 4);
    for (uint32_t element : elements) PutLE(out, element, 4);
  };
  Bytes chain;
  record(chain, 0, 300, {});
  record(chain, 2, 0, {11, 12, 13});
  record(chain, 3, 1, {});
  record(chain, 4, 0, {21});
  Write("ChainRecordFuzz", "chain.bin", chain);
  Bytes overrun;
  record(overrun, 2, 0, {5});
  // Two bytes of length in front, then 16 to the count. Its low byte goes from 1 to 255, which
  // asks for 1,020 bytes of elements where the record has 4.
  overrun[2 + 16] = 0xFF;  // a count far past the record
  Write("ChainRecordFuzz", "overrun.bin", overrun);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // Must come before the calls below, which write under it. Apart from this folder they share no
  // state and write files of their own, so their order is free.
  g_root = argv[1];
  Archives();
  MessageTables();
  Chunks();
  Tables();
  Text();
  Codecs();
  Chat();
  Status();
  GameServerMessages();
  GameData();
  Skins();
  WordLists();
  SoundFiles();
  Images();
  ColourTables();
  EngineImages();
  IconFiles();
  AnimData();
  ImageBanks();
  EmoteLists();
  EffectFiles();
  FaceTables();
  GuidePages();
  Pages();
  FieldMaps();
  Invitations();
  SelectChoices();
  PartyStates();
  ActorMessages();
  PlayerData();
  PlayAnswers();
  HostileActorSeeds();
  LookAnswers();
  TitleScenes();
  EventScripts();
  ChatSeeds();
  ChainRecords();
  return 0;
}
