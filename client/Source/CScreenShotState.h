// A screen shot from its request to its file, and the overlay strip
// ("copyright.tga") stamped over the picture: the strip is drawn at full
// strength from the request on, the picture is written once more than two
// frames with the strip have been drawn, and the strip then fades out over
// 61 updates. Main thread only.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>

class CImageBankHandle;
class CImageBankMap;
namespace qvk {
class CNImage;
}

class CScreenShotState {
 public:
  static constexpr uint32_t kIdle = 0;
  static constexpr uint32_t kRequested = 1;

  CScreenShotState() = default;
  ~CScreenShotState() { Term(); }
  CScreenShotState(const CScreenShotState&) = delete;
  CScreenShotState& operator=(const CScreenShotState&) = delete;

  // Binds the strip: with a bank map the image "copyright.tga" of the bank
  // "resource/ttlbe.bnd", without one the engine image of
  // "title/tex/copyright.tga". True once bound (also when already bound).
  bool Init(CImageBankMap* pBankMap);
  // Releases the strip's sources and clears every field.
  void Term();
  // Only when bound and idle: strip at full strength, frame count 0, the
  // folder kept (empty for null); true. Otherwise false, nothing changes.
  bool Request(const char* pszFolder);
  bool IsRequested() const { return m_dwState == kRequested; }
  bool IsOverlayVisible() const { return m_bEnabled && m_fOverlayAlpha > 0.0f; }
  // One more drawn frame (stops at 2147483647).
  void StepFrame();
  // Once a frame: writes the picture once more than two frames were drawn
  // since the request, then lets the strip fade by 1/60 an update.
  void Update();
  // The strip, 800 x 64 pixels at (x, y), white with the strip's alpha.
  void DrawOverlay(IDirect3DDevice9* pDevice, float x, float y);

  uint32_t GetState() const { return m_dwState; }
  uint32_t GetFrameCount() const { return m_dwFrameCount; }
  const std::string& GetFolder() const { return m_strFolder; }
  float GetOverlayAlpha() const { return m_fOverlayAlpha; }
  bool IsEnabled() const { return m_bEnabled; }

 private:
  uint32_t m_dwState = kIdle;
  uint32_t m_dwFrameCount = 0;
  std::string m_strFolder;
  float m_fOverlayAlpha = 0.0f;
  CImageBankHandle* m_pBank = nullptr;
  int32_t m_nImage = -1;
  qvk::CNImage* m_pImage = nullptr;
  bool m_bEnabled = false;
  CImageBankMap* m_pBankMap = nullptr;
};
