// The guide balloon's select menu: choices in marked-up text, one under the
// other; the one under the cursor pulses, a click tells the owner (code 4,
// a = the menu's id, b = the choice).
#pragma once

#include "CGWBase.h"
#include "Guide/CVimmickTextManager.h"

#include <memory>
#include <vector>

class CGWVMBFSelectMenu : public CGWBase {
 public:
  static constexpr int32_t kLineHeight = 24;

  CGWVMBFSelectMenu() = default;
  ~CGWVMBFSelectMenu() override;

  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnMouseMove(uint32_t keys, int x, int y) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnUpdate() override;

  // A choice below the last; the menu grows to hold it.
  bool AddChoice(const std::u16string& text);
  void ClearChoices();
  int32_t GetChoiceCount() const { return m_nCount; }
  int32_t GetHovered() const { return m_nHovered; }
  // The pulse's alpha at a millisecond of the second.
  static uint32_t CoverColor(uint32_t dwMillisecond);

 private:
  struct t_Choice {
    std::unique_ptr<CVimmickTextManager> m_pText;
    RECT m_Box;
  };
  int32_t ChoiceAt(int x, int y) const;

  std::vector<t_Choice> m_Choices;
  int32_t m_nHovered = -1;
  int32_t m_nCount = 0;
};
