/*
 * Scripts a short scene for two speakers as one message and starts it when the storyteller is
 * checked or a walk ends beside it. SkitWriter appends records to a byte buffer in the order the
 * scene plays, and its Message closes the run and copies it behind a fresh header. Both ways of
 * starting share SampleSkitMessage, so they send the same script. No SkitTeller method changes any
 * state, so the scene can be started any number of times, and each of them returns nothing while
 * m_bAnswer is off.
 */
#include "loopback/SkitTeller.h"

#include "loopback/ActorCheckAnswer.h"
#include "loopback/EventSpot.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/ShopAnswers.h"

#include <Net_LeBytes.h>

#include <cstring>

namespace loopback {

const std::u16string SkitTeller::kLines[2] = {u"昔この広場には大きな市が立ったそうな。", u"その話、もっと聞かせてください！"};

namespace {

constexpr size_t kCheckSize = 48;
constexpr uint32_t kCheckDone = 0;
constexpr uint8_t kWait = 1;
// The balloon record's fields.
constexpr size_t kBalloonBytes = 244, kTextAt = 40, kTextChars = 90;

class SkitWriter {
 public:
  // The first 24 bytes only reserve the header's room, so that offsets here equal those in the
  // finished message; Message copies from 24 on.
  SkitWriter() : m_Bytes(32, 0) {
    qvk::NPutLE32(&m_Bytes[24], SkitTeller::kSkitId);
    qvk::NPutLE32(&m_Bytes[28], SkitTeller::kSkitValue);
  }
  // The pointer goes into the growing buffer and may dangle after the next Record call, so fill
  // one record before starting another. The size is stored in 4-byte units and must be a multiple
  // of 4: 244 bytes are written as 61.
  uint8_t* Record(uint16_t ushId, size_t uSize) {
    const size_t uAt = m_Bytes.size();
    m_Bytes.resize(uAt + uSize, 0);
    qvk::NPutLE16(&m_Bytes[uAt], ushId);
    qvk::NPutLE16(&m_Bytes[uAt + 2], static_cast<uint16_t>(uSize / 4));
    return &m_Bytes[uAt];
  }
  // Record 212: the face's skin kind 1, sex 1 (male), size 2 (middle), the
  // hair and eye styles.
  void Face(uint32_t dwFaceId, uint8_t byHair, uint8_t byEyes) {
    uint8_t* r = Record(212, 28);
    qvk::NPutLE32(r + 4, dwFaceId);
    r[8] = 1;
    r[12] = 1;
    r[16] = 2;
    // The eyes come before the hair in the record, the reverse of the parameter order.
    r[20] = byEyes;
    r[24] = byHair;
  }
  // Record 213: the character with its face fades in at the stage point.
  void Enter(uint32_t dwChara, uint32_t dwFaceId, const int16_t (&at)[2], uint8_t byWait) {
    uint8_t* r = Record(213, 32);
    qvk::NPutLE32(r + 4, dwChara);
    qvk::NPutLE32(r + 8, dwFaceId);
    qvk::NPutLE32(r + 12, 0xFFFFFFFFu);  // its default expression
    qvk::NPutLE16(r + 20, static_cast<uint16_t>(at[0]));
    qvk::NPutLE16(r + 22, static_cast<uint16_t>(at[1]));
    r[28] = byWait;
  }
  // Record 218: a line revealed at 80 ms a character, closed 2.5 s after
  // its last one or by the player's input; the skit waits for it.
  void Say(uint32_t dwChara, const std::u16string& text, const int16_t (&at)[2]) {
    uint8_t* r = Record(218, kBalloonBytes);
    qvk::NPutLE32(r + 4, dwChara);
    qvk::NPutLE32(r + 32, 35);  // the balloon font
    qvk::NPutLE16(r + 36, static_cast<uint16_t>(at[0]));
    qvk::NPutLE16(r + 38, static_cast<uint16_t>(at[1]));
    // At most 89 characters are copied, so the zero fill leaves a terminator in the 90-character
    // field. That field ends at 40 + 180 = 220, where the reveal time begins; a longer line is
    // cut.
    for (size_t i = 0; i < text.size() && i < kTextChars - 1; ++i) qvk::NPutLE16(r + kTextAt + 2 * i, text[i]);
    qvk::NPutLE32(r + 220, 80);
    r[232] = 1;
    qvk::NPutLE32(r + 236, 2500);
    r[240] = kWait;
  }
  // Record 214: the character fades out.
  void Leave(uint32_t dwChara, uint8_t byWait) {
    uint8_t* r = Record(214, 16);
    qvk::NPutLE32(r + 4, dwChara);
    r[12] = byWait;
  }
  // Addressed to the actor on the floor.
  std::vector<uint8_t> Message(uint64_t qwActor, uint32_t dwFloorId) {
    // The end record has to be in the buffer before its size is taken for the message.
    Record(0, 4);  // the run's end
    std::vector<uint8_t> message = GameAnswer(423, m_Bytes.size(), 0xFFFFFFFF);
    qvk::NPutLE32(&message[12], dwFloorId);
    qvk::NPutLE64(&message[16], qwActor);
    std::memcpy(&message[24], &m_Bytes[24], m_Bytes.size() - 24);
    return message;
  }

