/*
 * Plays the master server's part for a client under test: it builds the answers to the engine
 * login and to the game's own requests as raw little-endian bytes. A received message is first
 * decoded into the log, and the answer step then reads the newest log entry. Types below 51 go to
 * the base class once the login result and room list are prepared, the others to the game switch.
 * The public result fields, character list and select data shape what goes out. An accepted create
 * adds to the character list, so the next list answer shows it.
 */
#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>
#include <Sys_TNSecureStrBuff.h>

#include <algorithm>
#include <cstring>

using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kSlotFields = 248;
constexpr size_t kMakeParamBlock = 160;

// Writes no terminator: it relies on the target being zeroed already and on uMax leaving room for
// one.
void PutText16(uint8_t* p, const std::u16string& text, size_t uMax) {
  for (size_t i = 0; i < std::min(text.size(), uMax); ++i) NPutLE16(p + 2 * i, text[i]);
}

// Record 32 of the list: head, 248 field bytes, the second text with its 0,
// padded to whole 4-byte units.
void AppendSlot(std::vector<uint8_t>& out, const t_CharaSlot& slot) {
  // The size is rounded up to a multiple of 4 because the record's head counts it in 4-byte units.
  // An empty text needs 4 + 248 + 2 = 254 bytes, which becomes 256, so the head says 64.
  const size_t uSize = (4 + kSlotFields + 2 * (slot.m_Text.size() + 1) + 3) / 4 * 4;
  const size_t uAt = out.size();
  out.resize(uAt + uSize, 0);
  uint8_t* p = &out[uAt];
  NPutLE16(p, 32);
  NPutLE16(p + 2, static_cast<uint16_t>(uSize / 4));
  uint8_t* f = p + 4;
  NPutLE32(f + 0x14, slot.m_dwTutorialBits);
  NPutLE64(f + 0x18, slot.m_qwId);
  NPutLE32(f + 0x30, slot.m_dwKind);
  NPutLE32(f + 0x34, slot.m_dwSex);
  f[0x3C] = static_cast<uint8_t>(slot.m_acLooks[0]);
  f[0x3D] = static_cast<uint8_t>(slot.m_acLooks[1]);
  f[0x40] = static_cast<uint8_t>(slot.m_acLooks[2]);
  NPutLE32(f + 0x44, slot.m_dwJob);
  // At most 31 characters, 62 bytes from 0x48 to 0x86, so the name keeps a zero character before
  // the numbers at 0x88.
  PutText16(f + 0x48, slot.m_Name, 31);
  for (int i = 0; i < 4; ++i) NPutLE32(f + 0x88 + 4 * i, static_cast<uint32_t>(slot.m_anWhole[i]));
  for (int i = 0; i < 8; ++i) std::memcpy(f + 0x98 + 4 * i, &slot.m_afValues[i], 4);
  PutText16(f + kSlotFields, slot.m_Text, slot.m_Text.size());
}

}  // namespace

// uSize must be at least 12, as the header is written without a check. A caller that later grows
// or cuts the answer has to write the size at byte 3 again.
std::vector<uint8_t> GameAnswer(uint16_t ushType, size_t uSize, uint32_t dwMsgNo, int16_t shResult) {
  std::vector<uint8_t> answer(uSize, 0);
  NPutLE16(&answer[1], ushType);
  NPutLE16(&answer[3], static_cast<uint16_t>(uSize));
  NPutLE32(&answer[5], dwMsgNo);
  NPutLE16(&answer[10], static_cast<uint16_t>(shResult));
  return answer;
}

LoopbackMasterServer::LoopbackMasterServer() {
  m_Characters = ThreeCharacters();
  m_qwLastPlayed = m_Characters[1].m_qwId;
}

