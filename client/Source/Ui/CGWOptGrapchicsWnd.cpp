/*
 * Runs the graphics page, a single check box that mirrors one player option. A click or a reset
 * changes the option store first and then hands the stored value to the effect system.
 * LoadSettings goes the other way and only sets the box from the store.
 */
#include "CGWOptGrapchicsWnd.h"

#include "MsgText.h"
#include "OptionStores.h"

#include "CGameContextCl.h"
#include "Effect/CEffectSystemCl.h"
#include "UserDataFiles.h"

#include <Gam_CNGameProperty.h>
#include <ZivA_CNFont.h>

namespace {

constexpr uint32_t kCaption = 4168;
constexpr int kLeft = 8, kTop = 8, kHeight = 16;

// The effect system takes the switch at once.
void ApplyDrawEffect(const qvk::CNGameProperty* options) {
  CGameContextCl* context = GetGameContext();
  if (context != nullptr && context->m_pEffectSystem != nullptr)
    context->m_pEffectSystem->SetDrawEffect(uint8_t(OptionCheck(options, kPlyOptDrawEffect)));
}

}  // namespace

int CGWOptGrapchicsWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWOptionWnd::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  qvk::CNFont* font = GetWindowFont();
  const int width = 100 * (font != nullptr ? font->GetPixelHeight() : 0);
  if (!m_Check.Create(GetUISystem(), GetMsgText(kCaption).c_str(), kLeft, kTop, width, kHeight, 0x24, 0x40, this,
                      this, kDrawEffectBox, 0, 0))
    return GW_RESULT_FAIL;
  m_Check.SetTextColor(0xFF000000);
  return GW_RESULT_HANDLED;
}

int CGWOptGrapchicsWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWCHN_CLICKED && a == kDrawEffectBox) {
    PlayOptionClick(this);
    qvk::CNGameProperty* options = PlayerOptionStore();
    // The store has to be written before ApplyDrawEffect, which reads the option back; the other
    // way round the effect system would get the old value.
    if (options != nullptr) options->SetInt(kPlyOptDrawEffect, m_Check.GetCheck() != 0 ? 1 : 0);
    ApplyDrawEffect(options);
    return GW_RESULT_HANDLED;
  }
  return CGWOptionWnd::OnCommand(code, a, b, c, sender);
}

// The check box keeps its old mark here and is corrected by the LoadSettings call that the option
// frame makes next. Without a store nothing changes, not even the effect system.
void CGWOptGrapchicsWnd::ResetToDefault() {
  if (!IsCreated()) return;
  qvk::CNGameProperty* options = PlayerOptionStore();
  if (options == nullptr) return;
  options->ResetToDefault(kPlyOptDrawEffect);
  ApplyDrawEffect(options);
}

void CGWOptGrapchicsWnd::LoadSettings() {
  if (IsCreated()) LoadCheck(m_Check, PlayerOptionStore(), kPlyOptDrawEffect);
}
