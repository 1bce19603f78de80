// The characters in a field frame: the flag pass that decides per frame what
// each shows (names, gauges' room, half alpha), the lists it sorts them
// into, and their drawing in the field's layers: shadows, the characters
// themselves, their name lines, and over them their emote balloons and the
// speech and message balloons; with the player's choice, the own party's
// characters seen through what hides them.
#pragma once

#include <Sys_CNVec.h>
#include <d3d9.h>

#include <cstdint>
#include <vector>

class CActorCl;
class CCharaShadow;
class CFloorCl;
class CMyCharaDataCl;
struct t_FieldView;

// Draw-flag bits of an actor that the field frame reads or sets.
enum : uint32_t {
  kDrawWantsShadow = 0x1,
  kDrawHasLabel = 0x4,
  kDrawName = 0x8,
  kDrawPointer = 0x10,
  kDrawInfoPlate = 0x20,
  kDrawGauge1 = 0x40,
  kDrawGauge2 = 0x80,
  kDrawAltState = 0x100,
  kDrawNoDepthWrite = 0x200,
  kDrawNoName = 0x800,
  kDrawNamePlate = 0x1000,
  kDrawWantsReflection = 0x2000,
  kDrawNoFlagPass = 0x04000000,
  kDrawListedOnly = 0x08000000,
  kDrawRestriction = 0x10000000,
  kDrawHalfShown = 0x20000000,
  kDrawHalfAlpha = 0x40000000,
  kDrawHidden = 0x80000000u,
  // What each frame's flag pass clears before it sets them again.
  kDrawFrameKept = 0x8FFFFF87u,
};

// The frame's lists of actors; the draw list carries each actor's colour.
struct t_FieldSceneActors {
  bool bSilhouettes = false;  // set by the caller: the player option that shows hidden party characters
  uint32_t dwHighlight = 0;   // the second colour of the actors under the pointer
  std::vector<CActorCl*> inView;
  std::vector<CActorCl*> shown;
  std::vector<CActorCl*> drawn;
  std::vector<CActorCl*> shadows;
  std::vector<CActorCl*> reflections;
  std::vector<CActorCl*> silhouettes;
};

// Collects the actors within 128 pixels around the view, runs the flag pass
// (bShot: a screen shot is being taken), names the actors under the pointer
// and the own actor's target and sorts them into the lists, giving each
// drawn one its colours.
void CollectFieldSceneActors(CFloorCl& floor, const CMyCharaDataCl* pOwnData, bool bShot,
                             t_FieldSceneActors& out);
// Layer 4: the characters of the reflection list upside down below their
// feet, greyed.
void DrawFieldReflections(IDirect3DDevice9* pDevice, const CFloorCl& floor, const t_FieldSceneActors& actors);
// Layer 8: the shadows of the shadow list.
void DrawFieldShadows(IDirect3DDevice9* pDevice, const CFloorCl& floor, CCharaShadow* pShadow,
                      const t_FieldSceneActors& actors);
// Layer 9: the characters of the draw list in depth order.
void DrawFieldCharacters(IDirect3DDevice9* pDevice, const CFloorCl& floor, const t_FieldSceneActors& actors);
// Layer 9: the name, title, rescue and restriction lines of the shown
// actors, queued in the floor's label list.
void QueueFieldLabels(CFloorCl& floor, const t_FieldSceneActors& actors, bool bShot);
// Layer 12: each character of the silhouette list over whatever hid it, at
// half its alpha (bColourMask: the device can draw into the depth alone).
void DrawFieldSilhouettes(IDirect3DDevice9* pDevice, const CFloorCl& floor, const t_FieldSceneActors& actors,
                          bool bColourMask);
// Over the layers: the emote balloons of the drawn actors; unless a shot is
// taken, the speech and message balloons of the floor's actors.
void DrawFieldOverheads(IDirect3DDevice9* pDevice, const CFloorCl& floor, const t_FieldSceneActors& actors,
                        bool bShot);
// The screen point of the actor's head: its feet's screen point moved by
// its draw offset and head anchor at the view's zoom.
qvk::CNVec2 FieldHeadPoint(const CActorCl& actor, const t_FieldView& view);
// The highlight of the actors under the pointer at the clock: black for
// 256 ms, then a grey that rises to 0x7F and falls back over 512 ms.
uint32_t PointerHighlight(uint32_t dwNow);
