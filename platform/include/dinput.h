// DirectInput 8 (ANSI): the keyboard, the mouse and game controllers, read
// from the host's input devices. Main thread only.
//
// What differs from Windows:
// - QueryInterface knows only IID_IUnknown and the interface's own IID.
// - Only the three standard data formats (c_dfDIKeyboard, c_dfDIMouse2,
//   c_dfDIJoystick2) are known; any other format is DIERR_INVALIDPARAM.
// - Exclusive cooperation is accepted and acts as non-exclusive: other
//   programs keep seeing the devices.
// - A device with DISCL_FOREGROUND is lost (DIERR_INPUTLOST, then
//   DIERR_NOTACQUIRED) once its window is no longer the foreground window;
//   Acquire fails with DIERR_OTHERAPPHASPRIO while it is not. The host
//   releases every key and button it reported down when its window loses
//   the focus, so nothing stays down that was let go elsewhere.
// - Joysticks report up to 8 axes (X, Y, Z, Rx, Ry, Rz, two sliders), 128
//   buttons and 4 hats; Poll never needs to be called but answers DI_OK.
// - Properties: DIPROP_BUFFERSIZE, DIPROP_RANGE, DIPROP_DEADZONE (set and
//   get, while unacquired) and DIPROP_PRODUCTNAME (get). Others are
//   DIERR_UNSUPPORTED.
#pragma once

#include <unknwn.h>
#include <win32.h>

#define DIRECTINPUT_VERSION 0x0800

#define DI_OK S_OK
#define DI_NOEFFECT S_FALSE
#define DI_BUFFEROVERFLOW S_FALSE
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015)
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)
#define DIERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DIERR_ACQUIRED ((HRESULT)0x800700AA)
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047E)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)
#define DIERR_NOTBUFFERED ((HRESULT)0x80040207)
#define DIERR_UNPLUGGED ((HRESULT)0x80040209)
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_NOINTERFACE E_NOINTERFACE

// Cooperative levels.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// Device classes and enumeration.
#define DI8DEVCLASS_ALL 0
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4
#define DIEDFL_ALLDEVICES 0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1
#define DI8DEVTYPE_MOUSE 0x12
#define DI8DEVTYPE_KEYBOARD 0x13
#define DI8DEVTYPE_JOYSTICK 0x14

// Property headers: how dwObj names the object.
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1

#define DIGDD_PEEK 0x00000001

// Offsets in the mouse and joystick states.
#define DIMOFS_X 0
#define DIMOFS_Y 4
#define DIMOFS_Z 8
#define DIMOFS_BUTTON0 12
#define DIJOFS_X 0
#define DIJOFS_Y 4
#define DIJOFS_Z 8
#define DIJOFS_RX 12
#define DIJOFS_RY 16
#define DIJOFS_RZ 20
#define DIJOFS_SLIDER(n) (24 + (n)*4)
#define DIJOFS_POV(n) (32 + (n)*4)
#define DIJOFS_BUTTON(n) (48 + (n))

// Keyboard scan codes (the byte index into the keyboard state).
#define DIK_ESCAPE 0x01
#define DIK_1 0x02
#define DIK_0 0x0B
#define DIK_TAB 0x0F
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_T 0x14
#define DIK_I 0x17
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_LSHIFT 0x2A
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_RSHIFT 0x36
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_F1 0x3B
#define DIK_F12 0x58
#define DIK_KANA 0x70
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
#define DIK_UP 0xC8
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_DOWN 0xD0

typedef struct _DIOBJECTDATAFORMAT DIOBJECTDATAFORMAT;
typedef struct _DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
  const DIOBJECTDATAFORMAT* rgodf;
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

extern const DIDATAFORMAT c_dfDIKeyboard;   // 256 bytes
extern const DIDATAFORMAT c_dfDIMouse2;     // DIMOUSESTATE2
extern const DIDATAFORMAT c_dfDIJoystick2;  // DIJOYSTATE2

typedef struct _DIMOUSESTATE2 {
  LONG lX;
  LONG lY;
  LONG lZ;
  BYTE rgbButtons[8];
} DIMOUSESTATE2, *LPDIMOUSESTATE2;
static_assert(sizeof(DIMOUSESTATE2) == 20);

typedef struct _DIJOYSTATE2 {
  LONG lX, lY, lZ, lRx, lRy, lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];
  BYTE rgbButtons[128];
  LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
  LONG rglVSlider[2];
  LONG lAX, lAY, lAZ, lARx, lARy, lARz;
  LONG rglASlider[2];
  LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
  LONG rglFSlider[2];
} DIJOYSTATE2, *LPDIJOYSTATE2;
static_assert(sizeof(DIJOYSTATE2) == 272);

typedef struct _DIDEVICEOBJECTDATA {
  DWORD dwOfs;
  DWORD dwData;
  DWORD dwTimeStamp;
  DWORD dwSequence;
  UINT_PTR uAppData;
} DIDEVICEOBJECTDATA, *LPDIDEVICEOBJECTDATA;

typedef struct _DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
} DIPROPHEADER, *LPDIPROPHEADER;
typedef const DIPROPHEADER* LPCDIPROPHEADER;

typedef struct _DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
} DIPROPDWORD;

typedef struct _DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
} DIPROPRANGE;

typedef struct _DIPROPSTRING {
  DIPROPHEADER diph;
  WCHAR wsz[MAX_PATH];
} DIPROPSTRING;
static_assert(sizeof(DIPROPSTRING) == 536);

typedef struct _DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;
  CHAR tszInstanceName[MAX_PATH];
  CHAR tszProductName[MAX_PATH];
  GUID guidFFDriver;
  WORD wUsagePage;
  WORD wUsage;
} DIDEVICEINSTANCEA, *LPDIDEVICEINSTANCEA;
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;

typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA instance, LPVOID context);

// Property names. Compared by value; pass them as they stand.
extern const GUID DIPROP_BUFFERSIZE;
extern const GUID DIPROP_RANGE;
extern const GUID DIPROP_DEADZONE;
extern const GUID DIPROP_PRODUCTNAME;

extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID IID_IDirectInput8A;
extern const GUID IID_IDirectInputDevice8A;

struct IDirectInputDevice8A : IUnknown {
  virtual HRESULT GetProperty(REFGUID property, LPDIPROPHEADER header) = 0;
  virtual HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // The state in the device's data format; cbData must be its size.
  virtual HRESULT GetDeviceState(DWORD cbData, LPVOID data) = 0;
  // Buffered events, oldest first; data null with *inOut INFINITE flushes.
  virtual HRESULT GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA data, LPDWORD inOut,
                                DWORD flags) = 0;
  virtual HRESULT SetDataFormat(LPCDIDATAFORMAT format) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA instance) = 0;
  virtual HRESULT Poll() = 0;

 protected:
  ~IDirectInputDevice8A() = default;
};
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;

struct IDirectInput8A : IUnknown {
  // GUID_SysKeyboard, GUID_SysMouse or a joystick's instance GUID; outer must be null.
  virtual HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, void* outer) = 0;
  virtual HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                              DWORD flags) = 0;

 protected:
  ~IDirectInput8A() = default;
};
typedef IDirectInput8A* LPDIRECTINPUT8A;

// Opens the host's input devices on first use; outer must be null.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out, void* outer);
