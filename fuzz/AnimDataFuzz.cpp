// Fuzz target: one input checked as sprite-animation data as the animation
// cache checks it (whatever its flags claim), then every cell,
// part, track and key read back, and keys looked up at times around each
// track's length, looped and not; the cells and keys the draws keep must
// read as the look-ups read them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CAnmdImage.h"
#include "DataImage.h"
#include "Sys_CustomAssert.h"

namespace {

// Enough records to reach every path without walking huge claimed counts.
constexpr uint32_t kWalkMax = 64;

void CheckKeptCell(const CAnmdImage& image, uint32_t c) {
  const uint32_t cell = image.GetCell(static_cast<int32_t>(c));
  const t_AnmdCell* kept = image.FindCell(static_cast<int32_t>(c));
  if ((kept != nullptr) != (cell != 0)) std::abort();
  if (kept && (kept->nPartCount != image.GetPartCount(cell) || kept->parts.size() > kept->nPartCount))
    std::abort();
  for (uint32_t p = 0; kept && p < std::min<size_t>(kept->parts.size(), kWalkMax); ++p)
    if (kept->parts[p].nType != image.GetPart(cell, p).nType) std::abort();
}

// Track id -1 is the animation's first track.
void CheckKeptKey(const CAnmdImage& image, int32_t a, uint32_t anim, int32_t id, int32_t t) {
  const uint32_t track =
      image.GetTrack(anim, id == -1 ? 0 : image.FindTrack(anim, static_cast<uint32_t>(id)));
  t_AnmdKey want, got;
  uint16_t type = 0;
  const bool found = track && image.GetKey(track, image.FindKeyAt(track, t, false), &want);
  if (image.GetAnimKey(a, id, t, false, &got, &type) != found) std::abort();
  if (found && (got.nStart != want.nStart || got.nCell != want.nCell || type != image.ReadTrack(track).nType))
    std::abort();
}

void WalkTracks(const CAnmdImage& image, int32_t a) {
  const uint32_t anim = image.GetAnim(a);
  for (int32_t pos = 0; pos < static_cast<int32_t>(kWalkMax); ++pos) {
    const uint32_t track = image.GetTrack(anim, pos);
    if (track == 0) return;
    const t_AnmdTrack info = image.ReadTrack(track);
    image.FindTrack(anim, info.dwId);
    t_AnmdKey key;
    for (int32_t i = 0; i < std::min<int32_t>(info.nKeyCount, kWalkMax); ++i) image.GetKey(track, i, &key);
    const int64_t length = std::max(info.nLength, 0);
    for (int64_t time :
         {int64_t{0}, int64_t{1}, length / 2, length, length + 1, length * 2 + 3, int64_t{INT32_MAX}}) {
      const int32_t t = static_cast<int32_t>(std::min<int64_t>(time, INT32_MAX));
      image.FindKeyAt(track, t, false);
      image.FindKeyAt(track, t, true);
      CheckKeptKey(image, a, anim, static_cast<int32_t>(info.dwId), t);
      if (pos == 0) CheckKeptKey(image, a, anim, -1, t);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  std::vector<uint8_t> bytes(data, data + size);
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  if (VerifyAnmdImage(bytes.data(), length) == 0) return 0;
  const CAnmdImage image(bytes.data(), length);
  for (uint32_t c = 0; c < std::min(image.GetCellCount(), kWalkMax); ++c) {
    const uint32_t cell = image.GetCell(static_cast<int32_t>(c));
    for (uint32_t p = 0; p < std::min(image.GetPartCount(cell), kWalkMax); ++p) image.GetPart(cell, p);
    CheckKeptCell(image, c);
  }
  for (uint32_t a = 0; a < std::min(image.GetAnimCount(), kWalkMax); ++a)
    WalkTracks(image, static_cast<int32_t>(a));
  return 0;
}
