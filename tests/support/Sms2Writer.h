// Writes message tables ("SMS2") for tests and sample data: the 12-byte head,
// one 16-byte entry per message, then each text as UTF-16LE with its NUL,
// padded with zeros to whole cipher blocks and Blowfish-enciphered with the
// head's 12 bytes as the key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

struct Sms2Message {
  uint32_t number;
  std::u16string text;
  bool terminated = true;  // false leaves out the NUL (when the text fills whole blocks)
};

std::string BuildSms2(const std::vector<Sms2Message>& messages);

}  // namespace zorvtest
