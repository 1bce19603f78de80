// A battle action request: walk to a point, then play a battle action of
// the battle action data. It travels between client and game server as
// record 90.
#pragma once

#include <cstddef>
#include <cstdint>

struct t_BtlActReq {
  float fX = 0.0f;
  float fY = 0.0f;       // floating actors only
  uint32_t dwDir = 6;    // 2 toward smaller x, 6 toward larger x
  uint32_t dwId = 0;     // battle action id: 1 a plain walk, 3 falling down
  int32_t nWait = 0;     // frames to wait after the parts have ended
  uint32_t dwFlags = 0;  // bit 0 walk slowly, bit 3 jump to the point at once
  uint64_t qwTarget = 0;
  uint32_t dwHitMode = 2;
  uint32_t dwKey = 0;  // effect key; it does not travel
  uint32_t dwVoice = 0;
};

constexpr uint32_t kBtlActWalk = 1;
constexpr uint32_t kBtlActDown = 3;
constexpr uint32_t kBtlWalkSlow = 1u << 0;
constexpr uint32_t kBtlWalkJump = 1u << 3;

// Record 90: {id 90, 13 words} uid, then the request's words.
constexpr uint16_t kBtlActRecordId = 90;
constexpr size_t kBtlActRecordSize = 52;

// Writes the record of the acting actor's uid into 52 bytes.
void WriteBtlActRecord(uint8_t* pOut, uint64_t qwUid, const t_BtlActReq& req);
// Reads a record of at least 52 bytes: the point is kept on the field
// (x 0 ... 1600, y -300 ... 0); the effect key is 0.
t_BtlActReq ReadBtlActRecord(const uint8_t* pRecord, uint64_t* pUid = nullptr);
