// The party state message (196) read into plain data: its head, the steps
// of its record run in order (members and events) and the quest. The run is
// checked whole before anything is taken, so a damaged message changes
// nothing; a run without end throws the loop guard's exception.
#pragma once

#include "CPartyMemberCl.h"
#include "CPenDataCl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr uint16_t kTypePartyState = 196;
constexpr size_t kPartyStateRunAt = 72;

enum EPartyRecord : uint16_t {
  kPartyRecMember = 101,
  kPartyRecEvent = 102,
  kPartyRecQuest = 103,
  kPartyRecCompanion = 104,
  kPartyRecItem = 105,
};

// A member record (101) or an event record (102: joined 1, left 2, 3,
// removed 4; the member's id and name).
struct t_PartyStep {
  uint16_t m_ushKind = 0;
  uint32_t m_dwEvent = 0;
  CPartyMemberCl m_Member;
};

struct t_PartyState {
  uint32_t m_dwWord1 = 0;
  uint32_t m_dwNumber = 0;
  uint64_t m_qwLeader = 0;
  int16_t m_shCount = 0;
  uint8_t m_byChanges = 0;
  uint32_t m_dwWord2 = 0;
  int8_t m_cExpMode = 0;
  int8_t m_cLootMode = 0;
  int8_t m_cFollowMode = 0;
  uint8_t m_byRename = 0;
  std::u16string m_Name;
  // Some member record carries the own id.
  bool m_bListsOwn = false;
  // Members (only with a member count above 0, each id once) and events.
  std::vector<t_PartyStep> m_Steps;
  // Made by a quest record with both texts (member count above 0).
  std::unique_ptr<CPenDataCl> m_pQuest;
};

// False for a message shorter than its head or a damaged run.
bool ReadPartyState(const uint8_t* pMsg, size_t uSize, uint64_t qwOwnId, t_PartyState& out);
