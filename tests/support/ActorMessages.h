// Game-server messages about actors written byte by byte at the offsets of
// their layouts: records of an actor's creation run (34-43, 46-52, 195),
// the state records 148-153, and the messages 59, 64 and 361 that carry them;
// the answer 67 to the own move request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// One server record: a 4-byte head (id, length in 4-byte units) and a body
// of zero bytes, filled field by field.
class ActorRecordBytes {
 public:
  ActorRecordBytes(uint16_t ushId, size_t uSize);
  ActorRecordBytes& U8(size_t at, uint8_t v);
  ActorRecordBytes& U16(size_t at, uint16_t v);
  ActorRecordBytes& U32(size_t at, uint32_t v);
  ActorRecordBytes& U64(size_t at, uint64_t v);
  ActorRecordBytes& F32(size_t at, float v);
  // A zero-ended UTF-16LE text; the record grows to hold it.
  ActorRecordBytes& Text(size_t at, const std::u16string& text);
  // A checked name record (key, length, protected text) of 68 bytes.
  ActorRecordBytes& Name(size_t at, const std::u16string& name);
  const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

 private:
  void Fit(size_t uEnd);
  std::vector<uint8_t> m_Bytes;
};

// Record 34 with the fields most tests set.
struct t_ActorBase {
  uint32_t kind = 2;
  uint32_t serverFlags = 0;
  uint64_t uid = 0;
  uint32_t partyId = 0;
  int16_t cellX = 0;
  int16_t cellY = 0;
  int16_t motion = 1;
  int8_t dir = 0;
  int8_t speedMode = 1;
  float moveSpeed = 1.0f;
  std::u16string name;
  uint32_t lookId = 0;
  uint32_t gaugeA = 100;
  uint32_t gaugeAMax = 100;
  uint32_t statusFlags = 0;
  uint32_t effect1 = 0;
  uint32_t effect2 = 0;
  float radiusX = 32.0f;
  float radiusY = 16.0f;
  uint8_t hitActive = 1;
};
ActorRecordBytes ActorBaseRecord(const t_ActorBase& base);

// A record run ended by an end record.
std::vector<uint8_t> RecordRun(const std::vector<ActorRecordBytes>& records);
// A game message of the type with its 12-byte header, the fixed bytes
// before the run (zero but for what the caller sets) and the run.
std::vector<uint8_t> GameMessage(uint16_t ushType, size_t uRunOffset, const std::vector<uint8_t>& run);
// Message 59: form, uid, floor and the actor's run.
std::vector<uint8_t> ActorAppearMessage(int16_t shForm, uint64_t uid, uint32_t floor,
                                        const std::vector<ActorRecordBytes>& records);
// Message 64 addressed to an actor, with state records.
std::vector<uint8_t> ActorStatusMessage(uint64_t addressed, uint32_t floor,
                                        const std::vector<ActorRecordBytes>& records);
// A state record 148-151 about one uid.
ActorRecordBytes StateRecord(uint16_t ushId, uint64_t uid);
// Record 152: the server's position and goal cell.
ActorRecordBytes PositionRecord(uint64_t uid, float x, float y, int16_t goalX, int16_t goalY);
// Message 361 addressed to an actor: {uid, x, y} entries.
struct t_PosEntry {
  uint64_t uid;
  float x;
  float y;
};
std::vector<uint8_t> PositionListMessage(uint64_t addressed, uint32_t floor,
                                         const std::vector<t_PosEntry>& entries);

// Message 67, the answer to the own move request (48 bytes): result,
// request sequence, actor, the server's current cell, the goal cell,
// direction, speed mode and speed.
struct t_MoveAnswer {
  int16_t result = 0;
  uint32_t sequence = 0;
  uint64_t uid = 0;
  int16_t currentX = 0, currentY = 0;
  int16_t goalX = 0, goalY = 0;
  int8_t dir = 0;
  int8_t speedMode = 1;
  float speed = 1.0f;
};
std::vector<uint8_t> MoveAnswerMessage(const t_MoveAnswer& answer);

}  // namespace zorvtest
