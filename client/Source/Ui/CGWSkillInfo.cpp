/*
 * Shows one technique by copying its record into four text lines and two lists. ShowSkill drives
 * this: it finds the record, writes what is known, puts a loading text where details are missing
 * and asks the server for those in one request. SetDescription and RefreshEffects later replace
 * the contents of a single list. The window remembers the technique's id, not its record, so a
 * refresh looks the record up again.
 */
#include "CGWSkillInfo.h"

#include "CGWIconPainter.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CTechListCl.h"
#include "CUIRequestCl.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "t_TechRecord.h"

#include <ZivA_CNFont.h>

#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr char16_t kLoading[] = u"データ取得中...";
// The kinds have gaps (16 is followed by 19), so the table is searched by number and cannot be
// indexed.
constexpr std::pair<uint32_t, const char16_t*> kLabels[] = {
    {14, u"最大HP"},   {15, u"最大TP"},   {16, u"攻撃"},     {19, u"防御"},     {20, u"知力"},
    {21, u"回避"},     {22, u"命中"},     {23, u"運"},       {27, u"物理耐性"}, {28, u"水耐性"},
    {29, u"風耐性"},   {30, u"火耐性"},   {31, u"地耐性"},   {32, u"氷耐性"},   {33, u"雷耐性"},
    {34, u"光耐性"},   {35, u"闇耐性"},   {36, u"元耐性"},   {37, u"時耐性"},   {38, u"毒耐性"},
    {39, u"凍結耐性"}, {40, u"沈黙耐性"}, {41, u"麻痺耐性"}};

// Reinterprets the bits instead of converting the number: 0x41200000 becomes 10.0, where a plain
// cast would give about 1.09 billion.
float WordFloat(uint32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

}  // namespace

// Any non-zero select means the second list.
const t_TechRecord* FindOwnTech(uint32_t techId, uint8_t listSelect) {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return nullptr;
  const CTechListCl* list = listSelect == 0 ? own->m_pTechs.get() : own->m_pTechs2.get();
  return list != nullptr ? list->Find(techId) : nullptr;
}

const char16_t* CGWSkillInfo::EffectLabel(uint32_t kind) {
  for (const auto& [k, label] : kLabels)
    if (k == kind) return label;
  return u"エラー";
}

// Word 0 is the kind, words 1 and 2 are float bits. Kind 16 with value 10 and percent 0 gives "攻撃
// 10上昇" and an empty second string. Zero and negative amounts leave their string empty, which
// FillEffects skips. The percent is printed unscaled, so 5.0 reads as 5%.
void CGWSkillInfo::EffectLines(const t_TechEntry& entry, std::u16string out[2]) {
  const std::u16string label = std::u16string(EffectLabel(entry.m_adwWords[0])) + u" ";
  const double value = WordFloat(entry.m_adwWords[1]), percent = WordFloat(entry.m_adwWords[2]);
  out[0] = value > 0 ? label + FormatWString(u"%.0lf上昇", value) : std::u16string();
  out[1] = percent > 0 ? label + FormatWString(u"%.0lf%%上昇", percent) : std::u16string();
}

