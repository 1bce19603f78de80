/*
 * Plays the server side of one chat room by turning a request into a list of ready messages.
 * Answer checks the length, then updates the stored owner, name, password and members before Info
 * or Update writes them out. The walking character is not stored as a member: its id comes with
 * each call and is appended when a message is built.
 */
#include "loopback/ChatRoomAnswers.h"

#include "loopback/ActorCheckAnswer.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/WireText.h"

#include <Net_LeBytes.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr uint16_t kHead = 192, kMember = 193, kEnd = 194;
constexpr uint16_t kPlayerAction = 200;
constexpr uint32_t kJoinAction = 12;

// The second word is the record's length in 32-bit words, itself included: 12 bytes with a member
// id give 3, a bare 4-byte record gives 1.
void PutRecord(std::vector<uint8_t>& m, uint16_t ushId, const uint64_t* pMember) {
  const size_t at = m.size();
  m.resize(at + (pMember != nullptr ? 12 : 4), 0);
  NPutLE16(&m[at], ushId);
  NPutLE16(&m[at + 2], pMember != nullptr ? 3 : 1);
  if (pMember != nullptr) NPutLE64(&m[at + 4], *pMember);
}

// The run's end and the message's final size.
void Finish(std::vector<uint8_t>& m) {
  m.resize(m.size() + 4, 0);
  NPutLE16(&m[3], static_cast<uint16_t>(m.size()));
}

// The default covers 354 and 358; the latter needs its 32 bytes because Answer copies 12 to 31
// from it.
size_t RequestSize(uint16_t ushType) {
  switch (ushType) {
    case 348:
      return 108;
    case kPlayerAction:
      return 44;
    case 352:
      return 116;
    default:
      return 32;
  }
}

}  // namespace

bool ChatRoomAnswers::IsRoomRequest(uint16_t ushType) {
  return ushType == kPlayerAction || ushType == 348 || ushType == 352 || ushType == 354 || ushType == 358;
}

std::vector<uint8_t> ChatRoomAnswers::Info(uint32_t dwMsgNo, uint64_t qwOther) const {
  std::vector<uint8_t> m = GameAnswer(349, 112, dwMsgNo);
  NPutLE32(&m[16], kRoom);
  NPutLE64(&m[20], m_qwOwner);
  PutText(m, 32, m_Name, 31);
  PutText(m, 96, m_Password, 7);
  for (const uint64_t& id : m_Members) PutRecord(m, kMember, &id);
  PutRecord(m, kMember, &qwOther);
  Finish(m);
  return m;
}

// Unlike in Info, the member records stand between a head and an end record.
std::vector<uint8_t> ChatRoomAnswers::Update(uint64_t qwOther) const {
  std::vector<uint8_t> m = GameAnswer(351, 124, 0xFFFFFFFF);
  NPutLE32(&m[16], kRoom);
  NPutLE64(&m[24], m_qwOwner);
  PutText(m, 32, m_Name, 31);
  PutText(m, 96, m_Password, 7);
  PutRecord(m, kHead, nullptr);
  for (const uint64_t& id : m_Members) PutRecord(m, kMember, &id);
  PutRecord(m, kMember, &qwOther);
  PutRecord(m, kEnd, nullptr);
  Finish(m);
  return m;
}

std::vector<std::vector<uint8_t>> ChatRoomAnswers::Answer(const std::vector<uint8_t>& request, uint64_t qwOtherId) {
  const uint16_t ushType = NGetLE16(&request[1]);
  if (request.size() < RequestSize(ushType)) return {};
  const uint32_t dwMsgNo = NGetLE32(&request[5]);
  switch (ushType) {
    case kPlayerAction:
      // Joining the walking character's room: the action is done, the client enters.
      if (NGetLE32(&request[36]) == kJoinAction && NGetLE64(&request[28]) == qwOtherId)
        return {PlayerActionDone(request, dwMsgNo)};
      return {};
    case 348: {
      const uint64_t qwOwn = NGetLE64(&request[16]);
      // Only a zero here replaces the settings; any other value enters the room with those stored
      // before.
      if (NGetLE32(&request[12]) == 0) {
        m_qwOwner = qwOwn;
        m_Name = GetText(request, 28, 32);
        m_Password = GetText(request, 92, 8);
      }
      // Assigned, not appended, so entering twice lists the character once.
      m_Members = {qwOwn};
      return {Info(dwMsgNo, qwOtherId)};
    }
    case 352: {
      m_qwOwner = NGetLE64(&request[28]);
      m_Name = GetText(request, 36, 32);
      m_Password = GetText(request, 100, 8);
      std::vector<uint8_t> result = GameAnswer(353, 16, dwMsgNo);
      // The direct answer carries the request's number and goes before the update, which has
      // 0xFFFFFFFF in its place.
      return {result, Update(qwOtherId)};
    }
    case 354:
      // Owner, name and password stay for a later entry.
      m_Members.clear();
      return {GameAnswer(355, 16, 0xFFFFFFFF)};
    default: {
      std::vector<uint8_t> face = GameAnswer(359, 32, 0xFFFFFFFF);
      std::copy(request.begin() + 12, request.begin() + 32, face.begin() + 12);
      return {face};
    }
  }
}

}  // namespace loopback
