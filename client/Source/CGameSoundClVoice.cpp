// The battle-end voice: which character speaks and the line its voice set
// has for how the battle went.
#include "CGameSoundCl.h"

#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <Dx8_CNSeManager2.h>
#include <win32.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The words of a character-kind record the voices read: the body (1 or 2),
// the character-type id, and the word whose second byte is the voice type.
constexpr size_t kBodyWord = 1;
constexpr size_t kTypeIdWord = 2;
constexpr size_t kVoiceTypeWord = 4;
constexpr uint32_t kVoiceDelayMs = 1299;

// The companions with voice sets of their own.
bool IsCompanion(uint32_t dwTypeId) {
  return dwTypeId == 5000 || dwTypeId == 5001 || dwTypeId == 5002;
}

// The battle-end lines of the companions' two columns.
constexpr const char* kEndLines[2][6] = {{"4_0050", "4_0060", "4_0070", "3_0090", "4_0080", "4_0090"},
                                         {"6_0060", "6_0070", "6_0080", "6_0090", "6_0100", "6_0110"}};

// "C01" or "C11" for a companion, else "BM" or "BW" and "001_" to "003_" by
// the voice type; empty (no voice) for another body.
std::string VoicePrefix(const uint32_t (&adwKind)[6]) {
  const uint32_t dwTypeId = adwKind[kTypeIdWord];
  if (dwTypeId == 5000 || dwTypeId == 5001) return "C01";
  if (dwTypeId == 5002) return "C11";
  const uint32_t dwBody = adwKind[kBodyWord];
  if (dwBody != 1 && dwBody != 2) return {};
  std::string prefix = dwBody == 1 ? "BM" : "BW";
  const uint32_t dwVoiceType = (adwKind[kVoiceTypeWord] >> 8) & 0xFF;
  if (dwVoiceType <= 2) prefix += "00" + std::to_string(dwVoiceType + 1) + "_";
  return prefix;
}

// The own character speaks, unless a companion of its party stands in the
// field: then one of them at random.
const uint32_t (&SpeakerKind(const CBtlActorCl& own))[6] {
  const CGameContextCl* pContext = GetGameContext();
  const CPartyDataCl* pParty = own.m_dwPartyId != 0 && pContext != nullptr && pContext->m_pParty != nullptr
                                   ? pContext->m_pParty->FindParty(own.m_dwPartyId)
                                   : nullptr;
  std::vector<const CActorCl*> companions;
  for (size_t i = 0; pParty != nullptr && pContext->m_pActorManager != nullptr && i < pParty->m_Members.size(); ++i) {
    const CActorCl* pActor = pContext->m_pActorManager->Find(pParty->m_Members[i].m_qwId);
    if (pActor != nullptr && IsCompanion(pActor->m_adwCharaKind[kTypeIdWord])) companions.push_back(pActor);
  }
  if (companions.empty()) return own.m_adwKindRecord;
  std::shuffle(companions.begin(), companions.end(), std::minstd_rand(static_cast<uint32_t>(std::rand())));
  return companions.front()->m_adwCharaKind;
}

}  // namespace

void CGameSoundCl::PlayBattleEndVoice(const CBtlActorCl& own) {
  if (!IsVoice1Enabled() || !own.m_bOwn) return;
  const std::string prefix = VoicePrefix(SpeakerKind(own));
  if (prefix.empty()) return;
  std::string name;
  if (prefix[0] == 'C') {
    name = std::string("BC00") + kEndLines[prefix == "C11" ? 1 : 0][std::rand() % 6];
  } else {
    const int32_t nMax = own.GetGaugeMax();
    const int32_t nPercent = nMax != 0 ? own.GetGaugeValue() * 100 / nMax : 0;
    const bool bOdd = (m_dwFrame & 1u) != 0;
    const char* pszLine = nPercent < 34 ? (bOdd ? "3010" : "3020")
                          : nPercent < 67 ? (bOdd ? "3030" : "3040")
                                          : (bOdd ? "3050" : "3060");
    name = prefix + pszLine;
  }
  int nTable = -1, nRow = -1;
  if (!m_Names.Find(name.c_str(), &nTable, &nRow)) return;
  m_Queue.push_back({static_cast<uint32_t>(nTable), static_cast<uint32_t>(nRow), kVoiceDelayMs});
}
