// One row of the lottery frame's list: the item's icon, and the buttons that
// join or pass this lottery.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWIconViewCtrl.h"

#include <cstdint>
#include <string>

class CGWLotItemWnd : public CGWBase {
 public:
  static constexpr uint32_t kIcon = 1001, kJoin = 1002, kPass = 1003;
  static constexpr int kHeight = 38;
  // Told to the list: the row was clicked, or a choice was sent from it.
  static constexpr uint32_t kClicked = 2048, kChosen = 2049;

  void Init(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon);
  // The own choice: a join hides the join button, a pass both.
  void SetOwnValue(int32_t nValue);
  void SetSelected(bool bSelected);
  uint32_t GetNumber() const { return m_dwNumber; }
  int32_t GetOwnValue() const { return m_nOwnValue; }
  bool IsSelected() const { return m_bySelected != 0; }
  CGWButtonCtrl& Join() { return m_Join; }
  CGWButtonCtrl& Pass() { return m_Pass; }
  CGWIconViewCtrl& Icon() { return m_Icon; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  void Choose(bool bPass);

  CGWIconViewCtrl m_Icon;
  CGWButtonCtrl m_Join;
  CGWButtonCtrl m_Pass;
  uint32_t m_dwNumber = 0;
  int32_t m_nOwnValue = -1;
  uint8_t m_bySelected = 0;
};
