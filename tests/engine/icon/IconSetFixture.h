// Icon sets on the graphics fixture's device, over an icon file of twelve
// patterned icons (plain and compressed in turn) and one without data, with
// two groups; the texels an icon shows on its page.
#pragma once

#include "GraphicsFixture.h"
#include "IcndWriter.h"
#include "ScratchFolder.h"

#include <DX9_CNDxStdTexture.h>
#include <ZivA_CNStdIcon.h>

#include <vector>

class IconSet : public GraphicsFixture {
 protected:
  static constexpr uint32_t kSide = 16;

  void SetUp() override {
    GraphicsFixture::SetUp();
    std::vector<zorvtest::IcndIcon> icons;
    for (uint32_t i = 0; i < 12; ++i)
      icons.push_back({i % 2 ? zorvtest::IcndStore::Lz2 : zorvtest::IcndStore::Plain, Pattern(i)});
    icons.push_back({zorvtest::IcndStore::NoData, {}});  // icon 12
    m_scratch.Write(
        "icon.icd",
        zorvtest::BuildIcnd(kSide, {{"Weapon", 0, 7}, {"Potion", 5, 9}, {"Sixteen_Letters_", 8, 3}}, icons));
  }
  static std::vector<uint16_t> Pattern(uint32_t icon) { return zorvtest::IcndPattern(kSide, icon + 1); }

  // The 16-bit texels of an icon's rectangle on its page.
  static std::vector<uint16_t> Texels(const qvk::t_IconImageInfo& info) {
    std::vector<uint16_t> out;
    D3DLOCKED_RECT locked;
    IDirect3DTexture9* texture = info.m_pTexture->GetD3DTexture();
    const RECT rect{LONG(info.m_fLeft), LONG(info.m_fTop), LONG(info.m_fRight), LONG(info.m_fBottom)};
    if (FAILED(texture->LockRect(0, &locked, &rect, D3DLOCK_READONLY))) return out;
    for (LONG y = 0; y < rect.bottom - rect.top; ++y) {
      const auto* row =
          reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
      out.insert(out.end(), row, row + (rect.right - rect.left));
    }
    texture->UnlockRect(0);
    return out;
  }
  std::vector<uint16_t> Drawn(qvk::CNStdIcon& set, int icon) {
    qvk::t_IconImageInfo info{};
    if (!set.GetIcon(&info, icon, 0, true)) return {};
    return Texels(info);
  }

  ScratchFolder m_scratch;
};
