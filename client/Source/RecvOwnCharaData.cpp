/*
 * Turns one character state message into calls on the state hooks and lines in the chat.
 * RecvOwnCharaData checks the whole run against MinSize, finds the character the message is about,
 * and builds a CCharaState that lives for this one message. Its Apply then takes the records in
 * order and dispatches on their id. Some records act on the message's character, others carry an
 * id of their own that ById resolves to a battle or a field actor. Field reads in Apply have no
 * bounds check, so they rely on the size check made beforehand.
 */
#include "RecvOwnCharaData.h"

#include "CCharaStateHooks.h"
#include "CChunkRun.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "SysMsgOutput.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kSource = "CGameNetClToGs";
constexpr uint16_t kOwnCharaData = 178;
// The notification icon of a broken item.
constexpr uint32_t kBrokenItemNotice = 6;
constexpr size_t kRunStart = 40;
// The own windows' refresh flags of the techniques and of cooking.
constexpr uint32_t kTechWindows = 0x8, kCookingWindow = 0x10;
constexpr size_t kNameMax = 32;

// Chat types and colour ids of the lines of this message.
enum : int { kChatSystem = 14, kChatNear = 21, kChatParty = 22, kChatOthers = 23 };

// The bytes a record needs for the fields read from it.
size_t MinSize(uint16_t ushId) {
  // Each size ends behind the last fixed field that is read: records 116 and 117 read a 32-bit
  // word at 28, hence 32. Where a text follows, the size ends at or before the text's start,
  // because Text checks the record's end itself. A case in Apply that starts to read a further
  // field needs its size raised here too. Ids under default get no minimum.
  switch (ushId) {
    case 106:
      return 460;
    case 90:
      return 44;
    case 116:
    case 117:
    case 122:
    case 128:
      return 32;
    case 143:
      return 36;
    case 127:
    case 142:
    case 228:
      return 28;
    case 135:
    case 141:
    case 229:
      return 24;
    case 114:
    case 119:
    case 130:
    case 144:
    case 147:
    case 177:
    case 187:
      return 20;
    case 115:
    case 134:
    case 139:
    case 140:
    case 145:
    case 146:
      return 16;
    case 97:
    case 110:
    case 120:
    case 124:
    case 129:
    case 131:
    case 132:
    case 137:
    case 178:
      return 12;
    case 107:
    case 108:
    case 109:
    case 111:
    case 112:
    case 121:
    case 123:
    case 133:
    case 136:
    case 138:
      return 8;
    default:
      return 0;
  }
}

uint32_t U32(const uint8_t* p, size_t uAt) {
  return qvk::NGetLE32(p + uAt);
}
int32_t S32(const uint8_t* p, size_t uAt) {
  return static_cast<int32_t>(qvk::NGetLE32(p + uAt));
}
uint64_t U64(const uint8_t* p, size_t uAt) {
  return qvk::NGetLE64(p + uAt);
}
float F32(const uint8_t* p, size_t uAt) {
  // Copies the bits instead of converting the number: 0x3F800000 becomes 1.0f. The memcpy avoids
  // reading an integer through a float pointer, which the language leaves undefined.
  const uint32_t dwBits = U32(p, uAt);
  float f;
  std::memcpy(&f, &dwBits, sizeof f);
  return f;
}

// The size of a signed amount; the server's -2^31 shows as 2^31 - 1.
int32_t Magnitude(int32_t n) {
  // std::abs of INT32_MIN is undefined, since 2^31 does not fit an int32_t, so that one value is
  // caught first.
  return n == INT32_MIN ? INT32_MAX : std::abs(n);
}

