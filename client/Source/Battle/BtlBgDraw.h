// The battle background's two passes: the back layers (ground and the
// strips behind the combatants) before them, the front strips after.
#pragma once

struct IDirect3DDevice9;
struct t_BtlBgLayout;
struct t_BtlBgRender;

// Each returns 0 and does nothing without a layout.
int CBtlBgDrawBack(IDirect3DDevice9* pDevice, const t_BtlBgRender& render, t_BtlBgLayout* pLayout);
int CBtlBgDrawFront(IDirect3DDevice9* pDevice, const t_BtlBgRender& render, t_BtlBgLayout* pLayout);
