// DirectInput devices over the headless host: acquisition tied to the
// foreground window, buffered events, properties, joysticks coming and going.
#include "../../support/InputWindow.h"

#include <dinput.h>

#include <gtest/gtest.h>

namespace {

// Holds one DirectInput object, the window its devices are tied to and the devices to give back.
// The window is a member, so it outlives TearDown and is still there when the devices are
// released.
class DirectInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    void* object = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr), DI_OK);
    di_ = static_cast<IDirectInput8A*>(object);
  }
  // Drops one reference for each device, the one Create received, and then the one on the
  // interface. A test that takes more references must give them back itself.
  void TearDown() override {
    for (IDirectInputDevice8A* device : devices_) device->Release();
    di_->Release();
  }

  // Makes a device ready for Acquire but leaves it unacquired, since the format and the buffer
  // size can't be changed once it is acquired. The fixture keeps the reference, so callers must
  // not release the device. bufferSize counts events, not bytes, and 0 leaves the device
  // unbuffered. The result is null if creation failed.
  IDirectInputDevice8A* Create(const GUID& guid, const DIDATAFORMAT& format, DWORD bufferSize) {
    IDirectInputDevice8A* device = nullptr;
    EXPECT_EQ(di_->CreateDevice(guid, &device, nullptr), DI_OK);
    if (device == nullptr) return nullptr;
    devices_.push_back(device);
    EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
    EXPECT_EQ(device->SetCooperativeLevel(window_.Handle(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, bufferSize};
    EXPECT_EQ(device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
    return device;
  }

  // count goes in as the room in events and comes back as the number delivered. The flags of 0
  // take the events out of the buffer, so a second Read sees only what came later.
  static DWORD Read(IDirectInputDevice8A* device, DIDEVICEOBJECTDATA* events, DWORD count, HRESULT expected) {
    EXPECT_EQ(device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), expected);
    return count;
  }

  InputWindow window_;
  IDirectInput8A* di_ = nullptr;
  std::vector<IDirectInputDevice8A*> devices_;
};

// The state holds just the latest position of a key, so the quick press of A has left no trace in
// it. The buffer has room for four and keeps all three changes in order: A down, A up, right
// Control down.
TEST_F(DirectInputTest, KeyboardStateAndBufferSeeAPressAndReleaseBetweenReads) {
  IDirectInputDevice8A* keyboard = Create(GUID_SysKeyboard, c_dfDIKeyboard, 4);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  layer::headless::DeviceKey(DIK_A, true);
  layer::headless::DeviceKey(DIK_A, false);
  layer::headless::DeviceKey(DIK_RCONTROL, true);

  BYTE keys[256] = {};
  ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
  EXPECT_EQ(keys[DIK_A], 0);
  EXPECT_EQ(keys[DIK_RCONTROL], 0x80);
  DIDEVICEOBJECTDATA events[4] = {};
  ASSERT_EQ(Read(keyboard, events, 4, DI_OK), 3u);
  EXPECT_EQ(events[0].dwOfs, DWORD{DIK_A});
  EXPECT_EQ(events[0].dwData, 0x80u);
  EXPECT_EQ(events[1].dwOfs, DWORD{DIK_A});
  EXPECT_EQ(events[1].dwData, 0u);
  EXPECT_EQ(events[2].dwOfs, DWORD{DIK_RCONTROL});
  EXPECT_LT(events[0].dwSequence, events[1].dwSequence);
  // The read above emptied the buffer. An empty buffer is a success with a count of 0.
  EXPECT_EQ(Read(keyboard, events, 4, DI_OK), 0u);

  // The sizes must match exactly: 256 bytes for the keyboard format and the full event structure
  // for buffered data. One byte less is refused for both.
  EXPECT_EQ(keyboard->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA) - 1, events, nullptr, 0), DIERR_INVALIDPARAM);
}

