/*
 * Builds the constant table that holds the program's strings, icons, accelerators and font bitmap.
 * Each array pairs a resource number with its data, the single table gathers these arrays by kind,
 * and one accessor hands it out by reference. The icons are drawn as text, one character a pixel,
 * and coloured through a shared list.
 */
#include "ClientResources.h"

#include "ClientResourceIds.h"
#include "SystemFontBitmap.h"

namespace {

const layer::StringResource kStrings[] = {
    {IDS_APP_CLASSNAME, "ZORV"},
};

// Keys without FVIRTKEY are characters.
const ACCEL kMainAccelerators[] = {
    {FALT | FNOINVERT, '/', 506},
    {FALT | FNOINVERT, '?', 506},
    {FVIRTKEY | FALT | FNOINVERT, VK_F4, 40530},
    {FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT, 'V', 40532},
    {FVIRTKEY | FNOINVERT, VK_F10, 40527},
    {FVIRTKEY | FNOINVERT, VK_SNAPSHOT, 40518},
    {FVIRTKEY | FNOINVERT, VK_F1, 32802},
    {FVIRTKEY | FNOINVERT, VK_F3, 32804},
    {FVIRTKEY | FNOINVERT, VK_F2, 32803},
    {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, 32801},
    {FVIRTKEY | FCONTROL | FNOINVERT, VK_F10, 40538},
    {FVIRTKEY | FSHIFT | FNOINVERT, VK_F10, 40536},
    {FVIRTKEY | FSHIFT | FCONTROL | FNOINVERT, VK_F10, 40537},
};

// F10 stands for four commands by its Shift and Ctrl state, so the modifier flags of those rows
// must stay distinct. 32801 is the number of IDM_TOGGLE_FULLSCREEN written out; a change there has
// to be made in the key list too.
const layer::AcceleratorResource kAccelerators[] = {
    {IDR_MAIN_ACCEL, kMainAccelerators},
};

// Each letter used in the icon rows needs an entry here; the dot has none.
const layer::PixelColour kIconColours[] = {
    {'o', 0xFF202840},
    {'b', 0xFF3050A0},
    {'z', 0xFFF0E070},
};

// 32 strings of 32 characters, two to a source line; the counts must match the size given in
// kIcons.
const char* const kLargeIconRows[] = {
    "................................", "...........oooooooooo...........",
    "........ooobbbbbbbbbbooo........", ".......oobbbbbbbbbbbbbboo.......",
    "......obbbbbbbbbbbbbbbbbbo......", ".....obbbbbbbbbbbbbbbbbbbbo.....",
    "....obzzzzzzzzzzzzzzzzzzzzbo....", "...obbzzzzzzzzzzzzzzzzzzzzbbo...",
    "..oobbzzzzzzzzzzzzzzzzzzzzbboo..", "..obbbbbbbbbbbbbbbbzzzzzzzbbbo..",
    "..obbbbbbbbbbbbbbbzzzzzzzbbbbo..", ".obbbbbbbbbbbbbbbzzzzzzzbbbbbbo.",
    ".obbbbbbbbbbbbbbzzzzzzzbbbbbbbo.", ".obbbbbbbbbbbbbzzzzzzzbbbbbbbbo.",
    ".obbbbbbbbbbbbzzzzzzzbbbbbbbbbo.", ".obbbbbbbbbbbzzzzzzzbbbbbbbbbbo.",
    ".obbbbbbbbbbzzzzzzzbbbbbbbbbbbo.", ".obbbbbbbbbzzzzzzzbbbbbbbbbbbbo.",
    ".obbbbbbbbzzzzzzzbbbbbbbbbbbbbo.", ".obbbbbbbzzzzzzzbbbbbbbbbbbbbbo.",
    ".obbbbbbzzzzzzzbbbbbbbbbbbbbbbo.", "..obbbbzzzzzzzbbbbbbbbbbbbbbbo..",
    "..obbbzzzzzzzbbbbbbbbbbbbbbbbo..", "..oobbzzzzzzzzzzzzzzzzzzzzbboo..",
    "...obbzzzzzzzzzzzzzzzzzzzzbbo...", "....obzzzzzzzzzzzzzzzzzzzzbo....",
    ".....obbbbbbbbbbbbbbbbbbbbo.....", "......obbbbbbbbbbbbbbbbbbo......",
    ".......oobbbbbbbbbbbbbboo.......", "........ooobbbbbbbbbbooo........",
    "...........oooooooooo...........", "................................",
};

const char* const kSmallIconRows[] = {
    "................", "....oooooooo....", "...oobbbbbboo...", "..ozzzzzzzzzzo..",
    ".oobbbbbbbzzzoo.", ".obbbbbbbzzzbbo.", ".obbbbbbzzzbbbo.", ".obbbbbzzzbbbbo.",
    ".obbbbzzzbbbbbo.", ".obbbzzzbbbbbbo.", ".obbzzzbbbbbbbo.", ".oozzzbbbbbbboo.",
    "..ozzzzzzzzzzo..", "...oobbbbbboo...", "....oooooooo....", "................",
};

const layer::ImageResource kIcons[] = {
    {IDI_MAIN_LARGE, 32, 32, kLargeIconRows, kIconColours, 0, 0},
    {IDI_MAIN_SMALL, 16, 16, kSmallIconRows, kIconColours, 0, 0},
};

// Ink white, ground black: the font's texture keys the black out.
const layer::BitmapResource kBitmaps[] = {
    {IDB_SYSTEM_FONT, kSystemFontWidth, kSystemFontHeight, SystemFontBits(), {0x000000, 0xFFFFFF}},
};

// The position decides the kind; the empty braces keep the places of two kinds that have no
// entries here.
const layer::ResourceTable kTable = {kStrings, kIcons, {}, kAccelerators, {}, kBitmaps};

}  // namespace

const layer::ResourceTable& ClientResources() {
  return kTable;
}
