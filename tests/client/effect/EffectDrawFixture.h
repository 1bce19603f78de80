// A device seen from a camera looking straight down on the ground through an
// 800 x 600 orthographic projection: the world point (x, y, z) lands on the
// screen at (400 + x, 300 - z) whatever its height, and the camera-facing
// plane is the ground's x-z plane. Elements of any type are made by the
// client's factory, placed at the origin, given a plain white or a
// four-quadrant texture, drawn alone and read back.
#pragma once

#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectObj.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/CEffectView.h"
#include "Effect/EffectElementResources.h"
#include "Effect/EffectElementTypes.h"
#include "TgaWriter.h"
#include "UiImageFixture.h"

#include <Sys_CNEtc.h>
#include <d3dx9math.h>

#include <functional>
#include <memory>
#include <string>

class EffectDrawFixture : public UiImageFixture {
 public:
  static constexpr uint32_t kBackground = 0xFF000000;
  static constexpr const char* kWhite = "effect/white.tga";
  static constexpr const char* kQuadrants = "UI/image/quadrants.tga";

  void SetUp() override {
    UiImageFixture::SetUp();
    zorvtest::TgaImage white;
    white.width = white.height = 8;
    white.pixels.assign(64, 0xFFFFFFFF);
    m_Folder.Write("data/effect/white.tga", zorvtest::WriteTga(white));
    ASSERT_TRUE(m_System.Init(1, &m_Factory, &m_Map, nullptr, nullptr, nullptr, nullptr));
    m_Factory.SetLinks(&m_System, &m_Sources);
    m_Factory.RegisterDrawHandlers();
    // The camera: world x to screen right, world z to screen up, looking down -y from 500 up.
    qvk::NMatIdentity(&m_View.m_matView);
    m_View.m_matView._22 = 0.0f, m_View.m_matView._23 = -1.0f;
    m_View.m_matView._32 = 1.0f, m_View.m_matView._33 = 0.0f;
    m_View.m_matView._43 = 500.0f;
    CEffectView::MakeBillboard(&m_View.m_matBillboard, m_View.m_matView);
    D3DXMatrixOrthoLH(reinterpret_cast<D3DXMATRIX*>(&m_View.m_matProj), 800.0f, 600.0f, 1.0f, 10000.0f);
  }
  void TearDown() override {
    m_System.Term();
    UiImageFixture::TearDown();
  }

 public:
  // An element of the type at the origin, its parameters set by the caller,
  // its image loaded by the element-start hook.
  CEffectObjRef Make(int32_t nType, const char* pszImage, const std::function<void(CEffectParam&)>& set) {
    std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(nType));
    CEffectObjRef obj = m_Factory.CreateElement(src.get());
    if (!obj) return obj;
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({}, {}, 6));
    CEffectParam& p = *obj->m_refParam;
    p.m_dwFlags = 0x1;  // no depth test: every element shows whatever was drawn before
    if (pszImage != nullptr) {
      p.m_strImage = pszImage;
      p.m_rcTex[2] = p.m_rcTex[3] = 8;
    }
    set(p);
    LoadElementResources(obj.Get());
    FinishLoads();
    return obj;
  }

  std::vector<uint32_t> Draw(const std::vector<CEffectObjRef>& objects, uint32_t background = kBackground) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    device_->BeginScene();
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    qvk::NDxSetRenderState(device_, D3DRS_SPECULARENABLE, TRUE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHATESTENABLE, TRUE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    qvk::NDxSetSamplerState(device_, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    qvk::NDxSetSamplerState(device_, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    qvk::NDxSetSamplerState(device_, 0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    qvk::NDxSetSamplerState(device_, 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetTransform(D3DTS_VIEW, &m_View.m_matView);
    device_->SetTransform(D3DTS_PROJECTION, &m_View.m_matProj);
    for (const CEffectObjRef& obj : objects) obj->Draw(device_, &m_View);
    device_->EndScene();
    return Frame();
  }

  // The pixel at (400 + dx, 300 - dz): the world point (dx, *, dz).
  static uint32_t At(const std::vector<uint32_t>& frame, int dx, int dz) {
    return frame[static_cast<size_t>(300 - dz) * 800 + static_cast<size_t>(400 + dx)] | 0xFF000000u;
  }

  CEffectSrcManager m_Sources;
  CEffectSystemCl m_System;
  CEffectFactoryCl m_Factory;
  CEffectView m_View;
};
