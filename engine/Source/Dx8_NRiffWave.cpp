/*
 * Checks a RIFF WAVE image in memory and describes its samples without copying them. NReadRiffWave
 * walks the chunks, remembers where the format and the data lie, and reads the format fields only
 * after the walk, so the two chunks may come in either order. pData points into the image, which
 * must therefore outlive the use of the t_NRiffWave.
 */
#include "Dx8_NRiffWave.h"

#include "Net_LeBytes.h"
#include "Sys_ExLogFile.h"

#include <cstring>

namespace qvk {
namespace {

bool Refuse(const char* pszSource, const char* pszWhy) {
  if (CNLogFile* pLog = NGetGlobalLog())
    pLog->Printf("RIFF WAVE %s refused: %s", pszSource ? pszSource : "", pszWhy);
  return false;
}

// The block size must agree with the other fields: 2 channels of 16 bits need 2 * 16 / 8 = 4
// bytes.
bool IsPlayable(const t_NRiffWave& w) {
  return (w.nChannels == 1 || w.nChannels == 2) && (w.wBitsPerSample == 8 || w.wBitsPerSample == 16) &&
         w.nSamplesPerSec >= NRIFF_RATE_MIN && w.nSamplesPerSec <= NRIFF_RATE_MAX &&
         w.nBlockAlign == w.nChannels * w.wBitsPerSample / 8;
}

}  // namespace

bool NReadRiffWave(const BYTE* pImage, uint32_t nSize, const char* pszSource, t_NRiffWave* pWave) {
  *pWave = t_NRiffWave{};
  if (pImage == nullptr || nSize < NRIFF_HEAD_SIZE || std::memcmp(pImage, "RIFF", 4) != 0 ||
      std::memcmp(pImage + 8, "WAVE", 4) != 0)
    return Refuse(pszSource, "not RIFF WAVE");
  const uint32_t nWalkEnd = NGetLE32(pImage + 4);
  const BYTE* pFormat = nullptr;
  bool bData = false;
  // Offsets are 64 bits wide, so adding a chunk size near 4 GB cannot wrap and pass the bounds
  // test.
  for (uint64_t nOffset = NRIFF_HEAD_SIZE; nOffset < nWalkEnd;) {
    if (nOffset + NRIFF_CHUNK_HEAD_SIZE > nSize) break;
    const BYTE* pChunk = pImage + nOffset;
    const uint32_t nChunkSize = NGetLE32(pChunk + 4);
    const uint64_t nBody = nOffset + NRIFF_CHUNK_HEAD_SIZE;
    if (nBody + nChunkSize > nSize) return Refuse(pszSource, "a chunk runs past the end");
    if (std::memcmp(pChunk, "fmt ", 4) == 0) {
      if (nChunkSize < NRIFF_FMT_SIZE) return Refuse(pszSource, "format chunk too short");
      pFormat = pImage + nBody;
    } else if (std::memcmp(pChunk, "data", 4) == 0) {
      // A later data chunk replaces an earlier one.
      pWave->pData = pImage + nBody;
      pWave->nDataSize = nChunkSize;
      pWave->nDataOffset = static_cast<uint32_t>(nBody);
      bData = true;
    }
    nOffset = nBody + nChunkSize;
  }
  if (pFormat == nullptr || !bData) return Refuse(pszSource, "no format or no data chunk");
  pWave->nChannels = NGetLE16(pFormat + 2);
  pWave->nSamplesPerSec = NGetLE32(pFormat + 4);
  pWave->nBlockAlign = NGetLE16(pFormat + 12);
  pWave->wBitsPerSample = NGetLE16(pFormat + 14);
  if (!IsPlayable(*pWave)) return Refuse(pszSource, "a format no buffer can play");
  return true;
}

}  // namespace qvk
