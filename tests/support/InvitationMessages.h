// The game server's battle-invitation messages as their bytes, written field
// by field from the message tables: 451 (an invitation arrives) and 453 (its
// outcome).
#pragma once

#include <cstdint>
#include <string>

namespace zorvtest {

struct InviteFields {
  uint32_t word = 0;
  uint64_t battleId = 0;
  uint64_t inviterId = 0;
  uint64_t inviteeId = 0;
  uint32_t kind = 1;
  uint32_t id = 0;
  int32_t result = 0;  // 453 only
  std::u16string text1, text2, text3;
};

// 451: header, W at 12, battle at 16, inviter at 24, invitee at 32, kind at
// 40, id at 44, texts 1 and 2 in 64 bytes at 48 and 112 (cut to 32 units, a
// NUL behind them when they are shorter), text 3 with its NUL from 176.
std::string BuildInviteArrive(const InviteFields& f);
// 453: header, inviter at 24, invitee at 32, kind at 40, id at 44, result at
// 48, texts 1 and 2 at 52 and 116, text 3 from 180.
std::string BuildInviteResult(const InviteFields& f);

}  // namespace zorvtest
