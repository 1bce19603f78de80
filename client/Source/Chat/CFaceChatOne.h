// One speaker's portrait over a chat window: the face built from the
// speaker's appearance, the name cut to fit under it, the mouth moving while
// the line is fresh, then fading out after its lifetime and sliding away.
#pragma once

#include "CGWDrawContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCharaFace;
class CGWUiSkinManager;

class CFaceChatOne {
 public:
  static constexpr uint32_t kPlainExpression = 3;
  static constexpr uint32_t kDefaultLifetime = 10;
  static constexpr int kSize = 96;
  static constexpr int kNameWidth = 84;
  static constexpr uint32_t kFrameImage = 140;
  static constexpr uint32_t kFont = 7;
  enum ENamePlate : uint32_t { kNamePlateLeft = 7111, kNamePlateMiddle = 7112, kNamePlateRight = 7113 };

  CFaceChatOne();
  virtual ~CFaceChatOne();
  CFaceChatOne(const CFaceChatOne&) = delete;
  CFaceChatOne& operator=(const CFaceChatOne&) = delete;

  // Stores the speaker, kind and expression (and the name when given) and
  // builds the face from the appearance cache; false while the speaker's
  // appearance is unknown (asked for).
  bool SetFace(const char16_t* pszName, uint64_t qwSpeaker, uint32_t dwKind, uint32_t dwExpression);
  virtual void SetExpression(uint32_t dwExpression);
  // Shown again from now, fully; the mouth moves by the text's length. The built flag.
  bool Speak(const std::u16string& text);
  // Shown again from now without moving the mouth.
  void Restart(uint32_t dwNow);
  // One frame of fading and sliding at the time given.
  void Update(uint32_t dwNow);
  void Draw(CGWDrawContext* ctx, int x, int y) const;
  // The frame image and the name plate, tinted.
  static void DrawFrame(const CGWUiSkinManager& skin, CGWDrawContext* ctx, int x, int y, uint32_t dwColor);

  // The name cut so that it fits the plate: a text width function in pixels.
  static std::u16string FitName(const std::u16string& name,
                                const std::function<int(const std::u16string&)>& width);
  // Mouth loops for a line of that many characters.
  static int MouthLoops(size_t uChars);

  void SetLifetime(uint32_t dwSeconds) { m_dwLifetime = dwSeconds; }
  bool IsBuilt() const { return m_bBuilt; }
  bool IsFinished() const { return m_bFinished; }
  bool IsSliding() const { return m_bSliding; }
  int GetSlide() const { return m_nSlide; }
  float GetAlpha() const { return m_fAlpha; }
  uint32_t GetColor() const { return m_dwColor; }
  uint64_t GetSpeaker() const { return m_qwSpeaker; }
  uint32_t GetKind() const { return m_dwKind; }
  uint32_t GetExpression() const { return m_dwExpression; }
  const std::u16string& GetName() const { return m_Name; }
  int GetMouthLoops() const { return m_nMouthLoops; }

 private:
  std::unique_ptr<CCharaFace> m_pFace;
  int m_nSlide = 0;
  uint32_t m_dwColor = 0xFFFFFFFF;
  float m_fAlpha = 1.0f;
  uint32_t m_dwStart = 0;
  std::u16string m_FullName;  // as given: every rebuild cuts from it
  std::u16string m_Name;
  uint64_t m_qwSpeaker = 0;
  uint32_t m_dwKind = 0;
  bool m_bBuilt = false;
  bool m_bFinished = false;
  bool m_bSliding = false;
  uint32_t m_dwExpression = kPlainExpression;
  uint32_t m_dwLifetime = kDefaultLifetime;
  int m_nMouthLoops = 0;
};
