/*
 * Builds both invitation messages over one zero-filled string: Message sizes it and writes the
 * header and the trailing text, then the builders put the remaining fields at fixed offsets. Bytes
 * no field covers stay zero.
 */
#include "InvitationMessages.h"

namespace zorvtest {

namespace {

void Put(std::string& m, size_t at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) m[at + i] = static_cast<char>(value >> (8 * i));
}

// Writes no terminator; a shorter text ends in the zeros already there, and a longer one is cut.
void PutText(std::string& m, size_t at, const std::u16string& text, size_t units) {
  for (size_t i = 0; i < text.size() && i < units; ++i) Put(m, at + 2 * i, text[i], 2);
}

std::string Message(uint16_t type, size_t fixed, const std::u16string& last) {
  // One extra unit holds the NUL: a two-unit text behind 176 fixed bytes makes 182.
  std::string m(fixed + 2 * (last.size() + 1), '\0');
  Put(m, 1, type, 2);
  Put(m, 3, m.size(), 2);
  Put(m, 5, 0x12345678, 4);
  PutText(m, fixed, last, last.size());
  return m;
}

}  // namespace

std::string BuildInviteArrive(const InviteFields& f) {
  std::string m = Message(451, 176, f.text3);
  Put(m, 12, f.word, 4);
  Put(m, 16, f.battleId, 8);
  Put(m, 24, f.inviterId, 8);
  Put(m, 32, f.inviteeId, 8);
  Put(m, 40, f.kind, 4);
  Put(m, 44, f.id, 4);
  PutText(m, 48, f.text1, 32);
  PutText(m, 112, f.text2, 32);
  return m;
}

std::string BuildInviteResult(const InviteFields& f) {
  std::string m = Message(453, 180, f.text3);
  Put(m, 24, f.inviterId, 8);
  Put(m, 32, f.inviteeId, 8);
  Put(m, 40, f.kind, 4);
  Put(m, 44, f.id, 4);
  Put(m, 48, static_cast<uint32_t>(f.result), 4);
  PutText(m, 52, f.text1, 32);
  PutText(m, 116, f.text2, 32);
  return m;
}

}  // namespace zorvtest
