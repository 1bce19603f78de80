// The characters' voices: who may speak, the name of the line a speaker's
// voice set has for the moment, and which line may cut the one playing.
#include "CGameSoundCl.h"

#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <Dx8_CNSeManager2.h>
#include <Sys_CNVec.h>
#include <win32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

// Who speaks a voice: a battle actor (which keeps the voice's state) or a
// field actor, with what the voice rules read of it.
struct t_VoiceSpeaker {
  // Null for a field actor; Speak then has nowhere to keep the handle and kind, so such a voice
  // can't be found again through the speaker.
  CBtlActorCl* pBattle = nullptr;
  bool bOwn = false;
  uint32_t dwKind = 0;
  bool bPartyNpc = false;
  // Points into the actor's own record, not a copy, so a speaker must not outlive the call that
  // built it.
  const uint32_t (*pKind)[6] = nullptr;
  float x = 0.0f;
  float y = 0.0f;
};

namespace {

// The words of a character-kind record the voices read: the body (1 or 2),
// the character-type id, and the word whose second byte is the voice type.
constexpr size_t kBodyWord = 1;
constexpr size_t kTypeIdWord = 2;
constexpr size_t kVoiceTypeWord = 4;
constexpr uint32_t kVoiceDelayMs = 1299;
constexpr uint32_t kPlayerKind = 1;
// A damage voice keeps at least this long against the next damage voice.
constexpr uint32_t kDamageHoldMs = 200;

// The order matters: CanInterruptVoice compares kinds with <, and a damage line gives way to a
// playing voice of kVoicePart or above.
enum : int32_t { kVoiceNone = 0, kVoiceDamage = 1, kVoicePart = 2, kVoiceAttack = 3, kVoiceNumber = 4, kVoiceEvent = 5 };

// The companions' lines, one column for types 5000 and 5001, one for 5002.
constexpr const char* kNumberLines[2][5] = {{"4_0010", "4_0020", "4_0030", "4_0040", "3_0050"},
                                            {"6_0010", "6_0020", "6_0030", "6_0040", "6_0050"}};
// CompanionLine takes the column count from the table type. Both rows must be filled to the same
// length, as a missing entry would be a null pointer that the random pick could hand to
// std::string.
constexpr const char* kDamageLines[2][3] = {{"3_0120", "3_0130", "4_0100"}, {"5_0120", "5_0130", "5_0140"}};
// With one column the pick is rand() % 1, so the line is fixed for each row.
constexpr const char* kPartLines[2][1] = {{"4_0110"}, {"6_0120"}};
constexpr const char* kEventLines[2][1] = {{"4_0120"}, {"6_0130"}};
constexpr const char* kAttackLines[2][11] = {
    {"4_0130", "4_0140", "4_0150", "3_0200", "4_0160", "4_0170", "4_0180", "4_0190", "4_0200", "3_0260", "4_0210"},
    {"5_0170", "5_0180", "5_0190", "5_0200", "5_0210", "5_0220", "6_0140", "6_0150", "6_0160", "6_0170", "6_0180"}};
constexpr const char* kEndLines[2][6] = {{"4_0050", "4_0060", "4_0070", "3_0090", "4_0080", "4_0090"},
                                         {"6_0060", "6_0070", "6_0080", "6_0090", "6_0100", "6_0110"}};
// The numbers the by-number voice 4170 is varied among.
constexpr int32_t kVariedNumbers[3] = {4170, 4180, 4200};

bool IsCompanion(uint32_t dwTypeId) {
  return dwTypeId == 5000 || dwTypeId == 5001 || dwTypeId == 5002;
}

// Enough to tell the two sets apart, because GetVoicePrefix starts every other non-empty prefix
// with 'B'.
bool IsCompanionPrefix(const std::string& prefix) {
  return !prefix.empty() && prefix[0] == 'C';
}

// A companion's line of the table, picked at random.
template <size_t N>
std::string CompanionLine(const std::string& prefix, const char* const (&table)[2][N]) {
  // For "C11", kDamageLines and a random value of 4, row 1 and column 4 % 3 = 1 give "BC005_0130".
  return std::string("BC00") + table[prefix == "C11" ? 1 : 0][static_cast<size_t>(std::rand()) % N];
}

// The line of a voice number (tens of the range's first line + a random step).
std::string NumberedLine(const std::string& prefix, int32_t nFirstTens, int32_t nSteps) {
  // With prefix "BM001_", first tens 401 and 3 steps the result is "BM001_4010", "BM001_4020" or
  // "BM001_4030"; nSteps must not be 0.
  return prefix + std::to_string((nFirstTens + std::rand() % nSteps) * 10);
}

t_VoiceSpeaker BattleSpeaker(CBtlActorCl& actor) {
  return {&actor, actor.m_bOwn, actor.m_dwKind, actor.IsPartyNpc(), &actor.m_adwKindRecord, actor.m_fX, actor.m_fY};
}

t_VoiceSpeaker FieldSpeaker(const CActorCl& actor) {
  return {nullptr,           actor.m_byOwn != 0, actor.m_dwKind,  actor.IsPartyNpc(), &actor.m_adwCharaKind,
          actor.m_fWorldX, actor.m_fWorldY};
}

// The own character speaks, unless a companion of its party stands in the
// field: then one of them at random.
const uint32_t (&SpeakerKind(const CBtlActorCl& own))[6] {
  // Returns a reference into an actor's record, so the caller must use it before that actor can go
  // away. Without a party, a context or a companion among the found members it is the own record.
  const CGameContextCl* pContext = GetGameContext();
  const CPartyDataCl* pParty = own.m_dwPartyId != 0 && pContext != nullptr && pContext->m_pParty != nullptr
                                   ? pContext->m_pParty->FindParty(own.m_dwPartyId)
                                   : nullptr;
  std::vector<const CActorCl*> companions;
  // A non-null pParty implies a non-null pContext, which is why pParty is tested first in the
  // condition.
  for (size_t i = 0; pParty != nullptr && pContext->m_pActorManager != nullptr && i < pParty->m_Members.size(); ++i) {
    const CActorCl* pActor = pContext->m_pActorManager->Find(pParty->m_Members[i].m_qwId);
    if (pActor != nullptr && IsCompanion(pActor->m_adwCharaKind[kTypeIdWord])) companions.push_back(pActor);
  }
  if (companions.empty()) return own.m_adwKindRecord;
  std::shuffle(companions.begin(), companions.end(), std::minstd_rand(static_cast<uint32_t>(std::rand())));
  return companions.front()->m_adwCharaKind;
}

}  // namespace

