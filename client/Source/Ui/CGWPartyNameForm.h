// The name entry the party's create view and rename window share: a title,
// the edit in its frame, and OK and Cancel under it.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <cstdint>
#include <string>

class CGWPartyNameForm {
 public:
  static constexpr uint32_t kEditId = 1004;

  struct t_Look {
    uint32_t dwTitleMsg;
    int nFieldWidth;  // the frame's and the edit's width
    uint32_t dwEditExStyle;
    uint32_t dwOkMsg, dwOkId;
    uint32_t dwCancelMsg, dwCancelId;
    int nButtonWidth;
    int nButtonStep;  // OK at client width - 2 steps, Cancel at - 1 step
  };

  // nButtonHeight: the UI system's standard button height.
  bool Create(CGWBase* pParent, const t_Look& look, int nButtonHeight);
  std::u16string Name() const { return m_Edit.CGWTextEditBox::GetText(); }
  void ClearName() { m_Edit.SetEditText(u""); }
  CGWButtonCtrl& Ok() { return m_Ok; }
  CGWEditCtrl& Edit() { return m_Edit; }

 private:
  CGWStaticText m_Title;
  CGWEditCtrl m_Edit;
  CGWWhiteFrame m_Frame;
  CGWButtonCtrl m_Ok;
  CGWButtonCtrl m_Cancel;
};
