// Skin strips of three parts (left cap, stretched middle, right cap, their
// ids consecutive): over a row, or over a window's caption bar with the
// caption text drawn again on top.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <cstdint>

class CGWBase;
class CGWImageSrcManager;
class CGWUiSkinManager;

constexpr int kStripCapWidth = 8;

void DrawSkinStrip(const CGWUiSkinManager& skin, CGWImageSrcManager* images, uint32_t firstId, const RECT& rc,
                   CGWDrawContext* ctx);
// The strip spans the window rectangle's top, the caption height high.
void DrawCaptionStrip(CGWBase& wnd, const CGWUiSkinManager& skin, uint32_t firstId, CGWDrawContext* ctx);
