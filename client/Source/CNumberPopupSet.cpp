/*
 * Keeps the live numbers in one list per layer and stores just an age and a value for each; place
 * and opacity are derived from the age at drawing time. Update advances the ages and drops old
 * numbers, while Draw passes the result of CalcMotion to the callback or to DrawNumber.
 */
#include "CNumberPopupSet.h"

#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <cmath>
#include <string>

namespace {

constexpr float kArcEnd = 47.123886f;  // 15 pi: the end of the quarter circle
constexpr float kRiseEnd = 60.0f;
constexpr float kRadius = 30.0f;
constexpr float kLastAge = 160.0f;
constexpr float kDirections[CNumberPopupSet::kLayerCount] = {-1.0f, 1.0f, 0.0f};
constexpr int kFonts[CNumberPopupSet::kLayerCount] = {31, 32, 33};

}  // namespace

void CNumberPopupSet::Add(uint32_t layer, int32_t value) {
  if (layer < kLayerCount) m_Layers[layer].push_back({0.0f, value});
}

void CNumberPopupSet::Update(float dt) {
  // A dt of 0.5 adds 30 frames, so a number lasts about 2.67 seconds whatever the frame rate.
  const auto frames = static_cast<float>(dt * 60.0);
  for (auto& layer : m_Layers) {
    for (t_Number& number : layer) number.age += frames;
    layer.remove_if([](const t_Number& number) { return number.age > kLastAge; });
  }
}

CNumberPopupSet::t_Motion CNumberPopupSet::CalcMotion(float age, uint32_t layer) {
  const float d = layer < kLayerCount ? kDirections[layer] : 0.0f;
  t_Motion m{};
  if (age < kArcEnd) {
    // Age / 30 in radians: at kArcEnd the angle is pi / 2, so the number is 30 to the side and 30
    // up.
    const float a = age * 0.033333335f;
    m.x = std::sin(a) * d * kRadius;
    m.y = -(kRadius - std::cos(a) * kRadius);
  } else {
    m.x = d * kRadius;
    // Climbs one unit a frame from -30, then holds at -42.876114, which is the height reached at
    // age 60, so there is no jump.
    m.y = age < kRiseEnd ? -(age - kArcEnd) - kRadius : -12.876114f - kRadius;
  }
  // Starts at 0.3 and is full from age 42; the second branch stays above 1 until age 100, gives
  // 0.5 at 130 and reaches 0 at 160, when Update is about to drop the number.
  const float opacity = age < kRiseEnd ? age * 0.016666668f + 0.3f : 1.0f - (age - 100.0f) * 0.016666668f;
  m.opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
  return m;
}

void CNumberPopupSet::Draw(IDirect3DDevice9* pDevice, const float base[2], DrawCallback callback) const {
  if (callback == nullptr) callback = DrawNumber;
  for (uint32_t layer = 0; layer < kLayerCount; ++layer) {
    for (const t_Number& number : m_Layers[layer]) {
      const t_Motion m = CalcMotion(number.age, layer);
      const float pos[2] = {base[0] + m.x, base[1] + m.y};
      callback(pDevice, pos, m.opacity, layer, number.value);
    }
  }
}

void CNumberPopupSet::DrawNumber(IDirect3DDevice9* pDevice, const float pos[2], float opacity, uint32_t layer,
                                 int32_t value) {
  qvk::CNFontManager* pFonts = qvk::g_pNGameInterface ? qvk::g_pNGameInterface->m_pFontMan : nullptr;
  if (pFonts == nullptr || layer >= kLayerCount) return;
  const std::string digits = std::to_string(value).substr(0, 31);
  const std::u16string text(digits.begin(), digits.end());
  const int length = static_cast<int>(text.size());
  int width = 0, height = 0;
  pFonts->GetTextExtent(kFonts[layer], text.c_str(), length, 0, &width, &height);
  // Expects an opacity from 0 to 1: 0.5 gives alpha 127 and the colour 0x7FFFFFFF.
  const auto alpha = static_cast<uint32_t>(opacity * 255.0f);
  pFonts->DrawTextW(pDevice, static_cast<int>(pos[0]) - width / 2, static_cast<int>(pos[1]) - height / 2,
                    nullptr, kFonts[layer], text.c_str(), length, (alpha << 24) | 0xFFFFFF);
}

void CNumberPopupSet::Clear() {
  for (auto& layer : m_Layers) layer.clear();
}
