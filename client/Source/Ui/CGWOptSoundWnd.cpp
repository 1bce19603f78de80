/*
 * Runs the sound page: five switches and four volumes, all kept in the game option store. Each
 * change is written to the store first and then applied by passing the whole store to the game. A
 * volume has a slider and an edit box that show the same number; the slider reports each change,
 * while typed text counts only once the edit box loses the focus. The voice switch also enables or
 * disables the two boxes indented below it.
 */
#include "CGWOptSoundWnd.h"

#include "CGWUISystem.h"
#include "MsgText.h"
#include "OptionStores.h"

#include "CGameContextCl.h"
#include "GameOptions.h"

#include <Gam_CNGameProperty.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Check boxes: control id, caption, game option; the last two sit under
// the voice switch.
struct CheckRow {
  uint32_t m_dwId;
  uint32_t m_dwCaption;
  int32_t m_nOption;
};
// The ids have to run on without a gap in this order, because OnCommand takes the row index as the
// id minus the first id.
constexpr CheckRow kCheckRows[] = {{1000, 4201, kOptEnableBgm},
                                {1001, 4202, kOptEnableSe},
                                {1002, 4203, kOptEnableVoice},
                                {1003, 4204, kOptEnableVoiceMe},
                                {1004, 4205, kOptEnableVoiceParty}};
// Volume rows: slider id (its edit box is the next id) and game option.
struct VolumeRow {
  uint32_t m_dwSlider;
  int32_t m_nOption;
};
// Slider ids go up in steps of two to leave room for the edit boxes: slider 1006 has edit box
// 1007, and the next slider is 1008.
constexpr VolumeRow kVolumeRows[] = {
    {1006, kOptVolumeMaster}, {1008, kOptVolumeBgm}, {1010, kOptVolumeSe}, {1012, kOptVolumeVoice}};
constexpr int32_t kResetOptions[] = {3, 4, 20, 22, 23, 5, 6, 7, 21};
constexpr uint32_t kTitleId = 1005, kTitleCaption = 4200;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kMaxVolume = 100, kPageSize = 20, kEditLimit = 4;
constexpr int kLeft = 8, kSubLeft = 40, kSliderExtra = 100;

void ApplySound(const qvk::CNGameProperty& options) {
  ApplyGameOptions(GetGameContext(), options);
}

// Copying character by character is enough, since a decimal number holds only ASCII digits and
// perhaps a minus sign.
std::u16string Number(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

int CGWOptSoundWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWOptionWnd::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  qvk::CNFont* font = GetWindowFont();
  const int f = font != nullptr ? font->GetPixelHeight() : 0;
  // One row is as high as the tallest of text, check box and slider, so none of them overlaps the
  // next row.
  const int r = std::max({f, Metric(kMetricCheckHeight), Metric(kMetricSliderHeight)});
  const int s = Metric(kMetricSliderHeight) + kSliderExtra;
  CGWUISystem* ui = GetUISystem();
  // With r = 16 the rows start at 8, 28, 48, 68, 88 and 106. The title shares the first with the
  // master volume, the first three switches share the next three with their own volumes, and the
  // two voice boxes take the last two.
  const int rowY[] = {8, r + 12, 2 * r + 16, 3 * r + 20, 4 * r + 24, 5 * r + 26};
  if (!m_Text.Create(ui, GetMsgText(kTitleCaption).c_str(), kLeft, rowY[0], 10 * f, r, 0x24, 0x40100, this, this,
                     kTitleId, 0, 0))
    return GW_RESULT_FAIL;
  m_Text.SetTextColor(kBlack);
  for (int i = 0; i < kVolumes; ++i) {
    CGWSliderCtrl& slider = m_Sliders[i];
    CGWEditCtrl& edit = m_Edits[i];
    if (!slider.Create(ui, nullptr, 10 * f + 12, rowY[i], s, r, 0x10024, 0, this, this, kVolumeRows[i].m_dwSlider, 0,
                       0) ||
        !edit.Create(ui, nullptr, 10 * f + 16 + s, rowY[i], 4 * f, r, 0x24, 0x80000, this, this,
                     kVolumeRows[i].m_dwSlider + 1, 0, 0))
      return GW_RESULT_FAIL;
    slider.SetRange(0, kMaxVolume);
    slider.SetTickStep(kPageSize);
    edit.SetLimitText(kEditLimit);
    edit.SetTextColor(kBlack);
  }
  for (int i = 0; i < kChecks; ++i) {
    const bool sub = i >= 3;
    if (!m_Checks[i].Create(ui, GetMsgText(kCheckRows[i].m_dwCaption).c_str(), sub ? kSubLeft : kLeft,
                            rowY[i + 1], (sub ? 16 : 10) * f, r, 0x24, 0x40, this, this, kCheckRows[i].m_dwId, 0, 0))
      return GW_RESULT_FAIL;
    m_Checks[i].SetTextColor(kBlack);
  }
  return GW_RESULT_HANDLED;
}

