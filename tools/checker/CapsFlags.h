// The flag groups of the capability report, in output order.
#pragma once

#include "CapsReport.h"

namespace caps_flags {

// Turns one Direct3D constant into a CapsFlag whose name is the constant's own spelling and whose
// value is its bits. CAPS_FLAG(D3DPTADDRESSCAPS_CLAMP) gives the text "D3DPTADDRESSCAPS_CLAMP" and
// the value 4, so name and value cannot drift apart. The # operator takes the argument unexpanded;
// passing the constant through another macro first would put its number in the report in place of
// its name. The cast brings the header's literals to DWORD, the type of the caps fields they are
// tested against. The macro is undefined after the last table so that it does not reach the files
// that include this header.
#define CAPS_FLAG(name)               \
  CapsFlag {                          \
#name, static_cast < DWORD>(name) \
  }

// A table of one entry still converts to the span that FormatCapsFlags takes, so it needs no
// special path. Being inline, the tables can sit in a header that several source files include
// without duplicate definitions.
inline constexpr CapsFlag kCaps[] = {CAPS_FLAG(D3DCAPS_READ_SCANLINE)};
// Bits mean something only within their own field, and a CapsFlag does not record which field it
// belongs to. 0x00020000 is D3DCAPS2_FULLSCREENGAMMA here, but D3DCAPS_READ_SCANLINE in Caps and
// D3DDEVCAPS_CANBLTSYSTONONLOCAL in DevCaps. Passing a table with the wrong field compiles and
// prints plausible but false answers.
inline constexpr CapsFlag kCaps2[] = {
    CAPS_FLAG(D3DCAPS2_FULLSCREENGAMMA), CAPS_FLAG(D3DCAPS2_CANCALIBRATEGAMMA),
    CAPS_FLAG(D3DCAPS2_RESERVED),        CAPS_FLAG(D3DCAPS2_CANMANAGERESOURCE),
    CAPS_FLAG(D3DCAPS2_DYNAMICTEXTURES), CAPS_FLAG(D3DCAPS2_CANAUTOGENMIPMAP)};
// D3DCAPS3_RESERVED is a mask of several bits, 0x8000001F, while the other entries are single
// bits. The test asks for a nonzero overlap, so one bit of the mask is enough: a Caps3 of
// 0x00000010 prints Yes for it.
inline constexpr CapsFlag kCaps3[] = {
    CAPS_FLAG(D3DCAPS3_RESERVED), CAPS_FLAG(D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD),
    CAPS_FLAG(D3DCAPS3_LINEAR_TO_SRGB_PRESENTATION), CAPS_FLAG(D3DCAPS3_COPY_TO_VIDMEM),
    CAPS_FLAG(D3DCAPS3_COPY_TO_SYSTEMMEM)};
// Sorted by name, not by bit value, so the report lines do not follow the bit order of DevCaps:
// D3DDEVCAPS_CANBLTSYSTONONLOCAL (0x20000) is printed ahead of D3DDEVCAPS_EXECUTESYSTEMMEMORY
// (0x10). Lookup does not depend on the order; changing it only moves lines in the report.
inline constexpr CapsFlag kDevCaps[] = {CAPS_FLAG(D3DDEVCAPS_CANBLTSYSTONONLOCAL),
                                        CAPS_FLAG(D3DDEVCAPS_CANRENDERAFTERFLIP),
                                        CAPS_FLAG(D3DDEVCAPS_DRAWPRIMITIVES2),
                                        CAPS_FLAG(D3DDEVCAPS_DRAWPRIMITIVES2EX),
                                        CAPS_FLAG(D3DDEVCAPS_DRAWPRIMTLVERTEX),
                                        CAPS_FLAG(D3DDEVCAPS_EXECUTESYSTEMMEMORY),
                                        CAPS_FLAG(D3DDEVCAPS_EXECUTEVIDEOMEMORY),
                                        CAPS_FLAG(D3DDEVCAPS_HWRASTERIZATION),
                                        CAPS_FLAG(D3DDEVCAPS_HWTRANSFORMANDLIGHT),
                                        CAPS_FLAG(D3DDEVCAPS_NPATCHES),
                                        CAPS_FLAG(D3DDEVCAPS_PUREDEVICE),
                                        CAPS_FLAG(D3DDEVCAPS_QUINTICRTPATCHES),
                                        CAPS_FLAG(D3DDEVCAPS_RTPATCHES),
                                        CAPS_FLAG(D3DDEVCAPS_RTPATCHHANDLEZERO),
                                        CAPS_FLAG(D3DDEVCAPS_SEPARATETEXTUREMEMORIES),
                                        CAPS_FLAG(D3DDEVCAPS_TEXTURENONLOCALVIDMEM),
                                        CAPS_FLAG(D3DDEVCAPS_TEXTURESYSTEMMEMORY),
                                        CAPS_FLAG(D3DDEVCAPS_TEXTUREVIDEOMEMORY),
                                        CAPS_FLAG(D3DDEVCAPS_TLVERTEXSYSTEMMEMORY),
                                        CAPS_FLAG(D3DDEVCAPS_TLVERTEXVIDEOMEMORY)};
// ONE to FOUR are the bits 1, 2, 4 and 8, not the numbers 1 to 4, and IMMEDIATE is the top bit,
// 0x80000000. A value of 0x80000001 therefore prints Yes for ONE and IMMEDIATE and No for TWO,
// THREE and FOUR. The top bit fits because DWORD is unsigned and the test is for nonzero, not for
// greater than zero.
inline constexpr CapsFlag kPresentIntervals[] = {
    CAPS_FLAG(D3DPRESENT_INTERVAL_DEFAULT), CAPS_FLAG(D3DPRESENT_INTERVAL_ONE),
    CAPS_FLAG(D3DPRESENT_INTERVAL_TWO),     CAPS_FLAG(D3DPRESENT_INTERVAL_THREE),
    CAPS_FLAG(D3DPRESENT_INTERVAL_FOUR),    CAPS_FLAG(D3DPRESENT_INTERVAL_IMMEDIATE)};
// The cull modes have a bit each (0x10, 0x20 and 0x40), so a device offering all three has 0x70
// set and gets three separate Yes lines.
inline constexpr CapsFlag kPrimitiveMisc[] = {CAPS_FLAG(D3DPMISCCAPS_MASKZ),
                                              CAPS_FLAG(D3DPMISCCAPS_CULLNONE),
                                              CAPS_FLAG(D3DPMISCCAPS_CULLCW),
                                              CAPS_FLAG(D3DPMISCCAPS_CULLCCW),
                                              CAPS_FLAG(D3DPMISCCAPS_COLORWRITEENABLE),
                                              CAPS_FLAG(D3DPMISCCAPS_CLIPPLANESCALEDPOINTS),
                                              CAPS_FLAG(D3DPMISCCAPS_CLIPTLVERTS),
                                              CAPS_FLAG(D3DUSAGE_DONOTCLIP),
                                              CAPS_FLAG(D3DPMISCCAPS_TSSARGTEMP),
                                              CAPS_FLAG(D3DPMISCCAPS_BLENDOP),
                                              CAPS_FLAG(D3DPMISCCAPS_NULLREFERENCE),
                                              CAPS_FLAG(D3DPMISCCAPS_INDEPENDENTWRITEMASKS),
                                              CAPS_FLAG(D3DPMISCCAPS_PERSTAGECONSTANT),
                                              CAPS_FLAG(D3DPMISCCAPS_FOGANDSPECULARALPHA),
                                              CAPS_FLAG(D3DPMISCCAPS_SEPARATEALPHABLEND),
                                              CAPS_FLAG(D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS),
                                              CAPS_FLAG(D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING),
                                              CAPS_FLAG(D3DPMISCCAPS_FOGVERTEXCLAMPED)};
// Related abilities are reported apart from each other. Vertex fog is 0x80 and table fog 0x100, so
// a RasterCaps of 0x180 prints Yes for both, and 0x100 alone prints Yes only for
// D3DPRASTERCAPS_FOGTABLE.
inline constexpr CapsFlag kRaster[] = {
    CAPS_FLAG(D3DPRASTERCAPS_DITHER),        CAPS_FLAG(D3DPRASTERCAPS_ZTEST),
    CAPS_FLAG(D3DPRASTERCAPS_FOGVERTEX),     CAPS_FLAG(D3DPRASTERCAPS_FOGTABLE),
    CAPS_FLAG(D3DPRASTERCAPS_MIPMAPLODBIAS), CAPS_FLAG(D3DPRASTERCAPS_ZBUFFERLESSHSR),
    CAPS_FLAG(D3DPRASTERCAPS_FOGRANGE),      CAPS_FLAG(D3DPRASTERCAPS_ANISOTROPY),
    CAPS_FLAG(D3DPRASTERCAPS_WBUFFER),       CAPS_FLAG(D3DPRASTERCAPS_WFOG),
    CAPS_FLAG(D3DPRASTERCAPS_ZFOG),          CAPS_FLAG(D3DPRASTERCAPS_COLORPERSPECTIVE),
    CAPS_FLAG(D3DPRASTERCAPS_SCISSORTEST),   CAPS_FLAG(D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS),
    CAPS_FLAG(D3DPRASTERCAPS_DEPTHBIAS),     CAPS_FLAG(D3DPRASTERCAPS_MULTISAMPLE_TOGGLE)};
// Eight adjacent bits from 0x01 to 0x80, so 0xFF means that every comparison is supported.
// LESSEQUAL is a bit of its own (0x08) and not LESS with EQUAL: a value of 0x06 prints Yes for
// those two and No for LESSEQUAL. The raw AlphaCmpCaps number in the report uses the same bits and
// can be read against this table.
inline constexpr CapsFlag kCompare[] = {CAPS_FLAG(D3DPCMPCAPS_NEVER),        CAPS_FLAG(D3DPCMPCAPS_LESS),
                                        CAPS_FLAG(D3DPCMPCAPS_EQUAL),        CAPS_FLAG(D3DPCMPCAPS_LESSEQUAL),
                                        CAPS_FLAG(D3DPCMPCAPS_GREATER),      CAPS_FLAG(D3DPCMPCAPS_NOTEQUAL),
                                        CAPS_FLAG(D3DPCMPCAPS_GREATEREQUAL), CAPS_FLAG(D3DPCMPCAPS_ALWAYS)};
// Serves both the source and the destination blend field, so an entry added or removed here
// changes two sections of the report. Usual alpha blending needs D3DPBLENDCAPS_SRCALPHA (0x10) in
// the source section and D3DPBLENDCAPS_INVSRCALPHA (0x20) in the destination section.
inline constexpr CapsFlag kBlend[] = {CAPS_FLAG(D3DPBLENDCAPS_ZERO),
                                      CAPS_FLAG(D3DPBLENDCAPS_ONE),
                                      CAPS_FLAG(D3DPBLENDCAPS_SRCCOLOR),
                                      CAPS_FLAG(D3DPBLENDCAPS_INVSRCCOLOR),
                                      CAPS_FLAG(D3DPBLENDCAPS_SRCALPHA),
                                      CAPS_FLAG(D3DPBLENDCAPS_INVSRCALPHA),
                                      CAPS_FLAG(D3DPBLENDCAPS_DESTALPHA),
                                      CAPS_FLAG(D3DPBLENDCAPS_INVDESTALPHA),
                                      CAPS_FLAG(D3DPBLENDCAPS_DESTCOLOR),
                                      CAPS_FLAG(D3DPBLENDCAPS_INVDESTCOLOR),
                                      CAPS_FLAG(D3DPBLENDCAPS_SRCALPHASAT),
                                      CAPS_FLAG(D3DPBLENDCAPS_BOTHSRCALPHA),
                                      CAPS_FLAG(D3DPBLENDCAPS_BOTHINVSRCALPHA),
                                      CAPS_FLAG(D3DPBLENDCAPS_BLENDFACTOR)};
// Yes is not good news on every line here. POW2, SQUAREONLY, CUBEMAP_POW2, VOLUMEMAP_POW2 and
// NOPROJECTEDBUMPENV state limits of the device, whereas entries such as MIPMAP state abilities.
// POW2 has to be read with NONPOW2CONDITIONAL: a value of 0x102 sets both and means that other
// sizes work under certain conditions.
inline constexpr CapsFlag kTexture[] = {CAPS_FLAG(D3DPTEXTURECAPS_PERSPECTIVE),
                                        CAPS_FLAG(D3DPTEXTURECAPS_POW2),
                                        CAPS_FLAG(D3DPTEXTURECAPS_ALPHA),
                                        CAPS_FLAG(D3DPTEXTURECAPS_SQUAREONLY),
                                        CAPS_FLAG(D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE),
                                        CAPS_FLAG(D3DPTEXTURECAPS_ALPHAPALETTE),
                                        CAPS_FLAG(D3DPTEXTURECAPS_NONPOW2CONDITIONAL),
                                        CAPS_FLAG(D3DPTEXTURECAPS_PROJECTED),
                                        CAPS_FLAG(D3DPTEXTURECAPS_CUBEMAP),
                                        CAPS_FLAG(D3DPTEXTURECAPS_VOLUMEMAP),
                                        CAPS_FLAG(D3DPTEXTURECAPS_MIPMAP),
                                        CAPS_FLAG(D3DPTEXTURECAPS_MIPVOLUMEMAP),
                                        CAPS_FLAG(D3DPTEXTURECAPS_MIPCUBEMAP),
                                        CAPS_FLAG(D3DPTEXTURECAPS_CUBEMAP_POW2),
                                        CAPS_FLAG(D3DPTEXTURECAPS_VOLUMEMAP_POW2),
                                        CAPS_FLAG(D3DPTEXTURECAPS_NOPROJECTEDBUMPENV)};
// Shared by the texture, cube texture, volume texture and StretchRect fields, so a change here
// shows in four sections. Minification bits start at 0x100, mipmap bits at 0x10000 and
// magnification bits at 0x1000000. A value of 0x03030300 prints Yes for point and linear in all
// three groups and No for the anisotropic, pyramidal and Gaussian entries.
inline constexpr CapsFlag kFilter[] = {
    CAPS_FLAG(D3DPTFILTERCAPS_MINFPOINT),         CAPS_FLAG(D3DPTFILTERCAPS_MINFLINEAR),
    CAPS_FLAG(D3DPTFILTERCAPS_MINFANISOTROPIC),   CAPS_FLAG(D3DPTFILTERCAPS_MINFPYRAMIDALQUAD),
    CAPS_FLAG(D3DPTFILTERCAPS_MINFGAUSSIANQUAD),  CAPS_FLAG(D3DPTFILTERCAPS_MIPFPOINT),
    CAPS_FLAG(D3DPTFILTERCAPS_MIPFLINEAR),        CAPS_FLAG(D3DPTFILTERCAPS_MAGFPOINT),
    CAPS_FLAG(D3DPTFILTERCAPS_MAGFLINEAR),        CAPS_FLAG(D3DPTFILTERCAPS_MAGFANISOTROPIC),
    CAPS_FLAG(D3DPTFILTERCAPS_MAGFPYRAMIDALQUAD), CAPS_FLAG(D3DPTFILTERCAPS_MAGFGAUSSIANQUAD)};
// Used for plain and volume textures alike. INDEPENDENTUV (0x10) is not an addressing mode; it
// says that U and V may use different modes. A value of 0x17 prints Yes for WRAP, MIRROR, CLAMP
// and INDEPENDENTUV and No for the other two.
inline constexpr CapsFlag kAddress[] = {
    CAPS_FLAG(D3DPTADDRESSCAPS_WRAP),          CAPS_FLAG(D3DPTADDRESSCAPS_MIRROR),
    CAPS_FLAG(D3DPTADDRESSCAPS_CLAMP),         CAPS_FLAG(D3DPTADDRESSCAPS_BORDER),
    CAPS_FLAG(D3DPTADDRESSCAPS_INDEPENDENTUV), CAPS_FLAG(D3DPTADDRESSCAPS_MIRRORONCE)};
// D3DFVFCAPS_TEXCOORDCOUNTMASK covers the low 16 bits, which hold a count and not flags. Its line
// says Yes for a nonzero count and does not give the number: an FVFCaps of 0x00100008 prints Yes
// for the mask, No for DONOTSTRIPELEMENTS and Yes for PSIZE, and the 8 itself is not shown.
inline constexpr CapsFlag kVertexFormat[] = {CAPS_FLAG(D3DFVFCAPS_TEXCOORDCOUNTMASK),
                                             CAPS_FLAG(D3DFVFCAPS_DONOTSTRIPELEMENTS),
                                             CAPS_FLAG(D3DFVFCAPS_PSIZE)};
// In bit order, which is also the order of the D3DTEXTUREOP enumeration: operation n has bit 1 <<
// (n - 1). D3DTOP_MODULATE is 4 and its bit is 8; D3DTOP_LERP is 26 and its bit is 0x02000000. A
// device with every operation reports 0x03FFFFFF.
inline constexpr CapsFlag kTextureOps[] = {CAPS_FLAG(D3DTEXOPCAPS_DISABLE),
                                           CAPS_FLAG(D3DTEXOPCAPS_SELECTARG1),
                                           CAPS_FLAG(D3DTEXOPCAPS_SELECTARG2),
                                           CAPS_FLAG(D3DTEXOPCAPS_MODULATE),
                                           CAPS_FLAG(D3DTEXOPCAPS_MODULATE2X),
                                           CAPS_FLAG(D3DTEXOPCAPS_MODULATE4X),
                                           CAPS_FLAG(D3DTEXOPCAPS_ADD),
                                           CAPS_FLAG(D3DTEXOPCAPS_ADDSIGNED),
                                           CAPS_FLAG(D3DTEXOPCAPS_ADDSIGNED2X),
                                           CAPS_FLAG(D3DTEXOPCAPS_SUBTRACT),
                                           CAPS_FLAG(D3DTEXOPCAPS_ADDSMOOTH),
                                           CAPS_FLAG(D3DTEXOPCAPS_BLENDDIFFUSEALPHA),
                                           CAPS_FLAG(D3DTEXOPCAPS_BLENDTEXTUREALPHA),
                                           CAPS_FLAG(D3DTEXOPCAPS_BLENDFACTORALPHA),
                                           CAPS_FLAG(D3DTEXOPCAPS_BLENDTEXTUREALPHAPM),
                                           CAPS_FLAG(D3DTEXOPCAPS_BLENDCURRENTALPHA),
                                           CAPS_FLAG(D3DTEXOPCAPS_PREMODULATE),
                                           CAPS_FLAG(D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR),
                                           CAPS_FLAG(D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA),
                                           CAPS_FLAG(D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR),
                                           CAPS_FLAG(D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA),
                                           CAPS_FLAG(D3DTEXOPCAPS_BUMPENVMAP),
                                           CAPS_FLAG(D3DTEXOPCAPS_BUMPENVMAPLUMINANCE),
                                           CAPS_FLAG(D3DTEXOPCAPS_DOTPRODUCT3),
                                           CAPS_FLAG(D3DTEXOPCAPS_MULTIPLYADD),
                                           CAPS_FLAG(D3DTEXOPCAPS_LERP)};
// Belongs to the DevCaps2 field and must not be merged with kDevCaps, since the low bits overlap:
// 0x10 is CAN_STRETCHRECT_FROM_TEXTURES here and EXECUTESYSTEMMEMORY there.
inline constexpr CapsFlag kDevCaps2[] = {CAPS_FLAG(D3DDEVCAPS2_STREAMOFFSET),
                                         CAPS_FLAG(D3DDEVCAPS2_DMAPNPATCH),
                                         CAPS_FLAG(D3DDEVCAPS2_ADAPTIVETESSRTPATCH),
                                         CAPS_FLAG(D3DDEVCAPS2_ADAPTIVETESSNPATCH),
                                         CAPS_FLAG(D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES),
                                         CAPS_FLAG(D3DDEVCAPS2_PRESAMPLEDDMAPNPATCH),
                                         CAPS_FLAG(D3DDEVCAPS2_VERTEXELEMENTSCANSHARESTREAMOFFSET)};

#undef CAPS_FLAG

}  // namespace caps_flags
