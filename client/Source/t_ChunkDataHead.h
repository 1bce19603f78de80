// The head of one server record inside a record run, 4 bytes: u16 id (0 ends
// the run) and u16 length in 4-byte units, head included. The body follows
// the head; the next record begins 4 x length bytes after this one.
#pragma once

#include <cstddef>
#include <cstdint>

struct t_ChunkDataHead {
  static constexpr size_t kSize = 4;

  // The record after pRecord inside a run that is known to end in its
  // buffer: null for a null record or one whose id is 0, and when the next
  // record's id is 0. A record of length 0 yields itself again. Received
  // runs are walked with CChunkRun, which also keeps to the message.
  static const uint8_t* GetNext(const uint8_t* pRecord);
  // The id and the length in bytes of the record at p.
  static uint16_t GetId(const uint8_t* p);
  static size_t GetSize(const uint8_t* p);
};