// Stacks the controls by font height. With h = 12 the four lines start at 4, 16, 28 and 40, the
// description at 52 and the effects at 112. The lines begin at x = 40 to leave room for the 32
// pixel icon from OnDraw. The captions are placeholders that ShowSkill overwrites.
int CGWSkillInfo::OnCreate(const CGWCreateParams*) {
  const qvk::CNFont* font = GetWindowFont();
  const int h = font != nullptr ? font->GetPixelHeight() : 12;
  CGWUISystem* ui = GetUISystem();
  constexpr const char16_t* kCaptions[] = {u"skillname", u"Tp", u"syurui", u"occupai"};
  for (int i = 0; i < 4; ++i) {
    if (!m_Lines[i].Create(ui, kCaptions[i], 40, 4 + i * h, 150, h, 0x24, 0x100, this, this, 0, 0, 0))
      return GW_RESULT_FAIL;
    m_Lines[i].SetTextColor(kTextColor);
  }
  RECT client;
  GetClientRect(&client);
  if (!m_Description.Create(ui, u"setumei", 4, 4 + 4 * h, client.right - client.left - 4, 5 * h, 0x24, 0, this,
                            this, 0, 0, 0) ||
      !m_Effects.Create(ui, u"footersetumei", 4, 4 + 9 * h, 150, 100, 0x24, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  for (CGWMsgTextListCtrl* list : {&m_Description, &m_Effects}) {
    list->SetWordWrap(true);
    list->SetTextColor(kTextColor);
    list->SetBkColor(0);
  }
  return GW_RESULT_HANDLED;
}

void CGWSkillInfo::ShowSkill(uint32_t techId, uint32_t word, bool show, uint8_t listSelect) {
  // The id is stored before the lookup. If the technique is not found, the old texts stay and the
  // window is not brought up.
  m_dwTechId = techId;
  m_dwWord = word;
  const t_TechRecord* tech = FindOwnTech(techId, listSelect);
  const CActorCl* own = GsOwnActor();
  if (tech == nullptr || own == nullptr) return;
  m_dwIcon = tech->m_dwIconIndex;
  m_Lines[0].SetText(tech->m_NameLine1.c_str());
  m_Lines[1].SetText((u"消費TP:" + FormatWString(u"%d", own->CalcTechValue(*tech))).c_str());
  m_Lines[2].SetText(tech->m_bPassive ? u"種類:パッシブ" : u"種類:アクティブ");
  m_Lines[3].SetText((u"スロット占有数:" + FormatWString(u"%d", tech->m_nDeckSlots)).c_str());
  // Collects the missing parts as bits, so one request covers both: description and effects
  // together give 3.
  uint8_t want = 0;
  m_Description.Clear();
  m_Description.AddLine(u"説明:");
  // The flag, not the text, tells whether the note has arrived; a note may be legitimately empty.
  if (tech->m_dwUpdateFlags & t_TechRecord::kNoteSet) {
    m_Description.AddLine(tech->m_Note.c_str());
  } else {
    m_Description.AddLine(kLoading);
    want |= kWantDescription;
  }
  if (!FillEffects(*tech)) want |= kWantEffects;
  const CGameContextCl* context = GetGameContext();
  if (want != 0 && context != nullptr && context->m_pUIRequest != nullptr)
    context->m_pUIRequest->SendSkillInfo(techId, want, listSelect);
  if (show) ShowWindow(GW_SW_NORMAL);
}

bool CGWSkillInfo::FillEffects(const t_TechRecord& tech) {
  m_Effects.Clear();
  // Without a second name line there are no effects to wait for, so this counts as complete and
  // nothing is requested.
  if (tech.m_NameLine2.empty()) return true;
  m_Effects.AddLine((tech.m_NameLine2 + u":").c_str());
  if (!(tech.m_dwUpdateFlags & t_TechRecord::kEntryAdded)) {
    m_Effects.AddLine(kLoading);
    return false;
  }
  for (const t_TechEntry& entry : tech.m_Entries) {
    std::u16string lines[2];
    EffectLines(entry, lines);
    for (const std::u16string& line : lines)
      if (!line.empty()) m_Effects.AddLine(line.c_str());
  }
  return true;
}

// Takes no technique id, so the caller has to make sure the text belongs to the technique on show.
// Null gives an empty line below the heading.
void CGWSkillInfo::SetDescription(const char16_t* text) {
  m_Description.Clear();
  m_Description.AddLine(u"説明:");
  m_Description.AddLine(text != nullptr ? text : u"");
}

// The select must match the one given to ShowSkill, because the window does not store it. Effects
// that are still missing show the loading text again, without a new request.
void CGWSkillInfo::RefreshEffects(uint8_t listSelect) {
  if (const t_TechRecord* tech = FindOwnTech(m_dwTechId, listSelect)) FillEffects(*tech);
}

int CGWSkillInfo::OnDraw(CGWDrawContext* ctx, uint32_t) {
  // An icon index of 0 means that no technique has been shown yet, so there is nothing to draw.
  if (ctx == nullptr || !CGWIconPainter::HasIconSet(1) || int32_t(m_dwIcon) <= 0) return int(GW_RESULT_FAIL);
  RECT client;
  GetClientRect(&client);
  ClientToScreenRect(&client);
  CGWIconPainter::DrawIcons(ctx, 1, m_dwIcon, 0, RECT{client.left, client.top, client.left + 32, client.top + 32},
                            0xFFFFFFFF);
  return GW_RESULT_HANDLED;
}
