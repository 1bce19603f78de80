// Numbers that rise from a point above an actor and fade out, in three
// layers that move differently (0 to the left, 1 to the right, 2 straight
// up), each drawn with its own image font. Ages count frames.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <list>

class CNumberPopupSet {
 public:
  struct t_Motion {
    float x;
    float y;
    float opacity;
  };
  // (device, position x and y, opacity 0 to 1, layer, value)
  using DrawCallback = void (*)(IDirect3DDevice9* pDevice, const float pos[2], float opacity, uint32_t layer,
                                int32_t value);

  static constexpr uint32_t kLayerCount = 3;

  // A new number of age 0 at the end of the layer (0 to 2).
  void Add(uint32_t layer, int32_t value);
  // Ages every number by dt seconds (in frames of 1/60 s); numbers past age 160 go.
  void Update(float dt);
  // Every number at the base plus its offset, layer by layer; a null callback draws with DrawNumber.
  void Draw(IDirect3DDevice9* pDevice, const float base[2], DrawCallback callback) const;
  static t_Motion CalcMotion(float age, uint32_t layer);
  // The value in decimal with the layer's image font, centred, white at the opacity.
  static void DrawNumber(IDirect3DDevice9* pDevice, const float pos[2], float opacity, uint32_t layer,
                         int32_t value);
  void Clear();
  size_t GetCount(uint32_t layer) const { return layer < kLayerCount ? m_Layers[layer].size() : 0; }

 private:
  struct t_Number {
    float age;
    int32_t value;
  };
  std::array<std::list<t_Number>, kLayerCount> m_Layers;
};