std::string GetVoicePrefix(const uint32_t (&adwKind)[6]) {
  const uint32_t dwTypeId = adwKind[kTypeIdWord];
  // Companions are recognised by type id before the body is looked at, so their body word doesn't
  // matter.
  if (dwTypeId == 5000 || dwTypeId == 5001) return "C01";
  if (dwTypeId == 5002) return "C11";
  const uint32_t dwBody = adwKind[kBodyWord];
  if (dwBody != 1 && dwBody != 2) return {};
  std::string prefix = dwBody == 1 ? "BM" : "BW";
  // The voice type counts from 0 and the name from 1: a word of 0x0100 gives type 1 and so
  // "BM002_" for body 1. A type above 2 adds no number.
  const uint32_t dwVoiceType = (adwKind[kVoiceTypeWord] >> 8) & 0xFF;
  if (dwVoiceType <= 2) prefix += "00" + std::to_string(dwVoiceType + 1) + "_";
  return prefix;
}

// The own character is decided by its own switch alone, before the party test, so the party switch
// never silences it. Actors that are neither party NPCs nor of the player kind stay silent.
bool CGameSoundCl::MaySpeak(const t_VoiceSpeaker& speaker) const {
  if (!IsVoice1Enabled()) return false;
  if (speaker.bOwn) return m_bVoiceMe;
  return (speaker.bPartyNpc || speaker.dwKind == kPlayerKind) && m_bVoiceParty;
}