// A UTF-16 text of the record from uAt up to its 0 or the record's end.
std::u16string Text(const uint8_t* pRecord, size_t uSize, size_t uAt) {
  std::u16string text;
  // Stops before a unit that would cross the record's end. A 25-byte record with its text at 20
  // yields two units at most, and the odd last byte is ignored; a start at or past the end yields
  // an empty text.
  for (size_t i = uAt; i + 2 <= uSize; i += 2) {
    const char16_t c = qvk::NGetLE16(pRecord + i);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// One message about one character.
class CCharaState {
 public:
  CCharaState(CCharaStateHooks& hooks, CGameNetClToGs& net, const t_NetOwnPlayer* pOwn, uint32_t dwFloorId,
              uint64_t qwBattleId, bool bInBattle, bool bOwn)
      : m_Hooks(hooks),
        m_Net(net),
        m_pOwn(pOwn),
        m_dwFloorId(dwFloorId),
        m_qwBattleId(qwBattleId),
        m_bInBattle(bInBattle),
        m_bOwn(bOwn) {}

  void SetTarget(const t_CharaRef& target) { m_Target = target; }
  // Applies one record; false ends the walk.
  bool Apply(const uint8_t* r, size_t uSize, CChunkRun& run);

 private:
  // The character of an id: its battle actor in the own battle, else its
  // field actor (looked up with request, or plainly).
  t_CharaRef ById(uint64_t qwId, bool bMayRequest = true) {
    t_CharaRef chara;
    if (m_bInBattle) chara.m_pBattle = m_Hooks.FindBattleActor(m_dwFloorId, m_qwBattleId, qwId);
    // At most one of the two pointers is set, and the rest of the class reads a set m_pBattle as
    // "in battle". Both stay null when the character is not found, so callers that need an actor
    // test IsValid first.
    if (chara.m_pBattle == nullptr) chara.m_pField = m_Net.FindActorOrRequest(qwId, m_dwFloorId, bMayRequest);
    return chara;
  }
  // Empty when the message is about someone else, so an effect meant for the own character cannot
  // reach another one by this way.
  t_CharaRef Own() const { return m_bOwn ? m_Target : t_CharaRef{}; }
  int DistanceChatType(const t_CharaRef& chara);
  std::u16string Name(const t_CharaRef& chara) {
    std::u16string name = m_Hooks.GetName(chara);
    // The limit counts UTF-16 units, not characters.
    if (name.size() > kNameMax) name.resize(kNameMax);
    return name;
  }
  void GaugeChange(const uint8_t* r, int nGauge);
  void Cooking(const uint8_t* r, size_t uSize);
  void Recipe(const uint8_t* r);
  void LastingEffect(const uint8_t* r);
  void ValueLine(const uint8_t* r, size_t uSize);

  CCharaStateHooks& m_Hooks;
  CGameNetClToGs& m_Net;
  // Null when there is no own player. It points to a local of RecvOwnCharaData, so this object
  // must not outlive that call.
  const t_NetOwnPlayer* m_pOwn;
  uint32_t m_dwFloorId;
  uint64_t m_qwBattleId;
  // True only if the message's character itself was found as a battle actor. Otherwise ById goes
  // straight to field actors, for other ids as well.
  bool m_bInBattle;
  bool m_bOwn;
  // Must be set through SetTarget before the first Apply; many records act on it without a further
  // test.
  t_CharaRef m_Target;
};

// Picks the chat type of a line by how the character relates to the own player. In battle it
// depends on the side, but only if the own player has an actor in that same battle; in the field
// it depends on the party. A hidden character, or a missing own player, gives the near type.
int CCharaState::DistanceChatType(const t_CharaRef& chara) {
  const t_CharaChatInfo info = m_Hooks.GetChatInfo(chara);
  if (chara.m_pBattle != nullptr) {
    const bool bOwnThere =
        m_pOwn != nullptr && m_Hooks.FindBattleActor(m_dwFloorId, m_qwBattleId, m_pOwn->m_qwId) != nullptr;
    if (!bOwnThere || info.m_bHidden) return kChatNear;
    // The own side gives 23 - 1 = 22, the value of kChatParty; this relies on the two enum values
    // staying neighbours.
    return kChatOthers - (info.m_bOwnSide ? 1 : 0);
  }
  if (m_pOwn == nullptr || chara.m_pField == nullptr || info.m_bHidden) return kChatNear;
  return info.m_bOwnParty ? kChatParty : kChatOthers;
}

// Records 116 (first gauge) and 117 (second gauge): the amount at +12 (its
// sign: healing or damage), the flags at +24 and the style value at +28.
void CCharaState::GaugeChange(const uint8_t* r, int nGauge) {
  constexpr uint32_t kNoLine = 1u << 3;
  constexpr uint32_t kOwnSound = 1u << 0;
  const t_CharaRef chara = ById(U64(r, 4));
  if (!chara.IsValid()) return;
  const int32_t nAmount = S32(r, 12);
  const uint32_t dwFlags = U32(r, 24);
  const bool bFirst = nGauge == CCharaStateHooks::GAUGE_FIRST;
  if ((dwFlags & kNoLine) == 0) {
    // Zero counts as damage for the line. An amount of -50 on the first gauge prints message 1623
    // in colour 58 with the number 50; +50 on the second prints 1626 in colour 63. The sign is
    // told by the message alone, hence Magnitude.
    const uint32_t dwMessage = nAmount <= 0 ? (bFirst ? 1623 : 1625) : (bFirst ? 1624 : 1626);
    const uint32_t dwColour = nAmount <= 0 ? (bFirst ? 58 : 62) : (bFirst ? 59 : 63);
    PutSysMsg(DistanceChatType(chara), dwColour, dwMessage, Name(chara).c_str(), Magnitude(nAmount));
  }
  // The gauges over a field actor follow its status gauges (records 108
  // and 112); no owner keeps a bar of the change itself.
  if (chara.m_pBattle == nullptr && nAmount != 0 && (bFirst || nAmount > 0))
    GsIgnoreOnce(kOwnCharaData, "the gauge-change bar over a field actor, which no owner keeps");
  // A loss on the second gauge shows no number, while the first gauge shows any amount, zero
  // included. The signed amount is passed on.
  if (chara.m_pBattle != nullptr && (bFirst || nAmount > 0))
    m_Hooks.ShowBattleNumber(chara.m_pBattle, nGauge, nAmount, dwFlags, U32(r, 28));
  // Only a real change of the first gauge is heard. Damage plays the character's voice unless flag
  // bit 0 is set, which replaces it by sound 34; healing plays sound 38 whatever the flag says.
  if (!bFirst || nAmount == 0) return;
  if (nAmount < 0 && (dwFlags & kOwnSound) == 0)
    m_Hooks.PlayDamageVoice(chara);
  else
    m_Hooks.PlaySoundAt(chara, nAmount < 0 ? 34 : 38);
}

// Record 177: the outcome of cooking.
void CCharaState::Cooking(const uint8_t* r, size_t uSize) {
  struct Outcome {
    int32_t nResult;
    uint32_t dwMessage, dwColour, dwSound, dwEffect;
    bool bText;
  };
  static const Outcome kOutcomes[] = {{0, 1680, 100, 191, 1502400, true},
                                      {1, 1681, 101, 148, 1502500, false},
                                      {2, 1682, 100, 191, 1502300, true}};
  const int32_t nResult = S32(r, 12);
  // The results in the table differ, so at most one row matches. A result that is neither in the
  // table nor -5 prints and plays nothing.
  for (const Outcome& o : kOutcomes) {
    if (o.nResult != nResult) continue;
    const std::u16string text = Text(r, uSize, 20);
    PutSysMsg(kChatSystem, o.dwColour, o.dwMessage, text.c_str());
    m_Hooks.PlaySoundAt(m_Target, o.dwSound);
    m_Hooks.StartEffect(m_Target, o.dwEffect);
  }
  if (nResult == -5) {
    PutSysMsg(kChatSystem, 102, 1685);
    m_Hooks.PlayUiSound(5);
  }
  // Runs for every result, known or not, so that an unexpected value cannot leave the cooking
  // open.
  m_Hooks.EndCooking();
}

// Record 178: the proficiency (f32 at +8, as in the recipe's own record) of
// the recipe given by +4; a new grade is told.
void CCharaState::Recipe(const uint8_t* r) {
  constexpr int kTopGrade = 5;
  const t_RecipeChange change = m_Hooks.SetRecipeProficiency(U32(r, 4), F32(r, 8));
  // Comes before the grade test because the proficiency has been set even when the grade stays the
  // same.
  m_Hooks.RefreshOwnWindows(kCookingWindow);
  if (!change.m_bGradeChanged) return;
  if (change.m_nGrade >= kTopGrade) {
    PutSysMsg(kChatSystem, 103, 1689, change.m_Name.c_str());
    m_Hooks.StartEffect(m_Target, 1502004);
    return;
  }
  // One star per grade: grade 3 prints three stars and starts effect 1501999 + 3 = 1502002. The
  // max keeps a negative grade from turning into a huge length when cast to size_t. The top grade
  // never gets here; it has its own message, without stars.
  const std::u16string stars(static_cast<size_t>(std::max(change.m_nGrade, 0)), u'★');
  PutSysMsg(kChatSystem, 103, 1691, change.m_Name.c_str(), stars.c_str());
  m_Hooks.StartEffect(m_Target, 1501999 + static_cast<uint32_t>(change.m_nGrade));
}

// Record 135: a lasting effect of the character given by +4.
void CCharaState::LastingEffect(const uint8_t* r) {
  const uint64_t qwId = U64(r, 4);
  const t_CharaRef chara = ById(qwId);
  const float fTime = F32(r, 12);
  const uint32_t dwEffect = U32(r, 16);
  // Set for whichever character the record names, but only on a field actor. What follows concerns
  // the own player alone, so the id is compared again: the caller has only checked whom the
  // message is about, not the record.
  if (chara.m_pField != nullptr) m_Hooks.SetLastingEffect(chara.m_pField, fTime, dwEffect);
  if (m_pOwn == nullptr || qwId != m_pOwn->m_qwId) return;
  GsIgnoreOnce(kOwnCharaData, "the own motion state of record 135, which no owner keeps");
  // The lines appear only with byte 21 set and byte 22 clear. Byte 20 then picks the pair: 8633
  // and 8634 for a start, 8635 and 8636 for an end.
  if (r[21] == 0 || r[22] != 0) return;
  const bool bStart = r[20] != 0;
  PutSysMsg(bStart ? 15 : 18, bStart ? 39 : 45, bStart ? 8633 : 8635);
  PutSysMsg(bStart ? 15 : 18, bStart ? 39 : 45, bStart ? 8634 : 8636);
}

// Record 122: a value the character gained or lost, with a text.
void CCharaState::ValueLine(const uint8_t* r, size_t uSize) {
  const t_CharaRef chara = ById(U64(r, 4));
  const int32_t nValue = S32(r, 24);
  const std::u16string text = Text(r, uSize, 32);
  const std::u16string name = Name(chara);
  // A change of exactly one has a message without a number, and zero has one that does not even
  // name the character. Larger losses are printed as a positive count: -5 gives message 1634 with
  // 5.
  if (nValue == 0) return PutSysMsg(kChatSystem, 41, 1402, text.c_str());
  if (nValue == 1) return PutSysMsg(kChatSystem, 40, 1631, name.c_str(), text.c_str());
  if (nValue == -1) return PutSysMsg(kChatSystem, 41, 1633, name.c_str(), text.c_str());
  if (nValue > 1) return PutSysMsg(kChatSystem, 40, 1632, name.c_str(), text.c_str(), nValue);
  PutSysMsg(kChatSystem, 41, 1634, name.c_str(), text.c_str(), Magnitude(nValue));
}

// Returns false only when DecodeList fails; a record that does not apply or has an unknown id
// returns true, so the records behind it still get their turn. Cases that test m_bOwn ask whom the
// message is about, while cases that call ById act on the id inside the record, which may be
// someone else.
bool CCharaState::Apply(const uint8_t* r, size_t uSize, CChunkRun& run) {
  const uint16_t ushId = t_ChunkDataHead::GetId(r);
  const t_CharaRef own = Own();
  switch (ushId) {
    case 73:
    case 92:
    case 173:
      // The list hook gets the run itself and can advance it. It is therefore called for other
      // characters too, with a false flag and an empty reference, instead of the record being
      // skipped here.
      if (!m_Hooks.DecodeList(ushId, m_bOwn, own, run, r)) return false;
      if (m_bOwn && ushId != 73) m_Hooks.RefreshOwnWindows(ushId == 92 ? kTechWindows : kCookingWindow);
      return true;
    case 97: {
      const t_CharaRef chara = ById(U64(r, 4));
      // An unknown character does not skip the decoding; the hook is told by the flag, as for the
      // lists above.
      return m_Hooks.DecodeList(ushId, chara.IsValid(), chara, run, r);
    }
    case 90:
    case 129:
      // These two have no fallback to a field actor: outside the own battle, or without a battle
      // actor of that id, the record is dropped. The last argument tells whether the record, not
      // the message, is about the own player.
      if (m_bInBattle)
        if (CBtlActorCl* pActor = m_Hooks.FindBattleActor(m_dwFloorId, m_qwBattleId, U64(r, 4)))
          m_Hooks.ApplyBattleRecord(pActor, ushId, r, uSize,
                                    m_pOwn != nullptr && U64(r, 4) == m_pOwn->m_qwId);
      return true;
    case 106:
      if (!m_bOwn) return true;
      m_Hooks.SetOwnStatus(r + 4);
      // Has to follow SetOwnStatus, so that the action speed is worked out with the new status in
      // place.
      if (m_Target.m_pBattle != nullptr) m_Hooks.UpdateActionSpeed(m_Target.m_pBattle);
      m_Hooks.RefreshOwnWindows(1);
      return true;
    case 107:
      if (!m_bOwn) return true;
      m_Hooks.SetOwnMoney(U32(r, 4));
      m_Hooks.RefreshOwnWindows(4);
      return true;
    case 108:
    // No test for the own character here or in 109 to 111: gauges, speed words and the status word
    // apply to whomever the message is about.
    case 112:
      m_Hooks.SetGauge(
          m_Target, ushId == 108 ? CCharaStateHooks::GAUGE_FIRST : CCharaStateHooks::GAUGE_SECOND, S32(r, 4));
      return true;
    case 109:
      m_Hooks.SetGaugeMax(m_Target, CCharaStateHooks::GAUGE_FIRST, U32(r, 4));
      return true;
    case 110:
      m_Hooks.SetSpeedWords(m_Target, U32(r, 4), U32(r, 8));
      if (m_Target.m_pBattle != nullptr) m_Hooks.UpdateActionSpeed(m_Target.m_pBattle);
      return true;
    case 111:
      m_Hooks.SetStatusWord(m_Target, ushId, U32(r, 4));
      return true;
    case 114: {
      // Looked up plainly, so an unknown character is not asked for and the record is dropped. The
      // maximum is then set ahead of the value.
      const t_CharaRef chara = ById(U64(r, 4), false);
      if (!chara.IsValid()) return true;
      m_Hooks.SetGaugeMax(chara, CCharaStateHooks::GAUGE_SECOND, U32(r, 16));
      m_Hooks.SetGauge(chara, CCharaStateHooks::GAUGE_SECOND, S32(r, 12));
      return true;
    }
    case 115:
      if (!m_bOwn) return true;
      m_Hooks.SetStatusWord(own, ushId, U32(r, 4));
      m_Hooks.SetManagerValues(U32(r, 8), U32(r, 12));
      return true;
    case 116:
    case 117:
      GaugeChange(r, ushId == 116 ? CCharaStateHooks::GAUGE_FIRST : CCharaStateHooks::GAUGE_SECOND);
      return true;
    case 118:
      PutSysMsg(kChatNear, 52, 1668);
      return true;
    case 119: {
      const t_CharaRef chara = ById(U64(r, 4));
      if (!chara.IsValid()) return true;
      m_Hooks.PlayEventVoice(chara);
      const std::u16string text = Text(r, uSize, 20);
      // Without a text the line is 1627. With one, the word at 12 chooses between 8643 for zero
      // and 8644 for anything else.
      if (text.empty())
        PutSysMsg(DistanceChatType(chara), 60, 1627, Name(chara).c_str());
      else
        PutSysMsg(DistanceChatType(chara), 60, U32(r, 12) == 0 ? 8643 : 8644, Name(chara).c_str(),
                  text.c_str());
      return true;
    }
    case 120:
    case 132: {
      const t_CharaRef chara = ById(U64(r, 4));
      if (chara.IsValid())
        PutSysMsg(DistanceChatType(chara), ushId == 120 ? 61 : 56, ushId == 120 ? 1628 : 1640,
                  Name(chara).c_str());
      return true;
    }
    case 121:
    case 123: {
      if (!m_bOwn) return true;
      const int32_t nValue = S32(r, 4);
      // The counter takes the signed value, before the sign is split off for the chat.
      if (m_Target.m_pBattle != nullptr)
        m_Hooks.AddBattleCounter(m_Target.m_pBattle, ushId == 121 ? 0 : 1, nValue);
      const std::u16string name = Name(own);
      // Record 123 prints its value as it came, with one message for both signs. Record 121 has
      // two: -30 prints message 1630 with 30.
      if (ushId == 123)
        PutSysMsg(kChatSystem, 51, 1636, name.c_str(), nValue);
      else if (nValue >= 0)
        PutSysMsg(kChatSystem, 42, 1629, name.c_str(), nValue);
      else
        PutSysMsg(kChatSystem, 43, 1630, name.c_str(), Magnitude(nValue));
      return true;
    }
    case 122:
      ValueLine(r, uSize);
      return true;
    case 124: {
      const t_CharaRef chara = ById(U64(r, 4));
      if (!chara.IsValid()) return true;
      // The own character is recognised by its name here, not by its id. The effect below starts
      // for any character that was found.
      if (m_bOwn && m_pOwn != nullptr && Name(chara) == m_pOwn->m_Name) {
        m_Hooks.UpdateStatusWindow();
        m_Hooks.ShowInfoIcon(1);
      }
      m_Hooks.StartEffect(chara, 1501500);
      return true;
    }
    case 125:
      if (!m_bOwn) return true;
      PutSysMsg(kChatSystem, 53, 1637, Name(own).c_str());
      m_Hooks.StartEffect(own, 1501600);
      return true;
    case 126:
      if (!m_bOwn) return true;
      PutSysMsg(kChatSystem, 46, 1534, Name(own).c_str());
      m_Hooks.RequestRelearnList();
      return true;
    case 127: {
      const t_CharaRef chara = ById(U64(r, 4));
      const t_CharaRef second = ById(U64(r, 16));
      // The second character is never named in the line, yet it must be found as well or nothing
      // is shown.
      if (!chara.IsValid() || !second.IsValid()) return true;
      const int nChat = m_Hooks.GetChatInfo(chara).m_bOwnParty ? 16 : 17;
      PutSysMsg(nChat, 34, 1638, Name(chara).c_str(), Text(r, uSize, 28).c_str());
      m_Hooks.PlaySoundAt(chara, 56);
      return true;
    }
    case 128: {
      const t_CharaRef chara = ById(U64(r, 4));
      const std::u16string text = Text(r, uSize, 32);
      if (chara.m_pBattle != nullptr && m_Hooks.GetChatInfo(chara).m_bOwnSide) {
        m_Hooks.PlayBattleVoice(chara.m_pBattle, U32(r, 24));
        m_Hooks.ShowBattleText(chara.m_pBattle, text);
      }
      // Looked up again as a field actor because ById stops at the battle actor. One record can
      // thus show the text in battle and also print the chat line.
      const t_CharaRef field{nullptr, m_Net.FindActorOrRequest(U64(r, 4), m_dwFloorId, true)};
      if (field.IsValid())
        PutSysMsg(m_Hooks.GetChatInfo(field).m_bOwnParty ? 19 : 20, 44, 1639, Name(field).c_str(),
                  text.c_str());
      return true;
    }
    case 130: {
      const t_CharaRef chara = ById(U64(r, 12));
      // A zero at 4 or at 8 means that part is absent. The two parts are independent: the value
      // goes to the battle actor, the effect to the field actor of the same id.
      if (chara.m_pBattle != nullptr && U32(r, 4) != 0) m_Hooks.SetBattleValue(chara.m_pBattle, U32(r, 4));
      const t_CharaRef field{nullptr, m_Net.FindActorOrRequest(U64(r, 12), m_dwFloorId, false)};
      if (field.IsValid() && U32(r, 8) != 0) m_Hooks.StartEffect(field, U32(r, 8));
      return true;
    }
    case 131:
      if (!m_bOwn || !m_Hooks.HasTechList()) return true;
      // A zero at 4 resets the timers; any other value starts one timer with the word at 8.
      if (U32(r, 4) == 0)
        m_Hooks.ResetTechTimers();
      else
        m_Hooks.StartTechTimer(U32(r, 4), U32(r, 8));
      return true;
    case 133:
      if (m_bOwn) m_Hooks.SetResultCount(U32(r, 4));
      return true;
    case 134:
    case 145:
    case 146: {
      // Records 134 and 145 reach any actor of the own battle, while 146 also requires the message
      // to be about the own character.
      if (!m_bInBattle || (ushId == 146 && !m_bOwn)) return true;
      CBtlActorCl* pActor = m_Hooks.FindBattleActor(m_dwFloorId, m_qwBattleId, U64(r, 4));
      if (pActor == nullptr) return true;
      if (ushId == 134) m_Hooks.SetFrameSpeed(pActor, F32(r, 12));
      if (ushId == 145) m_Hooks.SetSide(pActor, r[12]);
      if (ushId == 146) m_Hooks.SetBanner(pActor, U32(r, 12));
      return true;
    }
    case 135:
      if (m_bOwn) LastingEffect(r);
      return true;
    case 136: {
      if (!m_bOwn) return true;
      const std::u16string text = Text(r, uSize, 6);
      const std::u16string name = m_pOwn != nullptr ? m_pOwn->m_Name : std::u16string();
      // Only the byte pairs 0, 0 and 1, 0 print something. The text begins at 6, directly behind
      // them.
      if (r[4] == 0 && r[5] == 0) {
        PutSysMsg(kChatSystem, 4, 8621, name.c_str(), text.c_str());
        PutSysMsg(kChatSystem, 4, 8620, name.c_str(), text.c_str());
      } else if (r[4] == 1 && r[5] == 0) {
        PutSysMsg(kChatSystem, 105, 1601);
        PutSysMsg(kChatSystem, 105, 1602, text.c_str());
      }
      return true;
    }
    case 137: {
      if (!m_bOwn) return true;
      // Only the values 2 and 8 have a text, 6001 and 6002; 0 stands for "no line" and prints
      // nothing.
      const uint32_t dwText = U32(r, 4) == 2 ? 6001 : U32(r, 4) == 8 ? 6002 : 0;
      if (dwText != 0) PutSysMsg(kChatSystem, 4, 6000, GetMsgText(dwText).c_str(), U32(r, 8));
      return true;
    }
    case 138:
      PutSysMsg(kChatSystem, 4, 6100, U32(r, 4));
      return true;
    case 139:
      // The server chooses chat type, colour and message number itself; nothing is filtered here.
      PutSysMsg(S32(r, 4), U32(r, 8), U32(r, 12));
      return true;
    case 140:
      // The server's text is shown as it stands, never used as a format.
      PutSysMsgF(S32(r, 4), U32(r, 8), u"%s", Text(r, uSize, 16).c_str());
      return true;
    case 141: {
      const std::u16string text = Text(r, uSize, 24);
      const t_CharaRef first = ById(U64(r, 4));
      const t_CharaRef second = ById(U64(r, 16));
      const std::u16string names[2] = {Name(first), Name(second)};
      const t_CharaRef* charas[2] = {&first, &second};
      // Each character that was found gets its own line, and both lines carry both names. If only
      // the second is known, just 7509 is printed. Balloons need a field actor, so one in battle
      // gets the line alone.
      for (int i = 0; i < 2; ++i) {
        if (!charas[i]->IsValid()) continue;
        PutSysMsg(kChatSystem, 125, i == 0 ? 7508 : 7509, names[0].c_str(), names[1].c_str(), text.c_str());
        if (charas[i]->m_pField != nullptr)
          m_Hooks.ShowMessageBalloon(charas[i]->m_pField, i == 0 ? 7527 : 7530, names[0], names[1], text);
      }
      return true;
    }
    case 142: {
      const t_CharaRef chara = ById(U64(r, 4));
      // The IsDown test exists for field actors only; a battle actor gets its target in any case.
      if (chara.IsValid() && (chara.m_pField == nullptr || !m_Hooks.IsDown(chara.m_pField)))
        m_Hooks.SetTarget(chara, U64(r, 20), U64(r, 12));
      return true;
    }
    case 143:
    case 144: {
      const t_CharaRef chara = ById(U64(r, 4));
      if (!chara.IsValid()) return true;
      // The damage notice: the item named at +36 broke.
      if (ushId == 143) m_Hooks.ShowInfoIcon(kBrokenItemNotice);
      // The text starts where the fixed part of each record ends, 36 for 143 and 20 for 144, in
      // step with MinSize.
      PutSysMsg(kChatSystem, 34, ushId == 143 ? 1678 : 1679, Text(r, uSize, ushId == 143 ? 36 : 20).c_str());
      return true;
    }
    case 147:
      if (m_bOwn)
        if (CActorCl* pActor = m_Net.FindActorOrRequest(U64(r, 4), m_dwFloorId, true))
          m_Hooks.SetMotion(pActor, U32(r, 12), qvk::NGetLE16(r + 16));
      return true;
    case 177:
      if (m_bOwn) Cooking(r, uSize);
      return true;
    case 178:
      if (m_bOwn && m_Hooks.HasCookingList()) Recipe(r);
      return true;
    case 187:
      // Like 139 with one argument more, except that message number 0 prints nothing.
      if (U32(r, 12) != 0) PutSysMsg(S32(r, 4), U32(r, 8), U32(r, 12), U32(r, 16));
      return true;
    case 228: {
      const uint64_t qwId = U64(r, 12);
      CBtlActorCl* pBattle = m_bInBattle ? m_Hooks.FindBattleActor(m_dwFloorId, m_qwBattleId, qwId) : nullptr;
      // The same order as in ById, but without a request, so a line about an unknown character is
      // simply lost.
      const t_CharaRef chara{
          pBattle, pBattle != nullptr ? nullptr : m_Net.FindActorOrRequest(qwId, m_dwFloorId, false)};
      if (chara.IsValid() && (pBattle != nullptr || U32(r, 20) != 0))
        PutSysMsg(DistanceChatType(chara), 49, U32(r, 20), Name(chara).c_str(), U32(r, 24));
      return true;
    }
    case 229: {
      const uint64_t qwId = U64(r, 16);
      CBtlActorCl* pBattle = m_bInBattle ? m_Hooks.FindBattleActor(m_dwFloorId, m_qwBattleId, qwId) : nullptr;
      const t_CharaRef chara{
          pBattle, pBattle != nullptr ? nullptr : m_Net.FindActorOrRequest(qwId, m_dwFloorId, false)};
      if (chara.IsValid())
        PutSysMsgF(DistanceChatType(chara), U32(r, 4) == 1 ? 50 : 49, u"%s", Text(r, uSize, 24).c_str());
      return true;
    }
    default:
      // Unknown ids are passed over, so a new kind of record does not stop the ones behind it.
      return true;
  }
}

}  // namespace

void RecvOwnCharaData(const uint8_t* pMsg, size_t uSize) {
  CNetContextCl* pContext = GetNetContext();
  CNetPlayHooks* pPlay = pContext != nullptr ? pContext->m_pPlayHooks : nullptr;
  CCharaStateHooks* pHooks = pPlay != nullptr ? pPlay->GetCharaStateHooks() : nullptr;
  // A non-null pHooks implies a non-null pContext, which is why pContext can be dereferenced in
  // the second test.
  if (pHooks == nullptr || pContext->m_pGameNet == nullptr || !pHooks->HasActorManager()) return;
  // A message of 40 bytes (its size word says so too) carries no run.
  const bool bRun = uSize > kRunStart && U32(pMsg, 12) != kRunStart;
  // The run is checked to its end before the first record is applied, so damage near the end
  // cannot leave the message half applied. A message shorter than 40 bytes is refused first, as
  // the fixed fields below reach up to 36.
  if (uSize < kRunStart || (bRun && !CChunkRun::Check(pMsg, uSize, kRunStart, kSource, __LINE__, MinSize))) {
    qvk::NLogPrintf(qvk::NGetGlobalLog(),
                    "game server: character state of %zu bytes dropped (damaged records)\n", uSize);
    return;
  }
  const uint32_t dwFloorId = U32(pMsg, 16);
  const uint64_t qwBattleId = U64(pMsg, 20);
  const uint64_t qwId = U64(pMsg, 28);
  uint32_t dwSessionFloor = 0;
  uint64_t qwSessionBattle = 0;
  pHooks->GetPlaySession(dwSessionFloor, qwSessionBattle);
  // Both ids must equal the play session's and the battle must exist; a message about another
  // battle falls back to field actors.
  const bool bInBattle = dwFloorId == dwSessionFloor && qwBattleId == qwSessionBattle &&
                         pHooks->HasBattle(dwFloorId, qwBattleId);
  t_CharaRef target;
  if (bInBattle) target.m_pBattle = pHooks->FindBattleActor(dwFloorId, qwBattleId, qwId);
  if (target.m_pBattle == nullptr)
    target.m_pField = pContext->m_pGameNet->FindActorOrRequest(qwId, dwFloorId, true);
  // Tested after the lookup on purpose of order: even a message without records has by then gone
  // through FindActorOrRequest when no battle actor was found.
  if (!target.IsValid() || !bRun) return;
  t_NetOwnPlayer own;
  const bool bHasOwn = pPlay->GetOwnPlayer(own);
  // The battle flag comes from the actor found, not from bInBattle: in the own battle, a character
  // without a battle actor is still treated as being in the field.
  CCharaState state(*pHooks, *pContext->m_pGameNet, bHasOwn ? &own : nullptr, dwFloorId, qwBattleId,
                    target.m_pBattle != nullptr, bHasOwn && qwId == own.m_qwId);
  state.SetTarget(target);
  CChunkRun run(pMsg, uSize, kRunStart, kSource, __LINE__);
  while (const uint8_t* pRecord = run.Next())
    if (!state.Apply(pRecord, t_ChunkDataHead::GetSize(pRecord), run)) break;
}