// Both interfaces are COM objects: IUnknown and their own IID give the same
// object with one more reference; any other IID gives nothing.
TEST_F(DirectInputTest, ObjectsAnswerIUnknownAndTheirOwnInterfaceOnly) {
  IDirectInputDevice8A* keyboard = Create(GUID_SysKeyboard, c_dfDIKeyboard, 4);
  ASSERT_NE(keyboard, nullptr);
  // Each row pairs an object with the IID it must answer and with the other object's IID, which it
  // must refuse.
  const struct {
    IUnknown* object;
    const IID& own;
    const IID& other;
  } cases[] = {{di_, IID_IDirectInput8A, IID_IDirectInputDevice8A},
               {keyboard, IID_IDirectInputDevice8A, IID_IDirectInput8A}};
  for (const auto& c : cases) {
    // Each pass starts and ends with one reference: the query makes 2, AddRef 3, and the two
    // Releases bring it back to 1. The one left over is what TearDown releases.
    for (const IID* iid : {&IID_IUnknown, &c.own}) {
      void* answer = nullptr;
      ASSERT_EQ(c.object->QueryInterface(*iid, &answer), DI_OK);
      EXPECT_EQ(answer, static_cast<void*>(c.object));
      EXPECT_EQ(c.object->AddRef(), 3u);  // the creation's, the answer's and this one
      EXPECT_EQ(c.object->Release(), 2u);
      EXPECT_EQ(c.object->Release(), 1u);
    }
    // Starts non-null to show that a refused query clears the answer.
    void* answer = reinterpret_cast<void*>(1);
    EXPECT_EQ(c.object->QueryInterface(c.other, &answer), DIERR_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(c.object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  }
}

// Three presses go into a buffer of two, so Q, the oldest, is dropped and W and E stay. The
// overflow is reported by one read along with the surviving events; the next read returns plain
// DI_OK.
TEST_F(DirectInputTest, AFullBufferKeepsTheNewestEventsAndReportsTheOverflow) {
  IDirectInputDevice8A* keyboard = Create(GUID_SysKeyboard, c_dfDIKeyboard, 2);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  for (BYTE key : {DIK_Q, DIK_W, DIK_E}) layer::headless::DeviceKey(key, true);
  DIDEVICEOBJECTDATA events[3] = {};
  ASSERT_EQ(Read(keyboard, events, 3, DI_BUFFEROVERFLOW), 2u);
  EXPECT_EQ(events[0].dwOfs, DWORD{DIK_W});
  EXPECT_EQ(events[1].dwOfs, DWORD{DIK_E});
  EXPECT_EQ(Read(keyboard, events, 3, DI_OK), 0u);
}

// Walks one device through its states: unacquired, acquired without a buffer, and unacquired
// again. A repeated Acquire or Unacquire returns DI_NOEFFECT, which is a success code and not an
// error.
TEST_F(DirectInputTest, UnbufferedAndUnacquiredReadsFailAsOnWindows) {
  IDirectInputDevice8A* keyboard = Create(GUID_SysKeyboard, c_dfDIKeyboard, 0);
  BYTE keys[256];
  DIDEVICEOBJECTDATA events[1];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
  // Acquired but created with a buffer size of 0, so the immediate state could be read while
  // buffered data can't.
  Read(keyboard, events, 1, DIERR_NOTBUFFERED);
  DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard->Unacquire(), DI_OK);
  EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
  // The device is unacquired by now, so this refusal is about the mouse format not fitting a
  // keyboard, not about the DIERR_ACQUIRED seen above.
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
}

// Create asks for DISCL_FOREGROUND, so the device works only while its window has the focus.
// Getting the focus back is not enough: the device has to be acquired again before it can be read.
TEST_F(DirectInputTest, FocusLossLosesTheDeviceAndReleasesHeldKeys) {
  IDirectInputDevice8A* keyboard = Create(GUID_SysKeyboard, c_dfDIKeyboard, 8);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  layer::headless::DeviceKey(DIK_SPACE, true);
  BYTE keys[256];
  ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
  ASSERT_EQ(keys[DIK_SPACE], 0x80);

  layer::headless::Focus(window_.Handle(), false);
  InputWindow::Pump();
  // The loss is reported once as DIERR_INPUTLOST. After that the device is simply unacquired, and
  // it can't be acquired while the window is in the background.
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

  layer::headless::Focus(window_.Handle(), true);
  InputWindow::Pump();
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
  EXPECT_EQ(keys[DIK_SPACE], 0);  // its release went to another window
}

// Axes are relative and each state read resets them: X gives 3 + 4 = 7 first and 0 afterwards.
// Reading the state does not consume buffered events, so all of them are still there for Read.
TEST_F(DirectInputTest, MouseMotionAndWheelCountSinceTheLastRead) {
  IDirectInputDevice8A* mouse = Create(GUID_SysMouse, c_dfDIMouse2, 16);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  layer::headless::DeviceMouseMotion(3, -2);
  layer::headless::DeviceMouseMotion(4, 0);
  layer::headless::DeviceMouseWheel(-WHEEL_DELTA);
  layer::headless::DeviceMouseButton(3, true);
  DIMOUSESTATE2 state{};
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 7);
  EXPECT_EQ(state.lY, -2);
  EXPECT_EQ(state.lZ, -WHEEL_DELTA);
  EXPECT_EQ(state.rgbButtons[3], 0x80);
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lZ, 0);
  DIDEVICEOBJECTDATA events[8] = {};
  // The first motion gives an X and a Y event. The second gives X only, because its Y is 0. The
  // wheel and the button bring the count to five, with Z at index 3 and the button at index 4.
  ASSERT_EQ(Read(mouse, events, 8, DI_OK), 5u);
  EXPECT_EQ(events[0].dwOfs, DWORD{DIMOFS_X});
  EXPECT_EQ(events[1].dwOfs, DWORD{DIMOFS_Y});
  EXPECT_EQ(static_cast<LONG>(events[1].dwData), -2);
  EXPECT_EQ(events[3].dwOfs, DWORD{DIMOFS_Z});
  EXPECT_EQ(events[4].dwOfs, DWORD{DIMOFS_BUTTON0 + 3});
}