// An unknown name returns before anything is played and leaves the actor's voice state as it was.
// Otherwise the new handle and kind replace the old ones, which CanInterruptVoice consults for the
// next line.
uint32_t CGameSoundCl::Speak(const t_VoiceSpeaker& speaker, const std::string& name, int32_t nKind) {
  int nTable = -1;
  int nRow = -1;
  if (!m_Names.Find(name.c_str(), &nTable, &nRow)) return 0;
  const uint32_t dwHandle =
      PlayAt(static_cast<uint32_t>(nTable), static_cast<uint32_t>(nRow), qvk::CNVec3(speaker.x, speaker.y, 0.0f));
  if (speaker.pBattle != nullptr) speaker.pBattle->SetVoiceState(dwHandle, nKind);
  return dwHandle;
}

// May have a side effect: on the paths that cut, the current voice is stopped and the actor's
// state cleared before true is returned. Call it only when the new line is really about to start.
bool CGameSoundCl::CanInterruptVoice(CBtlActorCl* pActor, int32_t nKind) {
  if (pActor == nullptr) return false;
  qvk::CNSeManager2* pSe = GetSeManager();
  if (pSe == nullptr || !pSe->IsPlaying(pActor->m_dwVoiceHandle)) return true;
  const int32_t nCurrent = pActor->m_nVoiceKind;
  if (nKind == kVoiceDamage) {
    // Over a part, attack, number or event line a damage line is refused; only a kind below
    // kVoicePart lets it through, and then without a stop.
    if (nCurrent != kVoiceDamage) return nCurrent < kVoicePart;
    if (timeGetTime() - pActor->m_dwVoiceStart < kDamageHoldMs) return false;
  } else if (nKind != kVoicePart || nCurrent != kVoiceDamage) {
    // Only a part line over a damage line goes on to the stop below; other combinations may start
    // while the current voice keeps playing.
    return true;
  }
  // The stop needs the stored handle, so it has to come before the state is reset to 0.
  pSe->RequestStop(pActor->m_dwVoiceHandle);
  pActor->SetVoiceState(0, kVoiceNone);
  return true;
}

uint32_t CGameSoundCl::PlayDamageVoice(CBtlActorCl* pActor) {
  if (pActor == nullptr) return 0;
  const t_VoiceSpeaker speaker = BattleSpeaker(*pActor);
  const std::string prefix = GetVoicePrefix(*speaker.pKind);
  // CanInterruptVoice stands last because it can stop the current voice; a speaker that is muted
  // or has no voice set must not lose the one it has.
  if (!MaySpeak(speaker) || prefix.empty() || !CanInterruptVoice(pActor, kVoiceDamage)) return 0;
  const std::string name = IsCompanionPrefix(prefix) ? CompanionLine(prefix, kDamageLines) : NumberedLine(prefix, 401, 3);
  return Speak(speaker, name, kVoiceDamage);
}

uint32_t CGameSoundCl::PlayActionPartVoice(CBtlActorCl* pActor) {
  if (pActor == nullptr) return 0;
  const t_VoiceSpeaker speaker = BattleSpeaker(*pActor);
  const std::string prefix = GetVoicePrefix(*speaker.pKind);
  if (!MaySpeak(speaker) || prefix.empty() || !CanInterruptVoice(pActor, kVoicePart)) return 0;
  return Speak(speaker, IsCompanionPrefix(prefix) ? CompanionLine(prefix, kPartLines) : prefix + "4040", kVoicePart);
}

uint32_t CGameSoundCl::PlayAttackVoice(CBtlActorCl* pActor, int32_t nAttackType) {
  if (pActor == nullptr) return 0;
  const t_VoiceSpeaker speaker = BattleSpeaker(*pActor);
  const std::string prefix = GetVoicePrefix(*speaker.pKind);
  if (!MaySpeak(speaker) || prefix.empty()) return 0;
  std::string name;
  // A companion ignores the attack type. A party NPC draws from the whole range 4060 to 4160,
  // which the other speakers split by type: 4060 to 4090 for 0 and 1, 4100 to 4130 for 2, 4140 to
  // 4160 for the rest.
  if (IsCompanionPrefix(prefix))
    name = CompanionLine(prefix, kAttackLines);
  else if (!speaker.bOwn && speaker.bPartyNpc)
    name = NumberedLine(prefix, 406, 11);
  else if (nAttackType == 0 || nAttackType == 1)
    name = NumberedLine(prefix, 406, 4);
  else if (nAttackType == 2)
    name = NumberedLine(prefix, 410, 4);
  else
    name = NumberedLine(prefix, 414, 3);
  return Speak(speaker, name, kVoiceAttack);
}

