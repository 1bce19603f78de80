// The guide balloon's page indicator: "page/count" on a small white frame.
#pragma once

#include "CGWBase.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

class CGWVMBFPageWnd : public CGWBase {
 public:
  CGWVMBFPageWnd() = default;
  ~CGWVMBFPageWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  void SetPage(int32_t nPage, int32_t nCount);
  const std::u16string& GetPageText() const { return m_Number.Text(); }

 private:
  CGWWhiteFrame m_Frame;
  CGWStaticText m_Number;
};
