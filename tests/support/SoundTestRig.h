// The game's sound on the headless host for a test: a file system on a
// scratch folder and a created game sound front, both set in the engine's
// service locator, with helpers to settle loads and hear the mix.
#pragma once

#include "DX9_CNDsBgmManager.h"
#include "Dx8_CBaseSound.h"
#include "Dx8_CNSeManager2.h"
#include "FileSysInterface.h"
#include "Gam_CNGameSound2.h"
#include "ScratchFolder.h"

#include <layer/headless.h>

#include <cstdint>
#include <vector>

class SoundTestRig {
 public:
  explicit SoundTestRig(const ScratchFolder& folder, int nMaxSE = 64,
                        std::vector<std::string> devices = {"Headless Output"})
      : m_interface(folder.Path().string().c_str()) {
    layer::headless::SetAudioDevices(std::move(devices));
    m_interface.m_pSound2 = &m_sound;
    m_sound.Create(nullptr, nullptr, nMaxSE, 0);
  }
  ~SoundTestRig() {
    m_sound.Term();
    m_interface.m_pSound2 = nullptr;
    layer::headless::SetAudioDevices({"Headless Output"});
  }
  SoundTestRig(const SoundTestRig&) = delete;
  SoundTestRig& operator=(const SoundTestRig&) = delete;

  qvk::CNSeManager2& Se() { return *m_sound.m_pSeManager; }
  qvk::CNDsBgmManager& Bgm() { return *m_sound.m_pBgmManager; }
  CBaseSound& Base() { return *m_sound.m_pBaseSound; }
  qvk::CNGameSound2& Front() { return m_sound; }
  qvk::CNFileSys& FileSys() { return *m_interface.m_pFileSys; }
  // Finishes every queued load (running the completions), then one sound update.
  void Frame() {
    m_interface.m_pFileSys->WaitAll(true);
    m_sound.UpdateFrame();
  }
  // The left side of the next frames of the mix.
  std::vector<int> Left(int frames) {
    std::vector<int> out;
    const std::vector<int16_t> raw = layer::headless::PullAudio(frames);
    for (size_t i = 0; i < raw.size(); i += 2) out.push_back(raw[i]);
    return out;
  }

 private:
  FileSysInterface m_interface;
  qvk::CNGameSound2 m_sound;
};
