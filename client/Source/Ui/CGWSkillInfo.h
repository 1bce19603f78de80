// One technique in detail: icon, name, TP cost, kind, deck slots, its
// description and its effects. The description and the effects come from
// the server on first showing; until then the window says so.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWStaticText.h"

#include <string>

struct t_TechRecord;
struct t_TechEntry;

class CGWSkillInfo : public CGWLayoutFrame {
 public:
  enum : uint8_t { kWantDescription = 1, kWantEffects = 2 };

  CGWSkillInfo() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // Shows a technique of the own list (list select 0) or of the re-learn
  // list; asks for the details the record lacks.
  void ShowSkill(uint32_t techId, uint32_t word, bool show, uint8_t listSelect);
  void SetDescription(const char16_t* text);
  void RefreshEffects(uint8_t listSelect);

  uint32_t GetTechId() const { return m_dwTechId; }
  uint32_t GetIconIndex() const { return m_dwIcon; }
  CGWMsgTextListCtrl& Description() { return m_Description; }
  CGWMsgTextListCtrl& Effects() { return m_Effects; }
  CGWStaticText& Line(int i) { return m_Lines[i]; }
  // The label of an effect kind ("エラー" for unknown kinds).
  static const char16_t* EffectLabel(uint32_t kind);
  // The lines of one effect entry: one for the value, one for the percent.
  static void EffectLines(const t_TechEntry& entry, std::u16string out[2]);

 private:
  // Fills the effect list; false when the effects are still missing.
  bool FillEffects(const t_TechRecord& tech);

  CGWMsgTextListCtrl m_Description;
  CGWMsgTextListCtrl m_Effects;
  CGWStaticText m_Lines[4];
  uint32_t m_dwTechId = 0;
  uint32_t m_dwWord = 0;
  uint32_t m_dwIcon = 0;
};

// The technique of the own list (select 0) or of the re-learn list; null
// when the actor, the list or the technique is missing.
const t_TechRecord* FindOwnTech(uint32_t techId, uint8_t listSelect);
