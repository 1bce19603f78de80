// The headless host's audio output: a device list a test sets, and mixing
// only when a test pulls frames (layer::headless::PullAudio).
#pragma once

#include <string>
#include <vector>

namespace layer::headless_audio {

std::vector<std::string> AudioDevices();
bool OpenAudio(int device);
void CloseAudio();

}  // namespace layer::headless_audio