std::vector<t_CharaSlot> LoopbackMasterServer::ThreeCharacters() {
  // The values are positional and follow the order of t_CharaSlot's fields, so a field added or
  // moved there shifts them here.
  t_CharaSlot first{0x1000000001ull, u"アリス", u"初めての旅", 1, 2, 1, 0, {}, {12, 4830, 1520, 3},
                    {182, 64, 31, 27, 0, 22, 18, 35}};
  t_CharaSlot second{0x1000000002ull, u"Bob", u"", 1, 1, 3, 0x2, {}, {5, 760, 340, 1}, {96, 120, 14, 12, 0, 30, 41, 16}};
  t_CharaSlot third{0x1000000003ull, u"カイ", u"見習い", 1, 1, 7, 0x1 | 0x4, {}, {1, 0, 100, 0},
                    {60, 40, 10, 10, 0, 10, 10, 10}};
  return {first, second, third};
}

std::vector<uint8_t> LoopbackMasterServer::CharaListAnswer(uint32_t dwMsgNo) const {
  std::vector<uint8_t> answer = GameAnswer(54, 36, dwMsgNo);
  // The list's result travels here at byte 16; the one in the header stays 0.
  NPutLE16(&answer[16], static_cast<uint16_t>(m_shListResult));
  NPutLE32(&answer[20], static_cast<uint32_t>(m_Characters.size()));
  NPutLE32(&answer[24], static_cast<uint32_t>(m_nFreeSlots));
  NPutLE64(&answer[28], m_qwLastPlayed);
  for (const t_CharaSlot& slot : m_Characters) AppendSlot(answer, slot);
  // The closing record: type 0 and a length of one 4-byte unit, its own head.
  answer.insert(answer.end(), {0, 0, 1, 0});
  // Both sizes can be written only now, since the records vary in length with their second text.
  NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  NPutLE32(&answer[12], static_cast<uint32_t>(answer.size()));
  return answer;
}

std::vector<uint8_t> LoopbackMasterServer::SelectAnswer(uint32_t dwMsgNo) const {
  std::vector<uint8_t> answer = GameAnswer(60, 112, dwMsgNo, m_shSelectResult);
  // A refused select still has the full 112 bytes, but nothing beyond the header is filled in.
  if (m_shSelectResult != 0) return answer;
  NPutLE32(&answer[12], m_Select.m_dwRoomNo);
  NPutLE32(&answer[16], m_Select.m_dwWord);
  // Searched from the back, so the latest select request counts; with none in the log the id is 0.
  const auto& chosen =
      std::find_if(m_Log.rbegin(), m_Log.rend(), [](const t_ClientMessage& m) { return m.m_ushType == 59; });
  NPutLE64(&answer[20], chosen != m_Log.rend() ? chosen->U("chara_id") : 0);
  for (int i = 0; i < 5; ++i) NPutLE32(&answer[28 + 4 * i], m_Select.m_adwConnect[i]);
  // Five entries of 12 bytes from byte 52 end exactly at 112, so a sixth would not fit.
  const size_t uCount = std::min<size_t>(m_Select.m_ChatServers.size(), 5);
  NPutLE32(&answer[48], static_cast<uint32_t>(uCount));
  for (size_t i = 0; i < uCount; ++i)
    for (size_t w = 0; w < 3; ++w) NPutLE32(&answer[52 + 12 * i + 4 * w], m_Select.m_ChatServers[i][w]);
  // Only shortens: a larger m_uSelectSize leaves the answer at 112 bytes.
  if (m_uSelectSize < answer.size()) {
    answer.resize(m_uSelectSize);
    NPutLE16(&answer[3], static_cast<uint16_t>(m_uSelectSize));
  }
  return answer;
}

void LoopbackMasterServer::AddMadeCharacter(const t_ClientMessage& request) {
  qvk::TNSecureStrBuff<32, char16_t> record;
  // The name travels as the string buffer object's own bytes, so they are copied into such an
  // object and read back through GetString.
  std::memcpy(&record, request.m_Bytes.data() + 40, sizeof record);
  char16_t name[32] = {};
  record.GetString(name, 32);
  t_CharaSlot made;
  // The id comes from the list's length: after the three sample characters the first made one gets
  // 0x2000000003. It stays unique as long as no entry is taken out.
  made.m_qwId = 0x2000000000ull + m_Characters.size();
  made.m_Name = name;
  made.m_dwSex = static_cast<uint32_t>(request.U("sex"));
  made.m_dwJob = static_cast<uint32_t>(request.U("job"));
  // A beginner: level 1, no experience, a little money, a beginner's values.
  const t_CharaSlot beginner = ThreeCharacters()[2];
  std::copy(std::begin(beginner.m_anWhole), std::end(beginner.m_anWhole), made.m_anWhole);
  std::copy(std::begin(beginner.m_afValues), std::end(beginner.m_afValues), made.m_afValues);
  m_Characters.push_back(made);
  if (m_nFreeSlots > 0) --m_nFreeSlots;
}

