// The status window's elemental page: the own character's eight elemental
// values as four rows of two; the rows read the values as they draw.
#pragma once

#include "CGWBase.h"
#include "CGWElmStatusPair.h"

class CGWElmStatus : public CGWBase {
 public:
  static constexpr int kRows = 4, kRowHeight = 34;

  int OnCreate(const CGWCreateParams* params) override;

  CGWElmStatusPair& Row(int k) { return m_ElmPair[k]; }

 private:
  CGWElmStatusPair m_ElmPair[kRows];
};