int CGWOptSoundWnd::VolumeOfSlider(uint32_t ctrlId) {
  for (int i = 0; i < kVolumes; ++i)
    if (kVolumeRows[i].m_dwSlider == ctrlId) return i;
  return -1;
}

// The edit box id is one above its slider's, so 1009 looks up 1008 and gives volume 1. The test
// for 0 keeps the subtraction from wrapping round.
int CGWOptSoundWnd::VolumeOfEdit(uint32_t ctrlId) {
  return ctrlId > 0 ? VolumeOfSlider(ctrlId - 1) : -1;
}

// Writes the store, applies it and rewrites the edit box, but leaves the slider alone, so a caller
// with a typed value has to move the slider itself. Without a store the edit box keeps its text.
void CGWOptSoundWnd::SetVolume(int volume, int value) {
  qvk::CNGameProperty* options = GameOptionStore();
  if (options == nullptr) return;
  options->SetInt(kVolumeRows[volume].m_nOption, value);
  ApplySound(*options);
  m_Edits[volume].SetEditText(Number(value).c_str());
}

void CGWOptSoundWnd::EnableVoiceChecks(bool enable) {
  for (int i = 3; i < kChecks; ++i)
    if (m_Checks[i].IsCreated()) m_Checks[i].EnableWindow(enable);
}

int CGWOptSoundWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  const auto id = static_cast<uint32_t>(a);
  if (code == GWCHN_CLICKED && id >= kCheckRows[0].m_dwId && id <= kCheckRows[kChecks - 1].m_dwId) {
    PlayOptionClick(this);
    const int index = int(id - kCheckRows[0].m_dwId);
    const int on = m_Checks[index].GetCheck() != 0 ? 1 : 0;
    if (qvk::CNGameProperty* options = GameOptionStore()) {
      options->SetInt(kCheckRows[index].m_nOption, on);
      ApplySound(*options);
    }
    // The two dependent boxes keep their own marks and options; only their enabled state follows
    // the voice switch.
    if (id == kVoiceBox) EnableVoiceChecks(on != 0);
    return GW_RESULT_HANDLED;
  }
  // The slider is identified by its sender id, because a carries the new value here and not a
  // control id.
  if (code == GWSLN_CHANGED && sender != nullptr && VolumeOfSlider(sender->GetCtrlID()) >= 0) {
    SetVolume(VolumeOfSlider(sender->GetCtrlID()), static_cast<int>(a));
    return GW_RESULT_HANDLED;
  }
  // Return gives up the focus and takes no value itself; the typed number is read in the
  // kill-focus branch below.
  if (code == GWEN_RETURN && sender != nullptr && VolumeOfEdit(sender->GetCtrlID()) >= 0) {
    PlayOptionClick(this);
    if (CGWUISystem* ui = GetUISystem()) ui->SetFocus(nullptr);
    return GW_RESULT_HANDLED;
  }
  if (code == GWEN_KILLFOCUS && sender != nullptr && VolumeOfEdit(sender->GetCtrlID()) >= 0) {
    const int volume = VolumeOfEdit(sender->GetCtrlID());
    const std::u16string typed = m_Edits[volume].CGWTextEditBox::GetText();
    const std::string narrow(typed.begin(), typed.end());
    // Text without a leading number counts as 0, and the rest is held in range: "250" becomes 100,
    // "-5" becomes 0. SetVolume then writes the corrected number back.
    const int typedValue = std::clamp(std::atoi(narrow.c_str()), 0, kMaxVolume);
    m_Sliders[volume].SetValue(typedValue);
    SetVolume(volume, typedValue);
    return GW_RESULT_HANDLED;
  }
  return CGWOptionWnd::OnCommand(code, a, b, c, sender);
}

void CGWOptSoundWnd::ResetToDefault() {
  if (!IsCreated()) return;
  qvk::CNGameProperty* options = GameOptionStore();
  if (options == nullptr) return;
  for (int32_t id : kResetOptions) options->ResetToDefault(id);
  // Applied once after the loop, so the game gets all defaults together.
  ApplySound(*options);
}

void CGWOptSoundWnd::LoadSettings() {
  if (!IsCreated()) return;
  const qvk::CNGameProperty* options = GameOptionStore();
  for (int i = 0; i < kChecks; ++i) LoadCheck(m_Checks[i], options, kCheckRows[i].m_nOption);
  EnableVoiceChecks(OptionCheck(options, kOptEnableVoice) != 0);
  for (int i = 0; i < kVolumes; ++i) {
    // With no store the sliders and edit boxes show 0.
    const int value = options != nullptr ? options->GetInt(kVolumeRows[i].m_nOption) : 0;
    m_Sliders[i].SetValue(value);
    m_Edits[i].SetEditText(Number(value).c_str());
  }
}
