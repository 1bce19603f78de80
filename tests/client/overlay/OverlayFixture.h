// The play screen's overlays on the software device: the client's static
// data files (the status icon animations with them) and the test's messages
// below "data", a game interface of the run holding the fixture's file
// system, archive and bank maps, an icon set 1 of solid bank images, and the
// test clock.
#pragma once

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "GameDataFiles.h"
#include "NgWordListWriter.h"
#include "SprAnimFixture.h"

#include <ZivA_CNFontManager.h>
#include <ZivA_CNIconManager.h>
#include <ZivA_CNIconSet.h>
#include <layer/clock.h>

#include <map>
#include <utility>

namespace overlaytest {

using namespace zorvtest;

// Icons drawn from images of a bank: each icon index names an image, whose
// own size is the icon's; group "OTHER" (category 16) starts at icon 100.
class BankIconSet : public qvk::CNIconSet {
 public:
  static constexpr uint32_t kOtherGroup = 100;

  BankIconSet(CImageBankHandle* pBank, std::map<int, std::pair<int, int>> icons)
      : m_pBank(pBank), m_Icons(std::move(icons)) {}
  bool GetIcon(qvk::t_IconImageInfo* info, int icon, int, bool) override {
    *info = {};
    const auto found = m_Icons.find(icon);
    if (found == m_Icons.end()) return false;
    info->m_pTexture = m_pBank->GetTexture(found->second.first, 0, true);
    info->m_nWidth = info->m_nHeight = found->second.second;
    info->m_fRight = info->m_fBottom = static_cast<float>(found->second.second);
    return info->m_pTexture != nullptr;
  }
  void FlushCache() override {}
  int GetIconWidth() const override { return 32; }
  int GetIconHeight() const override { return 32; }
  uint32_t FindGroupFirstIcon(const char* name) const override {
    return std::string(name) == "OTHER" ? kOtherGroup : 0;
  }

 private:
  CImageBankHandle* m_pBank;
  std::map<int, std::pair<int, int>> m_Icons;  // icon -> image, side
};

class OverlayFixture : public SprAnimFixture {
 protected:
  explicit OverlayFixture(std::vector<Sms2Message> messages = {}) : m_Messages(std::move(messages)) {}

  void SetUp() override {
    SprAnimFixture::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
    std::vector<Sms2Message> messages = DefaultMessages();
    messages.insert(messages.end(), m_Messages.begin(), m_Messages.end());
    WriteStaticDataFiles(folder, "data", messages);
    gi.m_pGraphics = &graphics_;
    gi.m_pFileSys = fileSys.get();
    gi.m_pPkdFileMap = &pkdMap;
    gi.m_pImageBankMap = &banks;
    gi.m_pStaticData = new CStaticGameDataCl;
    ASSERT_TRUE(gi.m_pStaticData->Load(*fileSys, &pkdMap, NgWordListKey().c_str()));
    gi.m_pIconMan = new qvk::CNIconManager(&graphics_);
    gi.m_pFontMan = new qvk::CNFontManager(&graphics_);
    SetGameInterface(&gi);
  }
  void TearDown() override {
    SetGameInterface(nullptr);
    gi.m_pIconMan->ReleaseAll();
    delete gi.m_pIconMan;
    gi.m_pFontMan->ReleaseAll();
    delete gi.m_pFontMan;
    delete gi.m_pStaticData;
    gi.m_pIconMan = nullptr;
    gi.m_pFontMan = nullptr;
    gi.m_pStaticData = nullptr;
    gi.m_pGraphics = nullptr;
    gi.m_pFileSys = nullptr;
    gi.m_pPkdFileMap = nullptr;
    gi.m_pImageBankMap = nullptr;
    layer::UseTestClock(false);
    SprAnimFixture::TearDown();
  }
  // Icon set 1 over the bank's images: icon -> {image, side}.
  void UseIcons(const char* pszBank, std::map<int, std::pair<int, int>> icons) {
    gi.m_pIconMan->AddIconSet(
        1, qvk::TNref_ptr<qvk::CNIconSet>(new BankIconSet(Bank(pszBank), std::move(icons))));
  }
  // The drawing states of the play screen's 2D passes.
  void Frame2D() {
    qvk::NDxSetRenderState(device_, D3DRS_ZENABLE, FALSE);
    qvk::NDxSetRenderState(device_, D3DRS_ZWRITEENABLE, FALSE);
    qvk::NDxSetRenderState(device_, D3DRS_SPECULARENABLE, FALSE);
    qvk::NDxSetBlendMode(device_, 0);
  }
  // One draw on a black frame, without the queued-load repeat of Drawn.
  template <class DrawCall>
  std::vector<uint32_t> DrawnOnce(DrawCall draw) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kAnimBlack, 1.0f, 0);
    device_->BeginScene();
    Frame2D();
    draw();
    device_->EndScene();
    return Frame();
  }

  CGameInterfaceCl gi;

 private:
  std::vector<Sms2Message> m_Messages;
};

}  // namespace overlaytest
