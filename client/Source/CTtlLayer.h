// A layer of the title scene: its children are drawn from the layer's
// position plus the camera scaled by the layer's parallax factors.
#pragma once

#include "CTtlImageObj.h"

#include <memory>
#include <string>
#include <vector>

class CTtlLayer : public CTtlImageObj {
 public:
  int GetType() const override { return kTypeLayer; }
  void Start(int a, int b) override;
  void Update(int time) override;
  // The children at (position + scale x camera), with alpha x the layer's alpha.
  void Draw(IDirect3DDevice9* pDevice, const float camera[3], const RECT& clip, float alpha) override;
  // True when every child is (an empty layer is).
  bool IsLoaded() override;

  void AddChild(std::unique_ptr<CTtlObj> pChild) { m_Children.push_back(std::move(pChild)); }
  const std::vector<std::unique_ptr<CTtlObj>>& GetChildren() const { return m_Children; }
  void SetScale(float x, float y, float z) {
    m_fScale[0] = x;
    m_fScale[1] = y;
    m_fScale[2] = z;
  }
  const float* GetScale() const { return m_fScale; }

  std::string m_strName;

 private:
  std::vector<std::unique_ptr<CTtlObj>> m_Children;
  float m_fScale[3] = {1.0f, 1.0f, 1.0f};
};
