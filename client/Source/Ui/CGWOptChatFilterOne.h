// One row of the chat filter list: a caption in the category's colour and
// two tabs (shown, hidden) for one filter category of one chat window.
#pragma once

#include "CGWBase.h"
#include "CGWStaticText.h"
#include "CGWTabCtrl.h"
#include "IChatFilterSetting.h"

class CGWOptChatFilterOne : public CGWBase, public IChatFilterSetting {
 public:
  static constexpr int kLabelX = 8, kLabelWidth = 200;
  static constexpr uint32_t kCoverColor = 0x78787878;

  CGWOptChatFilterOne() = default;
  ~CGWOptChatFilterOne() override;

  // What the row shows; before Create.
  void SetRow(uint32_t dwCaption, uint32_t dwKey, uint32_t dwColorId);
  uint32_t GetKey() const { return m_dwKey; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int DrawFrame(CGWDrawContext* ctx) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  void EnableRow(bool bEnable);
  // The tab of the value (0 shown, 1 hidden).
  void ShowValue(uint32_t dwValue);
  CGWTabCtrl& Tabs() { return m_Tab; }
  CGWStaticText& Label() { return m_Label; }

 private:
  CGWStaticText m_Label;
  CGWTabCtrl m_Tab;
  uint32_t m_dwCaption = 0;
  uint32_t m_dwKey = 0;
  uint32_t m_dwColorId = 0;
};
