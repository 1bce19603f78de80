// An image source: numbered images and the textures they name, loaded on demand.
#pragma once

#include "CGWImageInfo.h"
#include "CGWTextureManager.h"

#include <map>
#include <unordered_map>

class CGWImageSrcManager {
 public:
  CGWImageSrcManager();
  virtual ~CGWImageSrcManager();
  CGWImageSrcManager(const CGWImageSrcManager&) = delete;
  CGWImageSrcManager& operator=(const CGWImageSrcManager&) = delete;

  // Adds or overwrites a record; the second colour, blend mode and flags of an existing one stay.
  void AddImage(uint32_t id, const char* file, const RECT* src, float scale, uint32_t color,
                uint32_t colorKey, bool smoothAlpha);
  bool HasImage(uint32_t id) const { return m_ById.count(int32_t(id)) != 0; }
  CGWImageInfo* GetImageInfo(uint32_t id);
  void SetImageColor(uint32_t id, uint32_t argb);
  // SetImageColor of every record from first to last (inclusive).
  void SetImageColors(uint32_t first, uint32_t last, uint32_t argb);
  void SetImageColor2(uint32_t id, uint32_t value);
  void SetImageFlag4(uint32_t id, bool on);
  CGWTexture* GetTexture(const CGWImageInfo* info);
  // Requests the record's texture when it is missing or holds no image.
  void LoadImage(const CGWImageInfo* info);
  // Requests the missing textures of the ids in [first, last).
  void LoadRange(int first, int last);
  void LoadAll();
  bool AreAllLoaded() { return CountPending() == 0; }
  // Textures whose image is neither failed nor on the device yet, each polled once.
  int CountPending();
  void ClearTextures();
  // False while the record is unknown or its texture is first requested.
  bool DrawImage(CGWDrawContext* ctx, uint32_t id, const RECT* dst, const RECT* clip);
  // The image in its own size with its top-left corner at (x, y); false as DrawImage.
  bool DrawImageAt(CGWDrawContext* ctx, uint32_t id, int x, int y);
  // The same one texel per pixel; the last two arguments are unused.
  // The image as a sprite centred on (cx, cy), scaled, turned and in one colour; false as DrawImage.
  bool DrawImageCentred(IDirect3DDevice9* device, uint32_t id, float cx, float cy, float sx, float sy, float rotation,
                        D3DCOLOR colour);
  bool DrawImageRect(CGWDrawContext* ctx, uint32_t id, const RECT* dst, uint32_t, uint32_t);

  // Image sources alive in the process.
  static int Instances() { return s_nInstances; }

  int m_nInstance;

 private:
  void RequestIfMissing(const CGWImageInfo& info);
  // The record's texture set up with its colours, flags and blend mode; null (requesting it) when missing.
  CGWTexture* Prepare(const CGWImageInfo* info);
  bool DrawRecord(CGWDrawContext* ctx, const CGWImageInfo& info, const RECT* dst, const RECT* clip);

  std::map<int32_t, CGWImageInfo> m_Images;  // in id order for the range loads
  // The same records hashed: windows look images up by id for every draw.
  std::unordered_map<int32_t, CGWImageInfo*> m_ById;
  CGWTextureManager m_Textures;
  static int s_nInstances;
};
