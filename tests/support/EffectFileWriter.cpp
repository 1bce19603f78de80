/*
 * Serialises effects, elements and parameters depth first into one string, so nesting is expressed
 * by record order alone and no record stores a child count or offset. The Efd helpers each return
 * a parameter whose payload is raw little-endian bytes, and PutElement later wraps it in a record
 * head. The payload's length is what sets the size stored there, so a helper must append exactly
 * the fields of its shape.
 */
#include "EffectFileWriter.h"

#include "LeBytes.h"

#include <cstring>

namespace zorvtest {

namespace {

constexpr size_t kHead = 20, kEffect = 32, kElement = 48, kParamHead = 32;

void Put32(std::string& out, uint32_t value) {
  const size_t at = out.size();
  out.resize(at + 4);
  PutLE32(out, at, value);
}

void PutF(std::string& out, float value) {
  uint32_t bits = 0;
  // Copies the bit pattern without converting the value: 1.0f is stored as 0x3F800000.
  std::memcpy(&bits, &value, 4);
  Put32(out, bits);
}

void PutRecordHead(std::string& out, uint16_t tag, uint16_t size) {
  out += static_cast<char>(tag & 0xFF);
  out += static_cast<char>(tag >> 8);
  out += static_cast<char>(size & 0xFF);
  out += static_cast<char>(size >> 8);
}

void PutElement(std::string& out, const EfdElement& e) {
  PutRecordHead(out, 2, 0);
  for (int32_t v : {e.type, e.life, e.start, e.mode, e.count, e.interval})
    Put32(out, static_cast<uint32_t>(v));
  // The record head and six integers take 4 + 24 = 28 bytes; zeros fill the rest up to 48.
  out.append(kElement - 28, '\0');
  for (const EfdParam& p : e.params) {
    // The size counts head and payload, 36 for a single word. It has 16 bits, so a payload may
    // have at most 65503 bytes.
    PutRecordHead(out, 3, static_cast<uint16_t>(kParamHead + p.payload.size()));
    Put32(out, 0);
    Put32(out, p.kind);
    // Tag and size, a zero word and the kind make 12 bytes; the zeros bring the payload to offset
    // 32.
    out.append(kParamHead - 12, '\0');
    out += p.payload;
  }
}

}  // namespace

std::string BuildEfdFile(const std::vector<EfdEffect>& effects) {
  std::string out(kHead, '\0');
  PutLE32(out, 16, kHead);
  for (const EfdEffect& effect : effects) {
    PutRecordHead(out, 1, 0);
    Put32(out, effect.id);
    out.append(kEffect - 8, '\0');
    for (const EfdElement& e : effect.elements) PutElement(out, e);
  }
  // The end record is just its 4-byte head, with size 0.
  PutRecordHead(out, 4, 0);
  return out;
}

EfdParam EfdWord(uint32_t kind, uint32_t value) {
  EfdParam p{kind, {}};
  Put32(p.payload, value);
  return p;
}

EfdParam EfdFloat(uint32_t kind, float value) {
  return EfdFloats(kind, {value});
}

EfdParam EfdFloats(uint32_t kind, const std::vector<float>& values) {
  EfdParam p{kind, {}};
  // No value count is stored; three floats show only as 12 payload bytes, a record size of 44.
  for (float v : values) PutF(p.payload, v);
  return p;
}

EfdParam EfdInts(uint32_t kind, const std::vector<int32_t>& values) {
  EfdParam p{kind, {}};
  for (int32_t v : values) Put32(p.payload, static_cast<uint32_t>(v));
  return p;
}

EfdParam EfdText(uint32_t kind, const std::string& text) {
  // The closing zero is part of the payload and nothing is padded, so the next record may start at
  // an odd offset.
  return EfdParam{kind, text + '\0'};
}

EfdParam EfdRange(uint32_t kind, float x0, float y0, float z0, float x1, float y1, float z1) {
  return EfdFloats(kind, {x0, y0, z0, x1, y1, z1});
}

EfdParam EfdKeyF(uint32_t kind, int32_t frame, float value, bool lerp) {
  EfdParam p{kind, {}};
  // Key payloads open with the frame; the cast keeps a negative one as its two's complement bits.
  Put32(p.payload, static_cast<uint32_t>(frame));
  PutF(p.payload, value);
  Put32(p.payload, lerp ? 1 : 0);
  return p;
}

EfdParam EfdKeyV3(uint32_t kind, int32_t frame, float x, float y, float z, bool lerp) {
  EfdParam p{kind, {}};
  Put32(p.payload, static_cast<uint32_t>(frame));
  for (float v : {x, y, z}) PutF(p.payload, v);
  Put32(p.payload, lerp ? 1 : 0);
  return p;
}

EfdParam EfdKeyV4(uint32_t kind, int32_t frame, float a, float b, float c, float d, bool lerp) {
  EfdParam p{kind, {}};
  Put32(p.payload, static_cast<uint32_t>(frame));
  for (float v : {a, b, c, d}) PutF(p.payload, v);
  Put32(p.payload, lerp ? 1 : 0);
  return p;
}

EfdParam EfdKeySound(uint32_t kind, int32_t frame, int32_t sound, uint32_t flags, float x, float y, float z) {
  EfdParam p{kind, {}};
  Put32(p.payload, static_cast<uint32_t>(frame));
  Put32(p.payload, static_cast<uint32_t>(sound));
  Put32(p.payload, flags);
  for (float v : {x, y, z}) PutF(p.payload, v);
  return p;
}

EfdParam EfdKeyImage(uint32_t kind, int32_t frame, int32_t x, int32_t y, int32_t w, int32_t h,
                     const std::string& image) {
  EfdParam p{kind, {}};
  // These five integers take 20 bytes; with the 12 zeros below and the 32-byte head the name lands
  // at 64.
  for (int32_t v : {frame, x, y, w, h}) Put32(p.payload, static_cast<uint32_t>(v));
  p.payload.append(12, '\0');  // the name lies 64 bytes into the record
  p.payload += image + '\0';
  return p;
}

EfdParam EfdKeyCamera(uint32_t kind, int32_t frame, uint32_t flags, float x, float y, float z, float pitch,
                      float distance, bool lerp) {
  EfdParam p{kind, {}};
  Put32(p.payload, static_cast<uint32_t>(frame));
  Put32(p.payload, flags);
  for (float v : {x, y, z, pitch, distance}) PutF(p.payload, v);
  Put32(p.payload, lerp ? 1 : 0);
  return p;
}

}  // namespace zorvtest
