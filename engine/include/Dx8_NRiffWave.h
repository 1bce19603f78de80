// RIFF WAVE images as the sound buffers read them: the header {"RIFF", size,
// "WAVE"}, then chunks {id, size, data}; only "fmt " and "data" are used.
#pragma once

#include <win32.h>

#include <cstdint>

namespace qvk {

constexpr uint32_t NRIFF_HEAD_SIZE = 12;
constexpr uint32_t NRIFF_CHUNK_HEAD_SIZE = 8;
// The part of "fmt " that is read: tag, channels, rate, bytes a second, block alignment, bits.
constexpr uint32_t NRIFF_FMT_SIZE = 16;
// Sample rates a buffer can play.
constexpr uint32_t NRIFF_RATE_MIN = 100;
constexpr uint32_t NRIFF_RATE_MAX = 200000;

struct t_NRiffWave {
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  const BYTE* pData;     // the samples of the "data" chunk
  uint32_t nDataSize;    // bytes in it
  uint32_t nDataOffset;  // where they start in the image
};

// Walks the chunks from offset 12 while the offset is below the header's size
// field (and inside the image); a later chunk of the same id replaces an
// earlier one; odd sizes are not padded. False, with a log line naming the
// source, for an image that is not RIFF WAVE, a chunk that runs past the
// image, a missing chunk, or a format no buffer can play (channels other than
// 1 or 2, bits other than 8 or 16, a rate outside NRIFF_RATE_MIN..MAX, a
// block alignment that does not match).
bool NReadRiffWave(const BYTE* pImage, uint32_t nSize, const char* pszSource, t_NRiffWave* pWave);

}  // namespace qvk