std::vector<uint8_t> LoopbackMasterServer::MakeParamAnswer(uint32_t dwMsgNo) {
  std::vector<uint8_t> answer = GameAnswer(62, 12 + 7 * kMakeParamBlock, dwMsgNo);
  for (uint32_t job = 1; job <= 7; ++job) {
    uint8_t* block = &answer[12 + (job - 1) * kMakeParamBlock];
    NPutLE32(block, job);
    // Each word tells its job and place, so a misread offset shows up: word 5 of job 3 is 305.
    for (uint32_t w = 1; w < kMakeParamBlock / 4; ++w) NPutLE32(block + 4 * w, job * 100 + w);
  }
  return answer;
}

bool LoopbackMasterServer::IsAccount(const std::string& account) const {
  return account == m_Account || account == m_Account + m_LoginDomain;
}

void LoopbackMasterServer::OnReceived(const fake::FrameMsg& msg) {
  m_Log.push_back(DecodeClientMessage(ELink::Master, msg.data));
}

void LoopbackMasterServer::Answer(const fake::FrameMsg& msg) {
  if (m_bSilent) return;
  // Relies on OnReceived having logged this same message before; otherwise the entry would belong
  // to an earlier one.
  const t_ClientMessage& decoded = m_Log.back();
  // The result has to be set before the base class answers the login below.
  if (msg.Type() == 32)
    loginResult = m_bAnyAccount || (IsAccount(decoded.Text("account")) && decoded.Text("password") == m_Password)
                      ? 1
                      : m_nWrongPasswordResult;
  if (msg.Type() == 13 && rooms.empty()) rooms.push_back(m_Room);
  if (msg.Type() < 51)
    FakeMasterServer::Answer(msg);
  else
    AnswerGame(msg, decoded);
}

void LoopbackMasterServer::AnswerGame(const fake::FrameMsg& msg, const t_ClientMessage& decoded) {
  const uint32_t dwNo = msg.MsgNo();
  switch (msg.Type()) {
    case 51: {
      std::vector<uint8_t> answer = GameAnswer(52, 96, dwNo, m_shGameLoginResult);
      std::memcpy(&answer[16], msg.data.data() + 32, 70);
      if (!m_GameLoginAccountId.empty()) {
        qvk::TNSecureStrBuff<65> other;
        other.SetString(m_GameLoginAccountId.c_str());
        // The 70 bytes end at 86, before the user id at 88.
        static_assert(sizeof other == 70);
        std::memcpy(&answer[16], &other, 70);
      }
      NPutLE32(&answer[88], m_bGameLoginOtherUser ? msg.fromUid + 1 : msg.fromUid);
      NPutLE32(&answer[92], m_dwGameLoginWord);
      return SendTo(msg.fromUid, answer);
    }
    case 53:
      return SendTo(msg.fromUid, CharaListAnswer(dwNo));
    case 55: {
      // A request that did not decode cleanly is answered with -1 and adds no character, whatever
      // result the test chose.
      const int16_t result = decoded.m_Problem.empty() ? m_shCreateResult : -1;
      if (result == 0 || result == 1) AddMadeCharacter(decoded);
      return SendTo(msg.fromUid, GameAnswer(56, 12, dwNo, result));
    }
    case 57:
      return SendTo(msg.fromUid, GameAnswer(58, 12, dwNo, m_shDeleteResult));
    case 59:
      return SendTo(msg.fromUid, SelectAnswer(dwNo));
    case 61:
      return SendTo(msg.fromUid, MakeParamAnswer(dwNo));
    default:
      return;
  }
}

}  // namespace loopback
