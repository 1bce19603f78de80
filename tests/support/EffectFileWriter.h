// Writes effect files ("Zorv.Efd") from a readable description: effects by
// id, each with its elements in order, each element with its parameter
// records in order. Every record is laid out as the reader expects: the
// head (20 bytes, first record at 20), effect records of 32 bytes, element
// records of 48 bytes, parameter records of 32 bytes plus their payload,
// and the end record. The helpers below build the payload of each shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// One parameter record: its kind and the payload after its 32-byte head.
struct EfdParam {
  uint32_t kind = 0;
  std::string payload;
};

struct EfdElement {
  int32_t type = 1;
  int32_t life = 0;
  int32_t start = 0;
  int32_t mode = 0;  // 2: the spawns start over when done
  int32_t count = 1;
  int32_t interval = 0;
  std::vector<EfdParam> params;
};

struct EfdEffect {
  uint32_t id = 0;
  std::vector<EfdElement> elements;
};

// The whole file.
std::string BuildEfdFile(const std::vector<EfdEffect>& effects);

// Payload shapes.
EfdParam EfdWord(uint32_t kind, uint32_t value);
EfdParam EfdFloat(uint32_t kind, float value);
EfdParam EfdFloats(uint32_t kind, const std::vector<float>& values);  // W2, V3 and Q4 of floats
EfdParam EfdInts(uint32_t kind, const std::vector<int32_t>& values);  // Q4 of integers
EfdParam EfdText(uint32_t kind, const std::string& text);
EfdParam EfdRange(uint32_t kind, float x0, float y0, float z0, float x1, float y1, float z1);
EfdParam EfdKeyF(uint32_t kind, int32_t frame, float value, bool lerp);
EfdParam EfdKeyV3(uint32_t kind, int32_t frame, float x, float y, float z, bool lerp);
EfdParam EfdKeyV4(uint32_t kind, int32_t frame, float a, float b, float c, float d, bool lerp);
EfdParam EfdKeySound(uint32_t kind, int32_t frame, int32_t sound, uint32_t flags, float x, float y, float z);
EfdParam EfdKeyImage(uint32_t kind, int32_t frame, int32_t x, int32_t y, int32_t w, int32_t h,
                     const std::string& image);
EfdParam EfdKeyCamera(uint32_t kind, int32_t frame, uint32_t flags, float x, float y, float z, float pitch,
                      float distance, bool lerp);

}  // namespace zorvtest
