// Writes RIFF WAVE images for tests: the 12-byte header {"RIFF", size,
// "WAVE"}, a 16-byte "fmt " chunk (PCM) and a "data" chunk, or any chunks a
// test lays out itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

struct WaveFormat {
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
};

// One chunk: id (4 characters), u32 size, the bytes (no padding).
std::string WaveChunk(const std::string& id, const std::string& bytes);
// The 16 bytes of a PCM "fmt " chunk's data.
std::string WaveFormatBytes(const WaveFormat& format);
// "RIFF", the size of what follows, "WAVE", then the chunks as given.
std::string WaveImage(const std::vector<std::string>& chunks);
// A whole image: the format and the sample bytes.
std::string BuildWave(const WaveFormat& format, const std::string& samples);
// 16-bit little-endian samples as bytes.
std::string Pcm16Bytes(const std::vector<int16_t>& samples);

}  // namespace zorvtest
