// The layer's COM components side by side in one program: graphics, sound
// and input objects all answer the one IUnknown identity.
#include <d3d9.h>
#include <dinput.h>
#include <dsound.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

namespace {

TEST(ComIdentity, GraphicsSoundAndInputObjectsAnswerIUnknown) {
  layer::headless::SetAudioDevices({"Headless Output"});
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  void* di = nullptr;
  ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &di, nullptr), DI_OK);
  IUnknown* objects[] = {d3d, ds, static_cast<IDirectInput8A*>(di)};
  for (IUnknown* object : objects) {
    void* answer = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, &answer), S_OK);
    EXPECT_EQ(answer, static_cast<void*>(object));
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
  }
}

}  // namespace
