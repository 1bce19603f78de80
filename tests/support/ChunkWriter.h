// Writes chunk files in both of their forms from one description: the
// binary form (head, 4-byte-aligned chunks, a terminating chunk) and the XML
// text form (root element, optional "Header", one element per chunk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

class ChunkWriter {
 public:
  // A group; Close ends the innermost one with the group's ID and name.
  ChunkWriter& Open(uint16_t id, const std::u16string& name);
  ChunkWriter& Close();
  // Data chunks with their sequence numbers. Str takes code page 932 text.
  ChunkWriter& Int(uint16_t id, const std::u16string& name, int32_t value, uint16_t seq = 0);
  ChunkWriter& Float(uint16_t id, const std::u16string& name, float value, uint16_t seq = 0);
  ChunkWriter& Dword(uint16_t id, const std::u16string& name, uint32_t value, uint16_t seq = 0);
  ChunkWriter& Vec2(uint16_t id, const std::u16string& name, float x, float y, uint16_t seq = 0);
  ChunkWriter& Str(uint16_t id, const std::u16string& name, const std::string& value, uint16_t seq = 0);

  // The binary file: magic, version, flags, first chunk at 16, the chunks and
  // a terminating chunk.
  std::string Binary(uint32_t magic, uint32_t version, uint32_t flags = 0) const;
  // Offset in Binary() of the chunk written index-th (the terminating chunk
  // comes last).
  size_t BinaryOffset(size_t index) const;

  // The XML document as UTF-16 text, with a "Header" element when asked.
  std::u16string XmlText(const std::u16string& root, uint32_t version, uint32_t flags,
                         bool header = true) const;
  // The same document as a UTF-8 file, or as a UTF-16LE file with its mark.
  std::string XmlUtf8(const std::u16string& root, uint32_t version, uint32_t flags, bool header = true) const;
  std::string XmlUtf16(const std::u16string& root, uint32_t version, uint32_t flags,
                       bool header = true) const;

 private:
  struct Chunk {
    uint8_t type = 0;
    uint16_t id = 0;
    uint16_t seq = 0;
    std::u16string name;
    std::string value;    // binary value bytes (data chunks)
    std::u16string text;  // the "Value" attribute (data chunks)
  };

  ChunkWriter& Data(uint8_t type, uint16_t id, const std::u16string& name, uint16_t seq, std::string value,
                    std::u16string text);
  static std::string ChunkBytes(const Chunk& chunk);

  std::vector<Chunk> m_chunks;
  std::vector<size_t> m_openGroups;  // indexes of the open chunks not yet closed
};

// UTF-16 text as UTF-8 bytes.
std::string Utf8(const std::u16string& text);

}  // namespace zorvtest
