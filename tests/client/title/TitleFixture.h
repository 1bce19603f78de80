// The title's scene and state on the software device: a game interface of
// the run holding the fixture's file system, archive, bank and image maps,
// the title data files below "data", and the test clock.
#pragma once

#include "CGameInterfaceCl.h"
#include "SprAnimFixture.h"
#include "TitleDataFiles.h"

#include <ZivA_CNImageMap.h>
#include <layer/clock.h>

#include <string>
#include <vector>

namespace titletest {

using namespace zorvtest;

class TitleFixture : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    WriteTitleFiles(folder, "data");
    images.Init(&graphics_, fileSys.get());
    gi.m_pGraphics = &graphics_;
    gi.m_pFileSys = fileSys.get();
    gi.m_pPkdFileMap = &pkdMap;
    gi.m_pImageBankMap = &banks;
    gi.m_pImageMap = &images;
    SetGameInterface(&gi);
  }
  void TearDown() override {
    SetGameInterface(nullptr);
    images.Term();
    gi.m_pGraphics = nullptr;
    gi.m_pFileSys = nullptr;
    gi.m_pPkdFileMap = nullptr;
    gi.m_pImageBankMap = nullptr;
    gi.m_pImageMap = nullptr;
    layer::UseTestClock(false);
    SprAnimFixture::TearDown();
  }
  std::string Full(const std::string& name) const { return fileSys->GetFullPathString(name.c_str()); }
  // The name of the scene bank image whose colour is nearest to the pixel.
  static std::string NearestImage(uint32_t pixel) {
    std::string best;
    int bestDistance = 1 << 30;
    for (const std::string& name : TitleBankImageNames()) {
      const uint32_t c = TitleImageColour(name);
      int distance = 0;
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((pixel >> shift) & 0xFF);
        distance += d * d;
      }
      if (distance < bestDistance) {
        bestDistance = distance;
        best = name;
      }
    }
    return best;
  }

  qvk::CNImageMap images;
  CGameInterfaceCl gi;
};

}  // namespace titletest