struct EnumRecord {
  std::vector<DIDEVICEINSTANCEA> found;
};

// context must be the EnumRecord passed to EnumDevices. The instance is copied, so the list can be
// used after the enumeration ends, and DIENUM_CONTINUE asks for the next device.
BOOL CALLBACK Collect(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
  static_cast<EnumRecord*>(context)->found.push_back(*instance);
  return DIENUM_CONTINUE;
}

// Lists the game controllers attached at this moment. Each call enumerates afresh, which is how
// the tests see a pad appear and vanish.
std::vector<DIDEVICEINSTANCEA> GameControllers(IDirectInput8A* di) {
  EnumRecord record;
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &record, DIEDFL_ATTACHEDONLY), DI_OK);
  return record.found;
}

TEST_F(DirectInputTest, JoysticksComeAndGoWithRangesDeadZonesAndName) {
  EXPECT_TRUE(GameControllers(di_).empty());
  int id = layer::headless::PlugJoystick("Pad");
  std::vector<DIDEVICEINSTANCEA> pads = GameControllers(di_);
  ASSERT_EQ(pads.size(), 1u);
  EXPECT_STREQ(pads[0].tszProductName, "Pad");
  // The low byte of dwDevType is the device type; the bits above it hold the subtype and flags.
  EXPECT_EQ(pads[0].dwDevType & 0xFF, DWORD{DI8DEVTYPE_JOYSTICK});

  IDirectInputDevice8A* pad = Create(pads[0].guidInstance, c_dfDIJoystick2, 8);
  // DIPH_BYOFFSET makes dwObj an offset in the data format, so the range applies to one axis
  // alone. The same structure is used again for Y with only dwObj changed.
  DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DIJOFS_X, DIPH_BYOFFSET}, -128, 128};
  ASSERT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  range.diph.dwObj = DIJOFS_Y;
  ASSERT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  // Dead zones are in ten-thousandths of the way from the centre to the end, so 2000 is 20 %.
  DIPROPDWORD dead{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIJOFS_Y, DIPH_BYOFFSET}, 2000};
  ASSERT_EQ(pad->SetProperty(DIPROP_DEADZONE, &dead.diph), DI_OK);
  // A minimum equal to the maximum is refused and changes nothing, which is why Z still reports
  // its default range below.
  DIPROPRANGE inverted{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DIJOFS_Z, DIPH_BYOFFSET}, 5, 5};
  EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &inverted.diph), DIERR_INVALIDPARAM);
  DIPROPSTRING name{{sizeof(DIPROPSTRING), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, {}};
  ASSERT_EQ(pad->GetProperty(DIPROP_PRODUCTNAME, &name.diph), DI_OK);
  EXPECT_EQ(std::u16string(name.wsz), u"Pad");

  ASSERT_EQ(pad->Acquire(), DI_OK);
  // Full deflection, 32767, lands on the upper end of the range, 128. On Y, 6000 of 32767 is about
  // 18 %, so the axis reads as centred, and the centre of -128..128 is 0.
  layer::headless::JoystickAxis(id, layer::kAxisX, 32767);
  layer::headless::JoystickAxis(id, layer::kAxisY, 6000);  // inside the 20 % dead zone
  layer::headless::JoystickButton(id, 2, true);
  // Hat angles are in hundredths of a degree, so 9000 is 90 degrees, to the right. A hat that is
  // centred or absent reads 0xFFFFFFFF, as the second one does below.
  layer::headless::JoystickHat(id, 9000);
  DIJOYSTATE2 state{};
  ASSERT_EQ(pad->Poll(), DI_OK);
  ASSERT_EQ(pad->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 128);
  EXPECT_EQ(state.lY, 0);
  EXPECT_EQ(state.lZ, 32767);  // the default range 0..65535
  EXPECT_EQ(state.rgbButtons[2], 0x80);
  EXPECT_EQ(state.rgdwPOV[0], 9000u);
  EXPECT_EQ(state.rgdwPOV[1], 0xFFFFFFFFu);

  // The device object outlives the pad: its next read reports the loss and Acquire then names the
  // cause. The pad also leaves the enumeration, and its remembered GUID no longer creates a
  // device.
  layer::headless::UnplugJoystick(id);
  EXPECT_EQ(pad->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
  EXPECT_EQ(pad->Acquire(), DIERR_UNPLUGGED);
  EXPECT_TRUE(GameControllers(di_).empty());
  IDirectInputDevice8A* gone = nullptr;
  EXPECT_EQ(di_->CreateDevice(pads[0].guidInstance, &gone, nullptr), DIERR_DEVICENOTREG);
}

// Each call has one wrong argument and the rest right, so each error can be tied to its cause: the
// version, the interface, then a non-null outer object. The first call also has to clear the
// result pointer.
TEST(DirectInputCreate, RefusesOtherVersionsInterfacesAndAggregation) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &object, nullptr),
            DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInputDevice8A, &object, nullptr),
            DIERR_NOINTERFACE);
  int outer = 0;
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, &outer),
            DIERR_NOAGGREGATION);
}

}  // namespace
