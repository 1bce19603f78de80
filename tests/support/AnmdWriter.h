// Writes sprite-animation images ("ANMD" version 1) with real content: cells
// of image parts, hit boxes and references, animations of tracks of keys.
// Records follow each other in the order given, tables 4-byte aligned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// One cell part as its stored bytes (type first).
struct AnmdPart {
  std::string bytes;
};
AnmdPart AnmdImagePart(int16_t x, int16_t y, uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                       uint16_t image, uint16_t flip = 0, float alpha = 1.0f, float rotation = 0.0f,
                       float scaleX = 1.0f, float scaleY = 1.0f, uint16_t blend = 0);
AnmdPart AnmdHitPart(uint16_t kind, int16_t left, int16_t top, int16_t width, int16_t height);
AnmdPart AnmdNestPart(int16_t x, int16_t y, uint16_t layer, uint16_t subType, uint16_t ref, uint16_t anim,
                      uint16_t flags, float alpha = 1.0f);
AnmdPart AnmdAnimPart(int16_t x, int16_t y, int16_t anim, bool loop);

struct AnmdCell {
  int16_t x = 0, y = 0;
  std::vector<AnmdPart> parts;
};

struct AnmdKey {
  int32_t start;
  uint32_t cell;
  int16_t x = 0, y = 0;
  int16_t hit = 0;      // track type 1 only
  uint16_t facing = 0;  // track type 1 only
};

struct AnmdTrack {
  int32_t length;
  std::vector<AnmdKey> keys;
  uint32_t id = 0;
  uint16_t loopStart = 0;
  bool loops = false;
  uint16_t type = 0;  // 1: keys carry a hit value and facing bits (20 bytes)
};

struct AnmdAnim {
  int32_t length;
  std::vector<AnmdTrack> tracks;
};

std::string BuildAnmdImage(const std::vector<AnmdCell>& cells, const std::vector<AnmdAnim>& anims);

}  // namespace zorvtest
