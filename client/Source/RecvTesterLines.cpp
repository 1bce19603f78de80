/*
 * Prints two diagnostic chat lines and keeps the consider value on actors. The monster line needs
 * the debug switch of the game context. The consider answer either stores its value silently or
 * also works out a level difference, which ConsiderColor turns into the line's colour.
 */
#include "RecvTesterLines.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr int kChatSystem = 14;
constexpr uint32_t kDebugLineColor = 0xFF40F440;

// Copies the bits into the float, because reading the integer through a float pointer would break
// the aliasing rules.
float F32At(const uint8_t* p) {
  const uint32_t dwBits = NGetLE32(p);
  float f;
  std::memcpy(&f, &dwBits, sizeof f);
  return f;
}

int S32At(const uint8_t* p) {
  return static_cast<int32_t>(NGetLE32(p));
}

float Level(const CActorCl& actor) {
  return static_cast<float>(static_cast<int32_t>(actor.GetStatus().m_dwWord0));
}

}  // namespace

// The strength grows up to 10 levels and stays full beyond. For 5 levels, t is 127 and the fade
// 128, giving 0xFFFF8080; 0 gives white and -10 gives 0xFF0000FF. The argument must be a number,
// since NaN would pass through min into the integer conversion.
uint32_t ConsiderColor(float fLevels) {
  const auto t = static_cast<uint32_t>(std::min(std::abs(fLevels) * 0.1f, 1.0f) * 255.0f);
  const uint32_t dwFaded = 255 - t;
  return fLevels >= 0.0f ? 0xFFFF0000u | dwFaded << 8 | dwFaded : 0xFF0000FFu | dwFaded << 16 | dwFaded << 8;
}

void RecvEnemyDebugInfo(const uint8_t* pMsg, size_t /*uSize*/) {
  CGameContextCl* pGame = GsGame();
  if (pGame == nullptr || pGame->m_byDebugInfo == 0) return;
  const std::u16string name = ReadWireText(pMsg + 84, 32);
  PutSysMsgColorF(kChatSystem, kDebugLineColor,
                  u"[Lv:%d(%s)], [(%d:%d),(%d,%d)],[(%.0f:%.0f),(%.0f:%.0f)],[HATE:%d],[AB_DIS:%d/%d],[AV_TM:%d/%d]",
                  pMsg[148], name.c_str(), S32At(pMsg + 40), S32At(pMsg + 44), S32At(pMsg + 48), S32At(pMsg + 52),
                  static_cast<double>(F32At(pMsg + 56)), static_cast<double>(F32At(pMsg + 60)),
                  static_cast<double>(F32At(pMsg + 64)), static_cast<double>(F32At(pMsg + 68)), S32At(pMsg + 36),
                  S32At(pMsg + 152), pMsg[149], S32At(pMsg + 156), pMsg[150]);
}

void RecvConsiderRes(const uint8_t* pMsg, size_t /*uSize*/) {
  const uint32_t dwFloor = NGetLE32(pMsg + 12);
  const float fValue = F32At(pMsg + 36);
  // A value that is no number has no level to compare or colour to show.
  if (std::isnan(fValue)) return;
  switch (NGetLE32(pMsg + 40)) {
    // Kind 0 prints nothing and stores the value only on an actor whose m_dwKind is 2.
    case 0:
      if (CActorCl* pActor = GsLookup(NGetLE64(pMsg + 16), dwFloor); pActor != nullptr && pActor->m_dwKind == 2)
        pActor->m_fConsider = fValue;
      return;
    case 1: {
      CActorCl* pConsidering = GsLookup(NGetLE64(pMsg + 16), dwFloor);
      CActorCl* pConsidered = GsLookup(NGetLE64(pMsg + 24), dwFloor);
      if (pConsidering == nullptr || pConsidered == nullptr) return;
      pConsidered->m_fConsider = fValue;
      // For an actor of kind 1 the level comes from its own status; for others the sent value is
      // taken as the level. A value of 15 against a considering actor of level 10 gives 5.00.
      const float fLevels = (pConsidered->m_dwKind == 1 ? Level(*pConsidered) : fValue) - Level(*pConsidering);
      const std::u16string name = pConsidered->GetNameString();
      PutSysMsgColorF(kChatSystem, ConsiderColor(fLevels), u"コンシーダ(仮): <%s>の相対レベルは<%3.2f>です",
                      name.c_str(), static_cast<double>(fLevels));
      return;
    }
    default:
      return;
  }
}
