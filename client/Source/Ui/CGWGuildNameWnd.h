// The circle name window of the membership card window: founds a circle
// with the blank card the card window shows. It exists only while open and
// closes with any show change of the card window.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <cstdint>

class CGWGuildCardInfoFrame;

class CGWGuildNameWnd : public CGWBaseFrame {
 public:
  static constexpr uint32_t kEditId = 2000, kOkId = 2001, kCancelId = 2002;

  explicit CGWGuildNameWnd(CGWGuildCardInfoFrame& card) : m_Card(card) {}
  ~CGWGuildNameWnd() override;

  void FocusEdit();
  // Hidden and destroyed at the end of the frame with the sound; only while
  // shown and not already going.
  void Close(int nSound);
  CGWEditCtrl& Edit() { return m_Edit; }
  CGWButtonCtrl& Ok() { return m_Ok; }
  CGWButtonCtrl& Cancel() { return m_Cancel; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnParentShow(bool bShow) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  // OK: the name's checks, then the found request; true when the window
  // stays open with the refusal.
  bool Refused();
  void DestroyLater();

  CGWGuildCardInfoFrame& m_Card;
  CGWStaticText m_Prompt;
  CGWEditCtrl m_Edit;
  CGWWhiteFrame m_Frame;
  CGWButtonCtrl m_Ok;
  CGWButtonCtrl m_Cancel;
};
