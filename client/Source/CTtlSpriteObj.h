// A still image of the title scene: an image of a bank, or a loose image
// file, drawn with its source rectangle at its position.
#pragma once

#include "CTtlImageObj.h"

#include <cstdint>
#include <string>

class CImageBankHandle;
class CImageBankMap;
namespace qvk {
class CNDxStdTexture;
class CNImage;
class CNImageMap;
}  // namespace qvk

class CTtlSpriteObj : public CTtlImageObj {
 public:
  CTtlSpriteObj(qvk::CNImageMap* pImageMap, CImageBankMap* pBankMap)
      : m_pImageMap(pImageMap), m_pBankMap(pBankMap) {}
  ~CTtlSpriteObj() override;

  int GetType() const override { return kTypeSprite; }
  // Once: opens the bank and finds the image in it, or asks the image map
  // for the loose file (b: load it now).
  void Start(int a, int b) override;
  void Update(int time) override;
  void Draw(IDirect3DDevice9* pDevice, const float origin[3], const RECT& clip, float alpha) override;
  // A failed bank or image counts as loaded, and so does a name the bank
  // does not hold: the sprite then draws nothing instead of holding the
  // scene back for good.
  bool IsLoaded() override;

  void SetImage(const std::string& strImage) { m_strImage = strImage; }
  void SetBank(const std::string& strBank) { m_strBank = strBank; }
  void SetSrcRect(const RECT& rc) { m_rcSrc = rc; }
  void SetFormat(uint32_t dwFormat) { m_dwFormat = dwFormat; }
  const std::string& GetImage() const { return m_strImage; }
  const std::string& GetBank() const { return m_strBank; }
  const RECT& GetSrcRect() const { return m_rcSrc; }
  uint32_t GetFormat() const { return m_dwFormat; }

 private:
  // The texture to draw; null while it loads or when it failed.
  qvk::CNDxStdTexture* FetchTexture();

  RECT m_rcSrc{0, 0, 0, 0};
  uint32_t m_dwFormat = 0;
  std::string m_strImage;
  std::string m_strBank;
  CImageBankHandle* m_pHeldBank = nullptr;
  qvk::CNImage* m_pHeldImage = nullptr;
  bool m_bStarted = false;
  int32_t m_nImageIndex = -1;
  qvk::CNImageMap* m_pImageMap;
  CImageBankMap* m_pBankMap;
};
