// The macro editor: a macro's icon, name and five lines. OK stores it under
// its number (and sends it to the game server); a second line starting with
// "/skill" refuses the save. A double click on the icon opens the chooser.
#pragma once

#include <string>

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWIconBtnCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWMacroIconEditFrame.h"
#include "CGWStaticText.h"
#include "t_MacroData.h"

class CGWMacroEditFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kIconId = 1000, kChooserId = 1001;
  static constexpr uint32_t kNameId = 1001, kFirstLineId = 1002, kFirstLabelId = 1007;
  static constexpr uint32_t kOkId = 1, kCancelId = 2, kRepeatBoxId = 1012;

  CGWMacroEditFrame() = default;
  ~CGWMacroEditFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;
  int OnParentShow(bool bShow) override;

  // Fills the boxes from the macro of that number, or with a new macro's
  // name and empty lines when it does not exist.
  void OpenMacro(int nNumber);
  // Replaces line 0-4; other numbers are ignored.
  void SetLineText(int nLine, const char16_t* pszText);
  // The line 0-4 whose box holds the screen point; -1 outside or hidden.
  int GetDropLine(const POINT* pPt) const;
  // The line that uses a technique of that name: "/skill [name]".
  static std::u16string SkillLine(const std::u16string& name);
  // The line that uses an item of that name: "/useitem [name]".
  static std::u16string ItemLine(const std::u16string& name);
  // Whether "/skill" (any case) begins two lines or more.
  static bool FindRepeatedCommand(const std::u16string (&lines)[t_MacroData::kLines]);

  uint32_t Number() const { return m_dwNumber; }
  uint32_t IconCategory() const { return m_dwIconGroup; }
  uint16_t IconEntry() const { return m_ushIconEntry; }
  CGWIconBtnCtrl& IconButton() { return m_IconBtn; }
  CGWMacroIconEditFrame& Chooser() { return m_Chooser; }
  // Opens the icon chooser on the chosen icon.
  void OpenChooser();

 private:
  void Accept();
  void Close();
  std::u16string BoxText(CGWEditCtrl& box) const;
  // The icon of (category, entry) on the button; category 0 is the base macro icon.
  void SetIcon(uint32_t dwCategory, uint16_t ushEntry);
  // Closes the chooser and the refusal box when hidden.
  void CloseChildren();

  CGWIconBtnCtrl m_IconBtn;
  CGWEditCtrl m_Name;
  CGWEditCtrl m_Lines[t_MacroData::kLines];
  CGWStaticText m_Labels[t_MacroData::kLines];
  CGWButtonCtrl m_Ok, m_Cancel;
  uint32_t m_dwNumber = 0;
  uint32_t m_dwIconGroup = 0;
  uint16_t m_ushIconEntry = 0;
  CGWMacroIconEditFrame m_Chooser;
};
