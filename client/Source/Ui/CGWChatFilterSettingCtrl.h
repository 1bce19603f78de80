// One group of the chat filter list: a check box that shows or hides the
// group's parent category, and a row under it for each of its categories.
#pragma once

#include "CGWBase.h"
#include "CGWCheckBoxCtrl.h"
#include "IChatFilterSetting.h"

#include <Sys_TNref_ptr.h>

#include <vector>

class CGWOptChatFilterOne;

class CGWChatFilterSettingCtrl : public CGWBase, public IChatFilterSetting {
 public:
  // A row: caption message, filter category, colour id of the caption.
  struct t_Row {
    uint32_t dwCaption;
    uint32_t dwKey;
    uint32_t dwColorId;
  };
  static constexpr int kRowGap = 8;
  static constexpr uint32_t kOnColor = 0xFF50463C, kOffColor = 0xFF646464;

  CGWChatFilterSettingCtrl() = default;
  ~CGWChatFilterSettingCtrl() override;

  // What the group shows; before Create.
  void SetGroup(uint32_t dwCaption, uint32_t dwKey, const t_Row* pRows, size_t uCount);

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // The check box and the rows from the filter.
  void Refresh();
  uint32_t GetKey() const { return m_dwKey; }
  CGWCheckBoxCtrl& Check() { return m_Check; }
  size_t GetRowCount() const { return m_Rows.size(); }
  CGWOptChatFilterOne* GetRow(size_t i) const { return i < m_Rows.size() ? m_Rows[i].Get() : nullptr; }

 private:
  void EnableRows(bool bEnable);

  CGWCheckBoxCtrl m_Check;
  uint32_t m_dwCaption = 0;
  uint32_t m_dwKey = 0;
  std::vector<t_Row> m_RowDefs;
  std::vector<qvk::TNref_ptr<CGWOptChatFilterOne>> m_Rows;
  int m_nNextY = 0;
};
