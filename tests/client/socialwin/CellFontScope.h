// The UI's font for the time of a test: question boxes measure their texts
// with it.
#pragma once

#include "../ui/CellFont.h"

#include "CGameInterfaceCl.h"

#include <ZivA_CNFontManager.h>

#include <gtest/gtest.h>

namespace socialwintest {

class CellFontScope {
 public:
  explicit CellFontScope(CGameInterfaceCl& gi) : m_gi(gi) {
    EXPECT_EQ(gi.m_pFontMan, nullptr);
    gi.m_pFontMan = new qvk::CNFontManager(nullptr);
    gi.m_pFontMan->AddFont(uitest::kCellFontID, qvk::TNref_ptr<qvk::CNFont>(new uitest::CellFont));
  }
  ~CellFontScope() {
    if (m_gi.m_pFontMan != nullptr) m_gi.m_pFontMan->ReleaseAll();
    delete m_gi.m_pFontMan;
    m_gi.m_pFontMan = nullptr;
  }
  CellFontScope(const CellFontScope&) = delete;
  CellFontScope& operator=(const CellFontScope&) = delete;

 private:
  CGameInterfaceCl& m_gi;
};

}  // namespace socialwintest
