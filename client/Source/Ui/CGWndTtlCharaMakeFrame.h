// The character-making screen: the making window centred over the title
// scene. The making task hands it the make record and the job table and
// shows a refused create through it.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWndTtlCharaMakeWnd.h"

class CGWndTtlCharaMakeFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCtrlId = 41;

  int OnCreate(const CGWCreateParams* params) override;
  void Setup(t_CharaMakeParam* pRecord, const std::vector<CGWndTtlCharaMakeWnd::t_JobRecord>& table) {
    m_MakeWnd.Setup(pRecord, table);
  }
  void ShowError(const char16_t* pszText) { ShowTtlErrorBox(&m_MakeWnd, pszText); }
  CGWndTtlCharaMakeWnd& GetMakeWnd() { return m_MakeWnd; }

 private:
  CGWndTtlCharaMakeWnd m_MakeWnd;
};
