/*
 * Replaces the tokens of a chat line with values of the player's character, target and party.
 * ExpandChatTokens walks the line once from left to right and asks a CTokenValues made for that
 * call, so the hit points, party names and position within one line come from a single fetch.
 * Values that cannot be had become empty text, while a missing target and a hidden position have
 * fixed texts.
 */
#include "ChatTokens.h"

#include "CNetPlayHooks.h"
#include "CNetRequest.h"

#include <string_view>

namespace {

enum class EToken { Me, Target, Reply, Party1, Party2, Party3, Hp, HpPercent, Tp, TpPercent, Pos };

struct t_Token {
  std::u16string_view text;
  EToken kind;
};

// In the order they are tried.
constexpr t_Token kTokens[] = {
    {u"<me>", EToken::Me},      {u"<t>", EToken::Target},        {u"<r>", EToken::Reply},
    {u"<p1>", EToken::Party1},  {u"<p2>", EToken::Party2},       {u"<p3>", EToken::Party3},
    {u"<hp>", EToken::Hp},      {u"<hpp>", EToken::HpPercent},   {u"<tp>", EToken::Tp},
    {u"<tpp>", EToken::TpPercent}, {u"<pos>", EToken::Pos},
};

std::u16string Number(int64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// Truncated toward zero; a maximum of 0 counts as 0 %.
std::u16string Percent(int32_t nValue, int32_t nMax) {
  // The factor 100.0 makes the calculation run in double, so a large value cannot overflow an int;
  // 2 of 3 gives 66.
  return Number(nMax != 0 ? static_cast<int64_t>(nValue * 100.0 / nMax) : 0);
}

class CTokenValues {
 public:
  CTokenValues() {
    // The hooks are asked only once the sender is ready, so m_bValues being true implies m_bOwn.
    // Expand reads m_Values only when m_bValues is set.
    m_bOwn = m_Sender.Ready();
    m_bValues = m_bOwn && m_Sender.m_pHooks->GetChatTokenValues(m_Values);
  }

  std::u16string Expand(EToken kind) {
    switch (kind) {
      case EToken::Me: return m_bOwn ? m_Sender.m_Own.m_Name : u"";
      case EToken::Target: return TargetName();
      case EToken::Reply: return m_bValues ? m_Values.m_ReplyTarget : u"";
      case EToken::Party1: return m_bValues ? m_Values.m_PartyNames[0] : u"";
      case EToken::Party2: return m_bValues ? m_Values.m_PartyNames[1] : u"";
      case EToken::Party3: return m_bValues ? m_Values.m_PartyNames[2] : u"";
      case EToken::Hp: return m_bValues ? Number(m_Values.m_nHp) : u"";
      case EToken::HpPercent: return m_bValues ? Percent(m_Values.m_nHp, m_Values.m_nHpMax) : u"";
      case EToken::Tp: return m_bValues ? Number(m_Values.m_nTp) : u"";
      case EToken::TpPercent: return m_bValues ? Percent(m_Values.m_nTp, m_Values.m_nTpMax) : u"";
      case EToken::Pos: return Position();
    }
    return u"";
  }

 private:
  std::u16string TargetName() {
    std::u16string name;
    // No target, an unready sender and a failed name lookup all end in the same fixed word.
    if (!m_bOwn || m_Sender.m_Own.m_qwTargetId == 0 ||
        !m_Sender.m_pHooks->GetActorName(m_Sender.m_Own.m_qwTargetId, name))
      return u"TARGET";
    return name;
  }
  std::u16string Position() const {
    // An unknown floor gives nothing, while a known floor with its position hidden gives dashes.
    if (!m_bValues || !m_Values.m_bFloorKnown) return u"";
    if (!m_Values.m_bPositionShown) return u"----, ----";
    return Number(m_Values.m_nCellX) + u", " + Number(m_Values.m_nCellY);
  }

  t_NetSender m_Sender;
  t_ChatTokenValues m_Values;
  bool m_bOwn = false;
  bool m_bValues = false;
};

}  // namespace

std::u16string ExpandChatTokens(const std::u16string& text) {
  CTokenValues values;
  std::u16string out;
  // Going through c_str() ends the line at the first NUL, even if the string holds more after it.
  const std::u16string_view line(text.c_str());
  for (size_t i = 0; i < line.size();) {
    if (line[i] == u'%') {
      out += u"%%";
      ++i;
      continue;
    }
    if (line[i] == u'<') {
      const t_Token* pFound = nullptr;
      // The closing bracket keeps any token from being the start of another: "<hpp>" does not
      // match "<hp>", so the table order does not change the result.
      for (const t_Token& token : kTokens)
        if (line.substr(i, token.text.size()) == token.text) {
          pFound = &token;
          break;
        }
      if (pFound != nullptr) {
        // The replacement goes straight to the output and is not scanned again, so a token inside
        // a name stays as it is.
        out += values.Expand(pFound->kind);
        i += pFound->text.size();
        continue;
      }
    }
    out += line[i++];
  }
  return out;
}
