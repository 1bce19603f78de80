// What the status window's pages share when they draw: texts in the window
// font left- or right-aligned, printf numbers into 32-character buffers, the
// one-pixel lines and the note drawn while there is no play data.
#pragma once

#include "CGWDrawContext.h"
#include "CGWSkinPartName.h"

#include <cstdint>
#include <string>

class CGWBase;

namespace statuspage {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr size_t kBufferChars = 32;
// The skin both upper pages load into their own image sources.
constexpr char kSkinFile[] = "ui\\statuswnd.bcv";
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_STATUSFACE_TL", 500}, {"GW_IMG_STATUSFACE_TT", 501}, {"GW_IMG_STATUSFACE_TR", 502},
    {"GW_IMG_STATUSFACE_LL", 503}, {"GW_IMG_STATUSFACE_RR", 504}, {"GW_IMG_STATUSFACE_BL", 505},
    {"GW_IMG_STATUSFACE_BB", 506}, {"GW_IMG_STATUSFACE_BR", 507}, {"GW_IMG_STATUSFACE_CENTER", 508},
    {"dummy", CGWSkinPartName::kEnd},
};

// A printf text (numbers and message formats) cut to 31 characters.
std::u16string Format(const char16_t* format, ...);
void DrawText(CGWDrawContext* ctx, const CGWBase& page, int x, int y, const std::u16string& text, uint32_t argb);
void DrawTextRight(CGWDrawContext* ctx, const CGWBase& page, int right, int y, const std::u16string& text,
                   uint32_t argb);
// A filled rectangle of one colour (the pages' lines).
void FillRect(CGWDrawContext* ctx, int l, int t, int r, int b, uint32_t argb);
// The two texts a page draws without the actor manager; true when it drew them.
bool DrawNoPlayData(CGWDrawContext* ctx, const CGWBase& page, int l, int t);

}  // namespace statuspage