 private:
  std::vector<uint8_t> m_Bytes;
};

}  // namespace

std::vector<uint8_t> SampleSkitMessage(uint64_t qwActor, uint32_t dwFloorId) {
  SkitWriter skit;
  skit.Face(1, 0, 0);
  skit.Face(2, 5, 1);
  // The first entry carries no wait, so the second runs alongside it, and the wait on the second
  // holds back the first line. The two exits below are paired in the same way.
  skit.Enter(SkitTeller::kTeller, 1, SkitTeller::kTellerAt, 0);
  skit.Enter(SkitTeller::kListener, 2, SkitTeller::kListenerAt, kWait);
  skit.Say(SkitTeller::kTeller, SkitTeller::kLines[0], SkitTeller::kTellerLineAt);
  skit.Say(SkitTeller::kListener, SkitTeller::kLines[1], SkitTeller::kListenerLineAt);
  skit.Leave(SkitTeller::kTeller, 0);
  skit.Leave(SkitTeller::kListener, kWait);
  return skit.Message(qwActor, dwFloorId);
}

std::vector<std::vector<uint8_t>> SkitTeller::Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2]) const {
  if (!m_bAnswer) return {};
  return {StandingNpcMessage(kTellerId, u"語り部", dwFloorId, static_cast<int16_t>(ashCell[0] + kCellsAside),
                             static_cast<int16_t>(ashCell[1] + kCellsAside))};
}

std::vector<std::vector<uint8_t>> SkitTeller::StartFor(const std::vector<uint8_t>& check, uint32_t dwFloorId) const {
  // The size test stands first because the reads at 12 and 24 below rely on it.
  if (!m_bAnswer || check.size() < kCheckSize || qvk::NGetLE64(&check[24]) != kTellerId) return {};
  std::vector<uint8_t> done = ActorCheckAnswer(check, dwFloorId, 0);
  // The word at 12 is the answer's kind; 0 ends the check instead of opening a menu, and this
  // answer goes out ahead of the skit.
  qvk::NPutLE32(&done[12], kCheckDone);
  return {done, SampleSkitMessage(qvk::NGetLE64(&check[12]), dwFloorId)};
}

std::vector<uint8_t> SkitTeller::StartOnWalk(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2],
                                             uint32_t dwFloorId) const {
  if (!m_bAnswer || !MoveEndsNear(move, ashFirstCell[0] + kCellsAside, ashFirstCell[1] + kCellsAside)) return {};
  return SampleSkitMessage(move.U("actor_id"), dwFloorId);
}

std::vector<uint8_t> SkitTeller::EndFor(const std::vector<uint8_t>& request) const {
  constexpr uint16_t kEndRequest = 424;
  if (!m_bAnswer || request.size() < 36 || qvk::NGetLE16(&request[1]) != kEndRequest ||
      qvk::NGetLE32(&request[24]) != kSkitId)
    return {};
  std::vector<uint8_t> end = GameAnswer(208, 112, 0xFFFFFFFF);
  qvk::NPutLE32(&end[108], kSkitId);
  return end;
}

}  // namespace loopback
