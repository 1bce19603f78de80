/*
 * Reads the party state message in two passes: CChunkRun::Check goes over the record run with the
 * minimum size of each kind, and only then are the head and the records taken. ReadRecord picks
 * the reader by the record's kind. Companions and items are attached to a quest that was read
 * before them, so the order of the records matters.
 */
#include "PartyStateMessage.h"

#include "CChunkRun.h"
#include "WireText.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

#include <algorithm>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr size_t kNameUnits = 32;
constexpr size_t kPartyNameUnits = 14;
constexpr size_t kDescriptionUnits = 182;

// What each record's reader needs; other kinds are skipped.
size_t PartyRecordMinSize(uint16_t ushKind) {
  // Each size is the end of the last field its reader touches, because the readers test no bounds
  // themselves: a member's rank at 80 ends at 84, a quest's last byte at 516 makes 517. A reader
  // that takes a further field needs a larger number here.
  switch (ushKind) {
    case kPartyRecMember:
      return 84;
    case kPartyRecEvent:
      return 80;
    case kPartyRecQuest:
      return 517;
    case kPartyRecCompanion:
      return 12;
    case kPartyRecItem:
      return 20;
    default:
      return 0;
  }
}

void ReadMember(const uint8_t* r, t_PartyState& out) {
  CPartyMemberCl member;
  member.m_qwId = NGetLE64(r + 4);
  member.m_Name = ReadWireText(r + 12, kNameUnits);
  member.m_dwAreaWord = NGetLE32(r + 76);
  member.m_nRank = static_cast<int32_t>(NGetLE32(r + 80));
  // The first record of a member wins and a repeated id is dropped. Only member steps are
  // compared, so an event about the same id does not keep the member out.
  const bool bListed = std::any_of(out.m_Steps.begin(), out.m_Steps.end(), [&](const t_PartyStep& s) {
    return s.m_ushKind == kPartyRecMember && s.m_Member.m_qwId == member.m_qwId;
  });
  if (!bListed) out.m_Steps.push_back({kPartyRecMember, 0, member});
}

void ReadEvent(const uint8_t* r, t_PartyState& out) {
  t_PartyStep step;
  step.m_ushKind = kPartyRecEvent;
  step.m_dwEvent = NGetLE32(r + 4);
  step.m_Member.m_qwId = NGetLE64(r + 8);
  step.m_Member.m_Name = ReadWireText(r + 16, kNameUnits);
  out.m_Steps.push_back(step);
}

void ReadQuest(const uint8_t* r, t_PartyState& out) {
  if (out.m_pQuest != nullptr) return;
  auto pQuest = std::make_unique<CPenDataCl>();
  pQuest->m_Title = ReadWireText(r + 4, kNameUnits);
  pQuest->m_Second = ReadWireText(r + 68, kNameUnits);
  // Without both texts no quest is made, and companions and items that follow find none to join
  // and are skipped.
  if (pQuest->m_Title.empty() || pQuest->m_Second.empty()) return;
  pQuest->m_Description = ReadWireText(r + 132, kDescriptionUnits);
  pQuest->m_dwWord1 = NGetLE32(r + 496);
  pQuest->m_nLimitCode = static_cast<int32_t>(NGetLE32(r + 500));
  // The message's value is multiplied into milliseconds, so 90 becomes 90000.
  pQuest->m_dwDurationMs = NGetLE32(r + 504) * 1000u;
  pQuest->m_dwWord2 = NGetLE32(r + 508);
  pQuest->m_dwWord3 = NGetLE32(r + 512);
  pQuest->m_byRunning = r[516];
  out.m_pQuest = std::move(pQuest);
}

void ReadRecord(const uint8_t* r, t_PartyState& out) {
  // The count is signed; at 0 or below, member and quest records are passed over while events are
  // still taken.
  const bool bRecord = out.m_shCount > 0;
  switch (t_ChunkDataHead::GetId(r)) {
    case kPartyRecMember:
      if (bRecord) ReadMember(r, out);
      break;
    case kPartyRecEvent:
      ReadEvent(r, out);
      break;
    case kPartyRecQuest:
      if (bRecord) ReadQuest(r, out);
      break;
    case kPartyRecCompanion:
      if (out.m_pQuest != nullptr) out.m_pQuest->m_Companions.push_back(NGetLE64(r + 4));
      break;
    case kPartyRecItem:
      if (out.m_pQuest != nullptr) {
        t_PenItemOne item;
        std::copy(r + 4, r + 20, item.begin());
        out.m_pQuest->m_Items.push_back(item);
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool ReadPartyState(const uint8_t* pMsg, size_t uSize, uint64_t qwOwnId, t_PartyState& out) {
  if (uSize < kPartyStateRunAt) return false;
  // A message that ends with its head has no records.
  const bool bRun = uSize > kPartyStateRunAt;
  if (bRun && !CChunkRun::Check(pMsg, uSize, kPartyStateRunAt, __FILE__, __LINE__, PartyRecordMinSize))
    return false;
  // Clears what an earlier reading left in out; the readers below append steps and keep a quest
  // that is already there. It comes after the checks so that a refused message leaves out as it
  // was.
  out = t_PartyState();
  out.m_dwWord1 = NGetLE32(pMsg + 16);
  out.m_dwNumber = NGetLE32(pMsg + 20);
  out.m_qwLeader = NGetLE64(pMsg + 24);
  out.m_shCount = static_cast<int16_t>(NGetLE16(pMsg + 32));
  out.m_byChanges = pMsg[34];
  out.m_dwWord2 = NGetLE32(pMsg + 36);
  out.m_cExpMode = static_cast<int8_t>(pMsg[40]);
  out.m_cLootMode = static_cast<int8_t>(pMsg[41]);
  out.m_cFollowMode = static_cast<int8_t>(pMsg[42]);
  out.m_byRename = pMsg[43] == 1 ? 1 : 0;
  out.m_Name = ReadWireText(pMsg + 44, kPartyNameUnits);
  if (!bRun) return true;
  CChunkRun run(pMsg, uSize, kPartyStateRunAt, __FILE__, __LINE__);
  while (const uint8_t* pRecord = run.Next()) {
    // Noted apart from ReadRecord, so the own id is seen even when the member count is 0 and the
    // record itself is dropped.
    if (t_ChunkDataHead::GetId(pRecord) == kPartyRecMember && NGetLE64(pRecord + 4) == qwOwnId)
      out.m_bListsOwn = true;
    ReadRecord(pRecord, out);
  }
  return true;
}
