// The strip of notice icons inside the status displays: one animated icon
// for each kind in the UI manager's notice list, kinds 0 to 6 left to right,
// 16 pixels apart. A click opens the kind's window; the notice stays until
// that window's visibility or its owner removes it.
#pragma once

#include "CGWBase.h"
#include "CSprAnimMap.h"

#include <memory>
#include <vector>

class CGWInfoIconOne;
class CImageBankHandle;
class CInfoIconList;


class CGWInfoIcon : public CGWBase {
 public:
  static constexpr int kIconSize = 16;

  CGWInfoIcon() = default;
  ~CGWInfoIcon() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

  // The strip against a notice list (the UI manager's when null).
  int Sync(const CInfoIconList* pList);
  const std::vector<CGWInfoIconOne*>& Icons() const { return m_Icons; }

 private:
  CGWInfoIconOne* IconOf(uint32_t dwKind) const;
  void AddIcon(uint32_t dwKind);
  void OpenWindowOf(uint32_t dwKind);

  std::vector<CGWInfoIconOne*> m_Icons;
  CImageBankHandle* m_pBank = nullptr;
  std::unique_ptr<CSprAnimMap> m_pCache;
};
