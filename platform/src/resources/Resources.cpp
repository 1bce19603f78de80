// The programs' resource tables and the look-ups over them.
#include <layer/resources.h>

#include <cstring>
#include <map>
#include <mutex>

namespace layer {
namespace {

// Keeps one resource table per module and finds entries in it by number. RegisterResources fills
// the map; the Find functions go through TableOf, which holds g_lock for the map look-up alone,
// and then scan the table unlocked. They return pointers into the registered table, so it has to
// stay alive and unchanged while in use. DecodeImage turns an image drawn in characters into
// pixels, and LoadStringA serves text from the same tables.
std::mutex g_lock;
std::map<HINSTANCE, const ResourceTable*> g_tables;

// Registration and look-up both pass through here, so null and the program's own handle share one
// entry.
HINSTANCE ModuleOrProgram(HINSTANCE module) {
  return module ? module : GetModuleHandleA(nullptr);
}

const ResourceTable* TableOf(HINSTANCE module) {
  std::lock_guard guard(g_lock);
  auto it = g_tables.find(ModuleOrProgram(module));
  return it == g_tables.end() ? nullptr : it->second;
}

template <class Entry>
const Entry* FindById(std::span<const Entry> entries, ULONG_PTR id) {
  // With duplicate ids the first entry wins.
  for (const Entry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// Resources here are numbered only: a name that is a string finds nothing.
template <class Entry>
const Entry* FindByName(HINSTANCE module, LPCSTR name, std::span<const Entry> ResourceTable::*list) {
  const ResourceTable* table = TableOf(module);
  // The pointer's value is itself the id, so it is tested here and not read as text.
  if (table == nullptr || name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  return FindById(table->*list, reinterpret_cast<ULONG_PTR>(name));
}

}  // namespace

void RegisterResources(HINSTANCE module, const ResourceTable* table) {
  std::lock_guard guard(g_lock);
  if (table == nullptr) {
    g_tables.erase(ModuleOrProgram(module));
  } else {
    g_tables[ModuleOrProgram(module)] = table;
  }
}

const StringResource* FindString(HINSTANCE module, UINT id) {
  const ResourceTable* table = TableOf(module);
  return table ? FindById(table->strings, id) : nullptr;
}

const ImageResource* FindIcon(HINSTANCE module, LPCSTR name) {
  return FindByName(module, name, &ResourceTable::icons);
}

const BitmapResource* FindBitmap(HINSTANCE module, LPCSTR name) {
  return FindByName(module, name, &ResourceTable::bitmaps);
}

const ImageResource* FindCursor(HINSTANCE module, LPCSTR name) {
  return FindByName(module, name, &ResourceTable::cursors);
}

const AcceleratorResource* FindAccelerators(HINSTANCE module, LPCSTR name) {
  return FindByName(module, name, &ResourceTable::accelerators);
}

const DialogResource* FindDialog(HINSTANCE module, LPCSTR name) {
  return FindByName(module, name, &ResourceTable::dialogs);
}

std::vector<uint32_t> DecodeImage(const ImageResource& image) {
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    const char* row = image.rows[y];
    size_t length = std::strlen(row);
    // A row shorter than the width leaves its remaining pixels 0; a longer one is cut off.
    for (int x = 0; x < image.width && static_cast<size_t>(x) < length; ++x) {
      for (const PixelColour& colour : image.colours) {
        // The last colour with a matching key wins, as the loop does not stop early. With width 4,
        // x 1 and y 2 go to index 9.
        if (colour.key == row[x]) pixels[static_cast<size_t>(y * image.width + x)] = colour.argb;
      }
    }
  }
  return pixels;
}

}  // namespace layer

// Copies at most bufferSize - 1 bytes and never splits a double-byte character.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  buffer[0] = '\0';
  const layer::StringResource* entry = layer::FindString(instance, id);
  if (entry == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  size_t limit = static_cast<size_t>(bufferSize - 1), count = 0;
  for (const char* text = entry->text; text[count] != '\0';) {
    // A lead byte right before the terminator counts as one byte, so the scan cannot step over the
    // end. With bufferSize 4 the limit is 3: of two double-byte characters only the first fits,
    // and 2 bytes are copied.
    size_t width = IsDBCSLeadByte(static_cast<BYTE>(text[count])) && text[count + 1] != '\0' ? 2 : 1;
    if (count + width > limit) break;
    count += width;
  }
  std::memcpy(buffer, entry->text, count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}
