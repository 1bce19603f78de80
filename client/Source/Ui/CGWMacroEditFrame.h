// The macro editor: a macro's name and its five lines. OK stores it under
// its number (and sends it to the game server); a second line starting with
// "/skill" refuses the save.
#pragma once

#include <string>

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "t_MacroData.h"

class CGWMacroEditFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kNameId = 1001, kFirstLineId = 1002, kFirstLabelId = 1007;
  static constexpr uint32_t kOkId = 1, kCancelId = 2, kRepeatBoxId = 1012;

  CGWMacroEditFrame() = default;
  ~CGWMacroEditFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // Fills the boxes from the macro of that number, or with a new macro's
  // name and empty lines when it does not exist.
  void OpenMacro(int nNumber);
  // Replaces line 0-4; other numbers are ignored.
  void SetLineText(int nLine, const char16_t* pszText);
  // The line 0-4 whose box holds the screen point; -1 outside or hidden.
  int GetDropLine(const POINT* pPt) const;
  // Whether "/skill" (any case) begins two lines or more.
  static bool FindRepeatedCommand(const std::u16string (&lines)[t_MacroData::kLines]);

  uint32_t Number() const { return m_dwNumber; }

 private:
  void Accept();
  void Close();
  std::u16string BoxText(CGWEditCtrl& box) const;

  CGWEditCtrl m_Name;
  CGWEditCtrl m_Lines[t_MacroData::kLines];
  CGWStaticText m_Labels[t_MacroData::kLines];
  CGWButtonCtrl m_Ok, m_Cancel;
  uint32_t m_dwNumber = 0;
  uint32_t m_dwIconGroup = 0;
  uint16_t m_ushIconEntry = 0;
};
