// An object of the title scene: loads its resources once, follows the scene
// clock and draws relative to an origin (the camera, or its layer's origin).
#pragma once

#include <d3d9.h>

#include <win32.h>

class CTtlObj {
 public:
  static constexpr int kTypeBase = 0;
  static constexpr int kTypeLayer = 1;
  static constexpr int kTypeSprite = 3;
  static constexpr int kTypeSprAnim = 4;

  CTtlObj() = default;
  CTtlObj(const CTtlObj&) = delete;
  CTtlObj& operator=(const CTtlObj&) = delete;
  virtual ~CTtlObj() = default;

  virtual int GetType() const { return kTypeBase; }
  // Loads the object's resources (once).
  virtual void Start(int a, int b) = 0;
  // Advances to the scene time (in steps).
  virtual void Update(int time) = 0;
  virtual void Draw(IDirect3DDevice9* pDevice, const float origin[3], const RECT& clip, float alpha) = 0;
  // The resources are ready, or failed for good.
  virtual bool IsLoaded() = 0;
};
