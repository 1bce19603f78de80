// The scrolling list of a chat filter page: the chat-kind group and the
// system-message group, one under the other.
#pragma once

#include "CGWBase.h"
#include "IChatFilterSetting.h"

#include <Sys_TNref_ptr.h>

#include <utility>
#include <vector>

class CGWChatFilterSettingCtrl;

class CGWChatFilterWnd : public CGWBase, public IChatFilterSetting {
 public:
  static constexpr int kProvisionalHeight = 100, kBarWidth = 16;

  CGWChatFilterWnd() = default;
  ~CGWChatFilterWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void Refresh();
  size_t GetGroupCount() const { return m_Groups.size(); }
  CGWChatFilterSettingCtrl* GetGroup(size_t i) const { return i < m_Groups.size() ? m_Groups[i].first.Get() : nullptr; }
  int GetContentHeight() const { return m_nNextY; }

 private:
  void ScrollTo(int nPos);

  std::vector<std::pair<qvk::TNref_ptr<CGWChatFilterSettingCtrl>, int>> m_Groups;  // group, base y
  int m_nNextY = 0;
};
