// The sdl host's audio output: SDL's playback devices, fed from SDL's audio
// thread by the layer's mixer.
#pragma once

#include <string>
#include <vector>

namespace layer::sdl_audio {

std::vector<std::string> AudioDevices();
bool OpenAudio(int device);
void CloseAudio();

}  // namespace layer::sdl_audio
