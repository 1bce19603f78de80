/*
 * Collects a flat list of chunks through chained calls and renders it as binary or XML. Each data
 * call stores its value twice, as little-endian bytes for ChunkBytes and as attribute text for
 * XmlText, so both forms come from one description. Groups are not nested objects but pairs of
 * opening and closing chunks in the list, matched through a stack of indexes. Callers have to
 * close each group before rendering, since neither form adds missing ends.
 */
#include "ChunkWriter.h"

#include "Bas_GNStr.h"
#include "Sys_CChunkFile.h"

#include <win32.h>

#include <bit>
#include <cstdio>
#include <stdexcept>

namespace zorvtest {

namespace {

// Four 32-bit fields. The last one holds this same 16, the offset of the first chunk.
constexpr size_t kHeadSize = 16;

void PutLE16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutLE32(std::string& out, uint32_t v) {
  PutLE16(out, static_cast<uint16_t>(v & 0xFFFF));
  PutLE16(out, static_cast<uint16_t>(v >> 16));
}

std::string LE32(uint32_t v) {
  std::string out;
  PutLE32(out, v);
  return out;
}

// Copies each char to one UTF-16 unit with no code page conversion, so it suits ASCII such as the
// numbers formatted here.
std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string FloatText(float value) {
  char buf[32];
  // Nine significant digits are enough for a float to be read back with exactly the same bits, so
  // the text form loses nothing against the binary one.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return Widen(buf);
}

// The text form's escapes for a string value.
std::u16string Escaped(const std::u16string& text) {
  std::u16string out;
  // One pass over the input, so the ampersand of an inserted entity is not escaped a second time.
  for (char16_t ch : text) {
    switch (ch) {
      case u'"':
        out += u"&quot;";
        break;
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

const char16_t* TypeName(uint8_t type) {
  switch (type) {
    case qvk::NCHUNK_TYPE_INT:
      return u"int";
    case qvk::NCHUNK_TYPE_FLOAT:
      return u"float";
    case qvk::NCHUNK_TYPE_DWORD:
      return u"dword";
    case qvk::NCHUNK_TYPE_VEC2:
      return u"vec2";
    default:
      return u"str";
  }
}

}  // namespace

std::string Utf8(const std::u16string& text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered before the two
  // calls, the first of which measures and the second converts.
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

ChunkWriter& ChunkWriter::Open(uint16_t id, const std::u16string& name) {
  // Holds an index rather than a pointer, because m_chunks may move its elements as it grows.
  m_openGroups.push_back(m_chunks.size());
  m_chunks.push_back({qvk::NCHUNK_TYPE_OPEN, id, 0, name, {}, {}});
  return *this;
}

ChunkWriter& ChunkWriter::Close() {
  if (m_openGroups.empty()) throw std::logic_error("ChunkWriter::Close without an open group");
  const Chunk& open = m_chunks[m_openGroups.back()];
  m_openGroups.pop_back();
  // The new chunk is built completely before push_back can reallocate, so the reference into
  // m_chunks is still valid when its id and name are copied.
  m_chunks.push_back({qvk::NCHUNK_TYPE_CLOSE, open.id, 0, open.name, {}, {}});
  return *this;
}

ChunkWriter& ChunkWriter::Data(uint8_t type, uint16_t id, const std::u16string& name, uint16_t seq,
                               std::string value, std::u16string text) {
  m_chunks.push_back({type, id, seq, name, std::move(value), std::move(text)});
  return *this;
}

ChunkWriter& ChunkWriter::Int(uint16_t id, const std::u16string& name, int32_t value, uint16_t seq) {
  return Data(qvk::NCHUNK_TYPE_INT, id, name, seq, LE32(static_cast<uint32_t>(value)),
              Widen(std::to_string(value)));
}

ChunkWriter& ChunkWriter::Float(uint16_t id, const std::u16string& name, float value, uint16_t seq) {
  return Data(qvk::NCHUNK_TYPE_FLOAT, id, name, seq, LE32(std::bit_cast<uint32_t>(value)), FloatText(value));
}

ChunkWriter& ChunkWriter::Dword(uint16_t id, const std::u16string& name, uint32_t value, uint16_t seq) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", value);  // exercises the reader's base detection
  return Data(qvk::NCHUNK_TYPE_DWORD, id, name, seq, LE32(value), Widen(hex));
}

ChunkWriter& ChunkWriter::Vec2(uint16_t id, const std::u16string& name, float x, float y, uint16_t seq) {
  return Data(qvk::NCHUNK_TYPE_VEC2, id, name, seq,
              LE32(std::bit_cast<uint32_t>(x)) + LE32(std::bit_cast<uint32_t>(y)),
              FloatText(x) + u"," + FloatText(y));
}

ChunkWriter& ChunkWriter::Str(uint16_t id, const std::u16string& name, const std::string& value,
                              uint16_t seq) {
  // The stored length leaves out the closing zero byte, though that byte is written. "ab" becomes
  // 02 00 00 00 61 62 00, which is 7 bytes.
  std::string bytes = LE32(static_cast<uint32_t>(value.size())) + value + '\0';
  return Data(qvk::NCHUNK_TYPE_STR, id, name, seq, std::move(bytes), Escaped(qvk::NToWString(value)));
}

// Lays out one chunk: id, size in 4-byte units, type, then the body. Data chunks start the body
// with the sequence number and two zero bytes; group chunks have no body and take one unit. The 7
// value bytes of the string "ab" give a body of 11, padded to 12, so the size is (12 + 4) / 4 = 4
// units.
std::string ChunkWriter::ChunkBytes(const Chunk& chunk) {
  bool data = chunk.type != qvk::NCHUNK_TYPE_OPEN && chunk.type != qvk::NCHUNK_TYPE_CLOSE &&
              chunk.type != qvk::NCHUNK_TYPE_TERMINATE;
  std::string body;
  if (data) {
    PutLE16(body, chunk.seq);
    PutLE16(body, 0);
    body += chunk.value;
  }
  while ((body.size() + 4) % 4 != 0) body += '\0';
  size_t units = (body.size() + 4) / 4;
  // The size has a single byte, and it counts the 4-byte chunk head too, so 255 * 4 = 1020 bytes
  // is the limit for the whole chunk.
  if (units > 255) throw std::length_error("ChunkWriter: a chunk holds at most 1020 bytes");
  std::string out;
  PutLE16(out, chunk.id);
  out += static_cast<char>(units);
  out += static_cast<char>(chunk.type);
  return out + body;
}

std::string ChunkWriter::Binary(uint32_t magic, uint32_t version, uint32_t flags) const {
  std::string out = LE32(magic) + LE32(version) + LE32(flags) + LE32(static_cast<uint32_t>(kHeadSize));
  for (const Chunk& chunk : m_chunks) out += ChunkBytes(chunk);
  // A default Chunk has type, id and sequence 0 and serves as the end mark.
  return out + ChunkBytes(Chunk{});
}

size_t ChunkWriter::BinaryOffset(size_t index) const {
  // Opening and closing chunks count in the index as well. After Open and Int the offsets are 16,
  // 20 and 32: the group takes 4 bytes and the integer 12. An index past the list gives the place
  // of the terminating chunk.
  size_t offset = kHeadSize;
  for (size_t i = 0; i < index && i < m_chunks.size(); ++i) offset += ChunkBytes(m_chunks[i]).size();
  return offset;
}

std::u16string ChunkWriter::XmlText(const std::u16string& root, uint32_t version, uint32_t flags,
                                    bool header) const {
  std::u16string out = u"<?xml version=\"1.0\"?>\r\n<" + root + u">\r\n";
  if (header) {
    out += u"<Header Version=\"" + Widen(std::to_string(version)) + u"\" Flag=\"" +
           Widen(std::to_string(flags)) + u"\" ChunkVersion=\"1\"/>\r\n";
  }
  for (const Chunk& chunk : m_chunks) {
    if (chunk.type == qvk::NCHUNK_TYPE_OPEN) {
      out += u"<" + chunk.name + u">\r\n";
    } else if (chunk.type == qvk::NCHUNK_TYPE_CLOSE) {
      out += u"</" + chunk.name + u">\r\n";
    } else {
      // chunk.text goes in as it is because Str has already escaped it. Names and the root are not
      // escaped at all, so they must be valid XML element names.
      out += u"<" + chunk.name + u" Type=\"" + TypeName(chunk.type) + u"\" Value=\"" + chunk.text +
             u"\" Seq=\"" + Widen(std::to_string(chunk.seq)) + u"\"/>\r\n";
    }
  }
  return out + u"</" + root + u">\r\n";
}

std::string ChunkWriter::XmlUtf8(const std::u16string& root, uint32_t version, uint32_t flags,
                                 bool header) const {
  return Utf8(XmlText(root, version, flags, header));
}

std::string ChunkWriter::XmlUtf16(const std::u16string& root, uint32_t version, uint32_t flags,
                                  bool header) const {
  std::string out = "\xFF\xFE";
  // Written byte by byte, low byte first, so the result matches the FF FE mark on any host.
  for (char16_t ch : XmlText(root, version, flags, header)) PutLE16(out, ch);
  return out;
}

}  // namespace zorvtest
