/*
 * Builds RIFF WAVE images as byte strings: chunks are made first, then joined behind a header
 * whose size is patched in once the total is known.
 */
#include "WaveWriter.h"

#include "LeBytes.h"

namespace zorvtest {
namespace {

// Overwrites two bytes that must already exist; it never grows the string.
void PutLE16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

std::string WaveChunk(const std::string& id, const std::string& bytes) {
  std::string chunk = id.substr(0, 4) + std::string(4, '\0') + bytes;
  PutLE32(chunk, 4, static_cast<uint32_t>(bytes.size()));
  return chunk;
}

std::string WaveFormatBytes(const WaveFormat& format) {
  // Bytes per sample frame: 2 channels of 16 bits give 4, and the default mono format gives 2.
  const uint16_t align = static_cast<uint16_t>(format.channels * format.bits / 8);
  std::string f(16, '\0');
  PutLE16(f, 0, 1);
  PutLE16(f, 2, format.channels);
  PutLE32(f, 4, format.rate);
  PutLE32(f, 8, format.rate * align);
  PutLE16(f, 12, align);
  PutLE16(f, 14, format.bits);
  return f;
}

std::string WaveImage(const std::vector<std::string>& chunks) {
  std::string image = "RIFF" + std::string(4, '\0') + "WAVE";
  for (const std::string& chunk : chunks) image += chunk;
  // The size leaves out "RIFF" and the size field itself, hence the 8.
  PutLE32(image, 4, static_cast<uint32_t>(image.size() - 8));
  return image;
}

std::string BuildWave(const WaveFormat& format, const std::string& samples) {
  return WaveImage({WaveChunk("fmt ", WaveFormatBytes(format)), WaveChunk("data", samples)});
}

std::string Pcm16Bytes(const std::vector<int16_t>& samples) {
  std::string bytes(samples.size() * 2, '\0');
  // Negative samples keep their two's complement bits: -2 becomes FE FF.
  for (size_t i = 0; i < samples.size(); ++i) PutLE16(bytes, 2 * i, static_cast<uint16_t>(samples[i]));
  return bytes;
}

}  // namespace zorvtest