uint32_t CGameSoundCl::PlayVoiceById(CBtlActorCl* pActor, int32_t nVoice) {
  if (pActor == nullptr || nVoice == 0) return 0;
  const t_VoiceSpeaker speaker = BattleSpeaker(*pActor);
  const std::string prefix = GetVoicePrefix(*speaker.pKind);
  if (!MaySpeak(speaker) || prefix.empty()) return 0;
  // For a companion the number only has to be non-zero; the line itself is random.
  if (IsCompanionPrefix(prefix)) return Speak(speaker, CompanionLine(prefix, kNumberLines), kVoiceNumber);
  if (nVoice == kVariedNumbers[0]) nVoice = kVariedNumbers[std::rand() % 3];
  char szNumber[16];
  // Pads to four digits, so 50 becomes "0050"; 16 bytes hold any 32-bit value with its sign.
  std::snprintf(szNumber, sizeof szNumber, "%04d", nVoice);
  return Speak(speaker, prefix + szNumber, kVoiceNumber);
}

uint32_t CGameSoundCl::PlayEventVoice(CBtlActorCl* pBattle, const CActorCl* pField) {
  if (pBattle == nullptr && pField == nullptr) return 0;
  // When both actors are given, the battle actor speaks and the field actor is ignored.
  const t_VoiceSpeaker speaker = pBattle != nullptr ? BattleSpeaker(*pBattle) : FieldSpeaker(*pField);
  const std::string prefix = GetVoicePrefix(*speaker.pKind);
  if (!MaySpeak(speaker) || prefix.empty()) return 0;
  if (pBattle != nullptr) {
    // Stopped here because Speak overwrites the handle, after which the old voice could no longer
    // be reached. The checks above come first, so a refused event leaves the current voice alone.
    StopSe(pBattle->m_dwVoiceHandle);
    pBattle->SetVoiceState(0, kVoiceNone);
  }
  return Speak(speaker, IsCompanionPrefix(prefix) ? CompanionLine(prefix, kEventLines) : prefix + "4050", kVoiceEvent);
}

void CGameSoundCl::PlayBattleEndVoice(CBtlActorCl& own) {
  if (!IsVoice1Enabled() || !own.m_bOwn) return;
  const std::string prefix = GetVoicePrefix(SpeakerKind(own));
  if (prefix.empty()) return;
  std::string name;
  if (IsCompanionPrefix(prefix)) {
    name = CompanionLine(prefix, kEndLines);
  } else {
    const int32_t nMax = own.GetGaugeMax();
    // A maximum of 0 counts as 0 percent and avoids the division. The integer division rounds
    // down: 50 of 150 is 33 and takes the lowest band, 51 of 150 is 34 and takes the middle one.
    const int32_t nPercent = nMax != 0 ? own.GetGaugeValue() * 100 / nMax : 0;
    // The frame counter's parity serves as the coin toss between the two lines of a band.
    const bool bOdd = (m_dwFrame & 1u) != 0;
    const char* pszLine = nPercent < 34 ? (bOdd ? "3010" : "3020")
                          : nPercent < 67 ? (bOdd ? "3030" : "3040")
                                          : (bOdd ? "3050" : "3060");
    name = prefix + pszLine;
  }
  int nTable = -1, nRow = -1;
  if (!m_Names.Find(name.c_str(), &nTable, &nRow)) return;
  // Queued by table and row instead of going through Speak, so there is no handle yet; the actor's
  // state is therefore cleared rather than tied to this line.
  m_Queue.push_back({static_cast<uint32_t>(nTable), static_cast<uint32_t>(nRow), kVoiceDelayMs});
  own.SetVoiceState(0, kVoiceNone);
}
