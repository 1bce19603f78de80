// Game-server messages for the receive callback's tests and seeds: every
// type the client accepts with the length of its fixed fields as its
// layout gives them (a record run left empty but for its end record), and
// the message of a type laid out as header and zero fields.
#pragma once

#include "net/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorvtest {

struct t_GsLayout {
  uint16_t type;
  size_t size;       // header and fixed fields
  size_t runAt = 0;  // where an end record goes, 0 for none
};

// Every accepted type but the six that are accepted and ignored.
const std::vector<t_GsLayout>& GsLayouts();
// Header {0, type, size, number, 0, 0} and zeros; with an end record at runAt.
std::vector<uint8_t> GsMessage(const t_GsLayout& layout, uint32_t number = 1);
// The character state message (178) about a character of the floor and
// battle, with its records as they stand and the end record.
std::vector<uint8_t> CharaStateMessage(uint64_t id, uint32_t floor,
                                       const std::vector<nettest::WireBytes>& records, uint64_t battle = 0);

}  // namespace zorvtest
