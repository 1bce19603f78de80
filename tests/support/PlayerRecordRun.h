// Record runs of the player's data written by hand: each record is begun
// with its id, its fields are placed at their offsets from the record's
// start (At pads with zeros up to the offset and refuses an offset already
// passed), and its length in 4-byte units is filled in when it ends, padded
// to a multiple of 4. The run ends with a record of id 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorvtest {

class PlayerRecordRun {
 public:
  PlayerRecordRun& Rec(uint16_t id);
  PlayerRecordRun& At(size_t offset);
  PlayerRecordRun& U8(uint32_t v) { return Put(v, 1); }
  PlayerRecordRun& U16(uint32_t v) { return Put(v, 2); }
  PlayerRecordRun& U32(uint32_t v) { return Put(v, 4); }
  PlayerRecordRun& U64(uint64_t v) { return Put(v, 8); }
  PlayerRecordRun& F32(float f);
  // An item key of four words.
  PlayerRecordRun& Key(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
  // UTF-16LE units, with the terminating 0 unless told otherwise.
  PlayerRecordRun& Text(const std::u16string& text, bool terminate = true);
  // Bytes as they stand (a damaged record, a head of a chosen length).
  PlayerRecordRun& Raw(const std::vector<uint8_t>& bytes);

  // The run so far with its end record (id 0).
  std::vector<uint8_t> Bytes() const;
  // The run without the end record, for runs that go on in a message.
  std::vector<uint8_t> Records() const;

 private:
  PlayerRecordRun& Put(uint64_t v, int bytes);
  void Close();

  std::vector<uint8_t> m_Bytes;
  size_t m_RecordStart = 0;
  bool m_Open = false;
};

// Sample lists of the own character: the item list (head 54 with word 1;
// key 1,2,3,4 carried, key 5 worn), then one after another the displayed
// equipment (flag 1), the shortcuts, the skill deck, the techniques
// (technique 9), the action buffs (buff 5), the recipes (recipe 10), the
// macros (macro 1), the play-in words (196) and the titles (226).
void AppendSampleItems(PlayerRecordRun& r);
void AppendSampleLists(PlayerRecordRun& r);
// The own character's friend group: one friend on line ("ann", id 1) and
// one refused name ("bob", no id), capacities 30 and 20.
void AppendSampleFriends(PlayerRecordRun& r);

// A definition answer message (types 238 and 240): the 12-byte header with
// that type and the message's size, the size again at 12, zeros up to 28,
// then the run (an empty run gives the 28-byte answer without records).
std::vector<uint8_t> DefinitionAnswer(uint16_t type, const std::vector<uint8_t>& run);

// Sample runs of every kind of the player's records, as one run with the
// lists one after another (each opened by its head), and the two
// definition answers: the seeds of the player-data fuzz target, named, each
// with its mode byte first (0 a run, 1 an item definition answer, 2 a title
// definition answer).
std::vector<std::pair<std::string, std::vector<uint8_t>>> PlayerDataSeeds();

}  // namespace zorvtest
