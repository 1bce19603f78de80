// One row of a key-configuration list: the key map it edits and its name's
// message id; a table of rows ends with a mapper id of 0.
#pragma once

#include <cstdint>

struct CGWKeyConfigRow {
  uint32_t mapperID;
  uint32_t entryID;
  uint32_t textID;
};
