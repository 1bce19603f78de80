// The character-select screen: three character slots, make, delete, start
// and back, and the tutorial options opened before a start. The buttons and
// double clicks write the title requests 10 to 14; a confirmed option window
// writes 13 and leaves its three choices here.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWndTtlCharaOneWnd.h"

class CGWndTtlTutorOptWnd;

class CGWndTtlCharaSelFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCtrlId = 40;
  static constexpr uint32_t kMakeButton = 120;
  static constexpr uint32_t kDeleteButton = 121;
  static constexpr uint32_t kBackButton = 111;
  static constexpr uint32_t kStartButton = 122;
  static constexpr uint32_t kWebButton = 100;
  static constexpr int32_t kWebPage = 4;
  static constexpr uint32_t kFirstSlot = 200;
  static constexpr int kSlots = 3;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  int GetSelectedSlot() const { return m_nSelected; }
  bool HasChara(int nSlot) const;
  void SelectSlot(int nSlot);
  void SetSlotChara(int nSlot, const CCharaSelSlot* pSlot, const char16_t* pszText);
  bool OpenTutorialOptions(uint8_t byChoice1, uint8_t byChoice2, uint8_t bySkip);
  bool GetTutorialOptions(uint8_t* pChoice1, uint8_t* pChoice2, uint8_t* pChoice3) const;
  CGWndTtlCharaOneWnd& GetSlot(int nSlot) { return m_aSlots[nSlot]; }
  CGWndTtlTutorOptWnd* GetTutorialWnd() const { return m_pTutorial; }

 private:
  int m_nSelected = 0;
  CGWndTtlCharaOneWnd m_aSlots[kSlots];
  CGWButtonCtrl m_MakeButton, m_DeleteButton, m_BackButton, m_StartButton, m_WebButton;
  CGWndTtlTutorOptWnd* m_pTutorial = nullptr;
  uint8_t m_abyChoices[3] = {1, 1, 0};
};
