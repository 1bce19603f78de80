// A message the client sent to a loopback server, kept whole and decoded
// field by field from the layout tables of the client's requests: each field
// by name with its number (integers, floats as their value) or its text
// (8-bit and UTF-16 texts, protected text records decoded). A message whose
// size differs from its layout, or whose check (CRC, digest, protected
// record) fails, says so in its problem text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

enum class ELink { Master, Game };

struct t_DecodedField {
  std::string m_Name;
  uint64_t m_qwValue = 0;  // integers (signed ones sign-extended)
  double m_dValue = 0;     // floats
  std::string m_Text;      // texts (UTF-8)
  bool m_bFloat = false;
  bool m_bSecret = false;  // shown masked
};

struct t_ClientMessage {
  ELink m_eLink = ELink::Game;
  uint16_t m_ushType = 0;
  std::string m_Name;  // the record's name, empty for a type without a table
  std::vector<uint8_t> m_Bytes;
  std::vector<t_DecodedField> m_Fields;
  std::string m_Problem;  // empty when the message matched its layout

  // The field of that name; an empty field (0, no text) when there is none.
  const t_DecodedField& Field(const std::string& name) const;
  uint64_t U(const std::string& name) const { return Field(name).m_qwValue; }
  double F(const std::string& name) const { return Field(name).m_dValue; }
  const std::string& Text(const std::string& name) const { return Field(name).m_Text; }
  // One line: link, type, name and every field (secrets masked).
  std::string Describe() const;
};

// Decodes a message from the client on that link.
t_ClientMessage DecodeClientMessage(ELink eLink, const std::vector<uint8_t>& bytes);

}  // namespace loopback
