/*
 * Holds one party in memory and turns each request into the messages that answer it. Founding,
 * inviting and leaving change the member list first and build the state message afterwards, so the
 * state shows the result of the request. Join is the one place that adds members and picks the
 * leader.
 */
#include "loopback/PartyAnswers.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/WireText.h"

#include <Net_LeBytes.h>

#include <algorithm>

using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kNameUnits = 32;
constexpr size_t kPartyNameUnits = 12;

// The least size of each request the party reads.
size_t RequestSize(uint16_t ushType) {
  // The sizes cover the furthest field read: an invitation has an 8-byte id at 28, so 36.
  switch (ushType) {
    case 179:
      return 52;
    case 183:
      return 36;
    default:
      return 28;
  }
}

}  // namespace

bool PartyAnswers::IsPartyRequest(uint16_t ushType) {
  return ushType == 179 || ushType == 181 || ushType == 183 || ushType == 197;
}

void PartyAnswers::Join(uint64_t qwId, const std::u16string& name, uint32_t dwArea) {
  // Joining again is harmless: a listed id keeps its place, name and area, so repeated invitations
  // add no second entry.
  const bool bListed = std::any_of(m_Members.begin(), m_Members.end(),
                                   [qwId](const t_Member& m) { return m.m_qwId == qwId; });
  if (!bListed) m_Members.push_back({qwId, name, dwArea});
  if (m_qwLeader == 0) m_qwLeader = qwId;
}

std::vector<uint64_t> PartyAnswers::MemberIds() const {
  std::vector<uint64_t> ids;
  for (const t_Member& member : m_Members) ids.push_back(member.m_qwId);
  return ids;
}

std::vector<uint8_t> PartyAnswers::State() const {
  std::vector<uint8_t> m = GameAnswer(196, 72, 0xFFFFFFFF);
  NPutLE32(&m[20], kNumber);
  NPutLE64(&m[24], m_qwLeader);
  NPutLE16(&m[32], static_cast<uint16_t>(m_Members.size()));
  PutText(m, 44, m_Name, kPartyNameUnits);
  for (const t_Member& member : m_Members) {
    // Each member takes 84 bytes, 21 units of 4: the id at 4, the name at 12 and the area at 76.
    const size_t at = m.size();
    m.resize(at + 84, 0);
    NPutLE16(&m[at], 101);
    NPutLE16(&m[at + 2], 84 / 4);
    NPutLE64(&m[at + 4], member.m_qwId);
    PutText(m, at + 12, member.m_Name, kNameUnits);
    NPutLE32(&m[at + 76], member.m_dwArea);
  }
  m.resize(m.size() + 4, 0);
  // Set last, when the size is final: two members give 72 + 2 * 84 + 4 = 244.
  NPutLE16(&m[3], static_cast<uint16_t>(m.size()));
  return m;
}

std::vector<std::vector<uint8_t>> PartyAnswers::Answer(const std::vector<uint8_t>& request,
                                                       const std::u16string& ownName, uint64_t qwOtherId,
                                                       const std::u16string& otherName) {
  // The first test protects the read of the type; the second covers the fixed fields up to byte
  // 24, as the least size is 28.
  if (request.size() < 5 || request.size() < RequestSize(qvk::NGetLE16(&request[1]))) return {};
  const uint16_t ushType = qvk::NGetLE16(&request[1]);
  const uint32_t dwMsgNo = NGetLE32(&request[5]);
  const uint32_t dwArea = NGetLE32(&request[12]);
  const uint64_t qwOwn = NGetLE64(&request[16]);
  switch (ushType) {
    case 179: {
      // Founding drops the former party, so the founder becomes the only member and the leader.
      m_Members.clear();
      m_qwLeader = 0;
      m_Name = GetText(request, 24, kPartyNameUnits);
      Join(qwOwn, ownName, dwArea);
      std::vector<uint8_t> res = GameAnswer(180, 72, dwMsgNo);
      NPutLE32(&res[24], kNumber);
      NPutLE64(&res[28], qwOwn);
      PutText(res, 44, m_Name, kPartyNameUnits);
      return {res, State()};
    }
    case 183: {
      const uint64_t qwInvited = NGetLE64(&request[28]);
      std::vector<uint8_t> res = GameAnswer(184, 100, dwMsgNo);
      PutText(res, 36, qwInvited == qwOtherId ? otherName : u"", kNameUnits);
      if (qwInvited != qwOtherId) {
        // Stored as 16 bits, -73 goes out as 0xFFB7. The party stays as it was.
        NPutLE16(&res[10], static_cast<uint16_t>(-73));
        return {res};
      }
      std::vector<uint8_t> result = GameAnswer(185, 36, 0xFFFFFFFF);
      NPutLE64(&result[28], qwInvited);
      // The asker joins before the guest, so an invitation without a party starts one with the
      // asker as leader.
      Join(qwOwn, ownName, dwArea);
      Join(qwInvited, otherName, dwArea);
      return {res, result, State()};
    }
    case 181: {
      std::vector<uint8_t> res = GameAnswer(182, 28, dwMsgNo);
      NPutLE64(&res[16], qwOwn);
      // The whole party ends, also for the other member; the state that follows has no members and
      // leader 0.
      m_Members.clear();
      m_qwLeader = 0;
      return {res, State()};
    }
    default:
      return {State()};
  }
}

}  // namespace loopback
