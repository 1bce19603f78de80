// The sound option page: music, sound effects and voices on or off, and the
// four volumes, each a slider with a box that takes a typed number.
#pragma once

#include "CGWCheckBoxCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWOptionWnd.h"
#include "CGWSliderCtrl.h"
#include "CGWStaticText.h"

class CGWOptSoundWnd : public CGWOptionWnd {
 public:
  static constexpr int kChecks = 5, kVolumes = 4;
  static constexpr uint32_t kVoiceBox = 1002, kVoiceMeBox = 1003, kVoicePartyBox = 1004;

  CGWOptSoundWnd() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void ResetToDefault() override;
  void LoadSettings() override;

  CGWCheckBoxCtrl& Check(int index) { return m_Checks[index]; }
  CGWSliderCtrl& Slider(int volume) { return m_Sliders[volume]; }
  CGWEditCtrl& Edit(int volume) { return m_Edits[volume]; }

 private:
  // The volume row of a slider or edit box control id, or -1.
  static int VolumeOfSlider(uint32_t ctrlId);
  static int VolumeOfEdit(uint32_t ctrlId);
  void SetVolume(int volume, int value);
  void EnableVoiceChecks(bool enable);

  CGWCheckBoxCtrl m_Checks[kChecks];
  CGWStaticText m_Text;
  CGWSliderCtrl m_Sliders[kVolumes];
  CGWEditCtrl m_Edits[kVolumes];
};
