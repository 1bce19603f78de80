// The status window's elemental page: the own character's eight elemental
// values as four rows of two, read every time the rows are drawn.
#pragma once

#include "CGWBase.h"
#include "CGWElmStatusPair.h"

class CGWElmStatus : public CGWBase {
 public:
  static constexpr int kRows = 4;
  static constexpr int kRowHeight = 34;

  CGWElmStatusPair& Row(int k) { return m_ElmPair[k]; }

  int OnCreate(const CGWCreateParams* params) override;

 private:
  CGWElmStatusPair m_ElmPair[kRows];
};
