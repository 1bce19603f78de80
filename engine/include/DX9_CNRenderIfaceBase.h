// What a render packet draws with: the graphics object and its device, draw
// operations that skip unchanged vertex formats and shaders, and caches that
// answer "has this state changed since the frame began?" (true: send it).
// Begin makes every cache unknown (-1), so the first value of a frame is sent.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace qvk {

class CNDxGraphics;

class CNRenderIfaceBase {
 public:
  static constexpr int TEXSTAGE_MAX = 8;
  static constexpr int LIGHT_MAX = 8;

  CNRenderIfaceBase() = default;
  virtual ~CNRenderIfaceBase() = default;
  // Takes the frame's graphics object and device; every cache unknown.
  virtual void Begin(CNDxGraphics* pGraphics, IDirect3DDevice9* pDevice);
  // Forgets both; a saved render target must have been restored.
  virtual void End();
  // World and every offered stage's texture transform to identity, textures unbound.
  virtual void ResetTransforms();
  // Unbinds the texture of every stage the device offers.
  virtual void ClearTextures();
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride, const void* pVertices,
                                  UINT primitiveCount);
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride, const void* pVertices,
                                         UINT vertexCount, const WORD* pIndices, UINT primitiveCount);
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride, IDirect3DVertexBuffer9* pVB,
                                UINT offset, UINT primitiveCount);
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride,
                                       IDirect3DVertexBuffer9* pVB, IDirect3DIndexBuffer9* pIB, UINT offset,
                                       UINT vertexCount, UINT startIndex, UINT primitiveCount);
  // Mode 0 saves the render target and depth surface, 1 restores them, 2
  // draws into level 0 of the texture (with the depth surface when given).
  virtual HRESULT SetRenderTarget(int mode, IDirect3DTexture9* pTexture, IDirect3DSurface9* pDepthStencil);
  // False when all four equal the stored ones; else stores them and the centre and half sizes.
  virtual bool SetScreenRect(int32_t x, int32_t y, int32_t width, int32_t height);
  // Compares pointers, not matrix contents.
  virtual bool CacheTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* pMatrix);
  virtual bool CacheRenderState(D3DRENDERSTATETYPE state, DWORD value);
  virtual bool CacheTexture(int32_t Stage, IDirect3DBaseTexture9* pTexture);
  virtual bool CacheTextureStageState(int32_t Stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  virtual bool CacheSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
  virtual bool CacheValue(DWORD value);
  virtual bool CacheLight(int32_t Index, const D3DLIGHT9* pLight);
  virtual bool CacheLightEnable(int32_t LightIndex, BOOL enable);
  virtual bool CacheFVF(DWORD fvf);
  virtual bool CacheVertexShader(IDirect3DVertexShader9* pShader);
  virtual bool CachePixelShader(IDirect3DPixelShader9* pShader);
  // Cells for render, texture-stage and sampler states; none here, so those
  // always count as changed (the device-level cache still filters them).
  virtual DWORD* GetRenderStateCell(D3DRENDERSTATETYPE) { return nullptr; }
  virtual DWORD* GetTextureStageStateCell(int32_t, D3DTEXTURESTAGESTATETYPE) { return nullptr; }
  virtual DWORD* GetSamplerStateCell(DWORD, D3DSAMPLERSTATETYPE) { return nullptr; }

  IDirect3DDevice9* GetDevice() const { return m_pDevice; }
  CNDxGraphics* GetGraphics() const { return m_pGraphics; }
  const D3DMATRIX& GetViewInverse() const { return m_matViewInverse; }
  float GetScreenHalfWidth() const { return m_fScreenHalfWidth; }
  float GetScreenCenterX() const { return m_fScreenCenterX; }
  float GetScreenHalfHeight() const { return m_fScreenHalfHeight; }
  float GetScreenCenterY() const { return m_fScreenCenterY; }

  IDirect3DDevice9* m_pDevice = nullptr;
  CNDxGraphics* m_pGraphics = nullptr;
  IDirect3DSurface9* m_pddsOldDepthStencil = nullptr;
  IDirect3DSurface9* m_pddsOldRenderTarget = nullptr;

 private:
  // The prologue of every draw: no vertex shader, the format, no pixel shader.
  HRESULT PrepareDraw(DWORD fvf);
  // Stages the device offers (its MaxTextureBlendStages, at most TEXSTAGE_MAX).
  int OfferedStages() const;

  const D3DMATRIX* m_pProjection = nullptr;
  const D3DMATRIX* m_pView = nullptr;
  const D3DMATRIX* m_pWorld = nullptr;
  const D3DMATRIX* m_pTexTransform[TEXSTAGE_MAX] = {};
  IDirect3DBaseTexture9* m_pTextures[TEXSTAGE_MAX] = {};
  DWORD m_dwValue = 0;
  const D3DLIGHT9* m_pLights[LIGHT_MAX] = {};
  DWORD m_dwLightEnable[LIGHT_MAX] = {};
  DWORD m_dwFVF = 0;
  IDirect3DVertexShader9* m_pVertexShader = nullptr;
  IDirect3DPixelShader9* m_pPixelShader = nullptr;
  int32_t m_ScreenRect[4] = {};
  float m_fScreenHalfWidth = 0.0f;
  float m_fScreenCenterX = 0.0f;
  float m_fScreenHalfHeight = 0.0f;
  float m_fScreenCenterY = 0.0f;
  D3DMATRIX m_matViewInverse{};
};

}  // namespace qvk
