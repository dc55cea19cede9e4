// user32: icons loaded from .ico files (LoadImageW with LR_LOADFROMFILE),
// DestroyIcon, and the system's own cursors and icons (LoadCursorW,
// LoadIconW).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/internal.h"

using namespace win32model;

namespace win32model {

std::string LinuxPathOf(const std::wstring& path);  // file.cc

namespace {

// Wine gives a process 65,536 GDI handles and an icon takes three of them, so
// about 21,800 icons alive at once exhaust it: from then on every load fails.
constexpr size_t kMaxIcons = 21823;

// The icons alive. The model draws nothing, so an icon is its handle alone.
std::set<uintptr_t>& Icons() {
  static auto* icons = new std::set<uintptr_t>;
  return *icons;
}

// The handles of the system's cursors and icons made so far, by kind and
// number.
std::map<uintptr_t, uintptr_t>& SharedImages() {
  static auto* shared = new std::map<uintptr_t, uintptr_t>;
  return *shared;
}

bool reset_hook = AddResetHook([] {
  Icons().clear();
  SharedImages().clear();
});

constexpr DWORD kResourceTypeNotFound = 1813;  // ERROR_RESOURCE_TYPE_NOT_FOUND, as Wine answers
constexpr uintptr_t kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                        32644, 32645, 32646, 32648, 32649, 32650, 32651};
constexpr uintptr_t kSystemIcons[] = {32512, 32513, 32514, 32515, 32516, 32517, 32518};

// The system's cursors and icons: a null instance and one of the IDC_ or IDI_
// numbers. They are shared, as in Windows: every call for one gives the same
// handle, made at the first. The model's programs carry no resources, so
// anything else is not found.
HANDLE LoadSystemImage(HINSTANCE instance, LPCWSTR name, bool cursor) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  const uintptr_t* first = cursor ? std::begin(kSystemCursors) : std::begin(kSystemIcons);
  const uintptr_t* last = cursor ? std::end(kSystemCursors) : std::end(kSystemIcons);
  if (instance != nullptr || std::find(first, last, id) == last) {
    SetError(kResourceTypeNotFound);
    return nullptr;
  }
  Lock lock(GetState().mutex);
  State& state = GetState();
  uintptr_t& handle = SharedImages()[(cursor ? 0x10000u : 0u) | id];
  if (handle == 0) {
    handle = state.next_icon;
    state.next_icon += 2;
  }
  return reinterpret_cast<HANDLE>(handle);
}

constexpr DWORD kFileInvalid = 1006;          // ERROR_FILE_INVALID
constexpr DWORD kInvalidCursorHandle = 1402;  // ERROR_INVALID_CURSOR_HANDLE

// The whole file, or false with the error Windows gives for it.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes, DWORD* error) {
  int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = (path.empty() || errno == ENOTDIR) ? ERROR_PATH_NOT_FOUND
             : errno == ENOENT                  ? ERROR_FILE_NOT_FOUND
                                                : ERROR_ACCESS_DENIED;
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    *error = ERROR_ACCESS_DENIED;
    return false;
  }
  bytes->clear();
  unsigned char buffer[65536];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    bytes->insert(bytes->end(), buffer, buffer + count);
  }
  close(fd);
  if (bytes->empty()) {
    *error = kFileInvalid;
    return false;
  }
  return true;
}

unsigned ReadWord(const std::vector<unsigned char>& bytes, size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

uint32_t ReadDword(const std::vector<unsigned char>& bytes, size_t at) {
  return static_cast<uint32_t>(ReadWord(bytes, at)) | (static_cast<uint32_t>(ReadWord(bytes, at + 2)) << 16);
}

constexpr uint32_t kCoreHeader = 12;  // BITMAPCOREHEADER
constexpr uint32_t kInfoHeader = 40;  // BITMAPINFOHEADER
constexpr uint32_t kRgb = 0;          // BI_RGB
constexpr uint32_t kBitFields = 3;    // BI_BITFIELDS
constexpr int kScreenDepth = 32;      // bits per pixel of Wine's null display

bool IsPng(const std::vector<unsigned char>& bytes, uint64_t offset, uint64_t size) {
  static const unsigned char kPng[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  return size >= sizeof kPng && offset + sizeof kPng <= bytes.size() &&
         std::memcmp(bytes.data() + offset, kPng, sizeof kPng) == 0;
}

// What an icon directory says of its image n, as Wine reads it to choose
// one: the size from the directory, the colour depth from the image's own
// header. False for an entry whose image header lies outside the file,
// which ends Wine's scan of the directory there.
struct Entry {
  int width = 0;
  int height = 0;
  int bits = 0;
  uint64_t size = 0;
  uint64_t offset = 0;
};

bool EntryOf(const std::vector<unsigned char>& bytes, size_t base, size_t length, unsigned n, Entry* entry) {
  size_t at = base + 6 + static_cast<size_t>(n) * 16;
  entry->width = bytes[at];
  entry->height = bytes[at + 1];
  entry->size = ReadDword(bytes, at + 8);
  entry->offset = ReadDword(bytes, at + 12);
  if (entry->offset + 4 > length) return false;
  size_t image = base + static_cast<size_t>(entry->offset);
  if (IsPng(bytes, image, length - entry->offset)) {
    entry->bits = 32;
    return true;
  }
  uint32_t header = ReadDword(bytes, image);
  size_t bit_count = header == kCoreHeader ? 10 : 14;  // bcBitCount, biBitCount
  if (entry->offset + (header == kCoreHeader ? kCoreHeader : kInfoHeader) > length) return false;
  entry->bits = static_cast<int>(ReadWord(bytes, image + bit_count));
  return true;
}

// Wine's choice of image: the nearest in size to the one asked for (the
// system's icon size with LR_DEFAULTSIZE, else the first image's size when
// none is given), then the nearest in colour depth to the screen's; -1 for
// none.
int BestEntry(const std::vector<unsigned char>& bytes, size_t base, size_t length, int width, int height, UINT flags) {
  unsigned count = ReadWord(bytes, base + 4);
  if (6 + static_cast<uint64_t>(count) * 16 > length) return -1;
  Entry entry;
  unsigned long total = 0xFFFFFFFF;
  if (flags & LR_DEFAULTSIZE) {
    if (width == 0) width = GetSystemMetrics(SM_CXICON);
    if (height == 0) height = GetSystemMetrics(SM_CYICON);
  } else if (width == 0 && height == 0) {
    if (count == 0 || !EntryOf(bytes, base, length, 0, &entry)) return -1;
    width = entry.width;
    height = entry.height;
    total = 0;
  }
  unsigned long x_diff = 0;
  unsigned long y_diff = 0;
  for (unsigned i = 0; total != 0 && i < count && EntryOf(bytes, base, length, i, &entry); ++i) {
    unsigned long x = static_cast<unsigned long>(std::abs(width - entry.width));
    unsigned long y = static_cast<unsigned long>(std::abs(height - entry.height));
    if (total > x + y) {
      x_diff = x;
      y_diff = y;
      total = x + y;
    }
  }
  int best = -1;
  unsigned long color_diff = 0xFFFFFFFF;
  for (unsigned i = 0; i < count && EntryOf(bytes, base, length, i, &entry); ++i) {
    if (static_cast<unsigned long>(std::abs(width - entry.width)) != x_diff ||
        static_cast<unsigned long>(std::abs(height - entry.height)) != y_diff) {
      continue;
    }
    unsigned long diff = static_cast<unsigned long>(std::abs(kScreenDepth - entry.bits));
    if (color_diff > diff) {
      best = static_cast<int>(i);
      color_diff = diff;
    }
  }
  return best;
}

// Wine makes an icon of a PNG stream, or of a bitmap with a
// BITMAPCOREHEADER or a BITMAPINFOHEADER of plain pixels (BI_RGB or
// BI_BITFIELDS) that fits its image; later headers (BITMAPV4HEADER,
// BITMAPV5HEADER) and compressed bitmaps are refused.
bool IsIconImage(const std::vector<unsigned char>& bytes, size_t image, uint64_t size) {
  if (IsPng(bytes, image, size)) return true;
  if (size < kCoreHeader) return false;
  uint32_t header = ReadDword(bytes, image);
  if (header == kCoreHeader) return true;
  uint32_t compression = size >= kInfoHeader ? ReadDword(bytes, image + 16) : kRgb;
  return header == kInfoHeader && size >= kInfoHeader && (compression == kRgb || compression == kBitFields);
}

// An icon file (or an icon chunk of an animated cursor), at base, length
// bytes long: the image Wine chooses from it is inside it and makes an icon.
// Like user32, the type field is not looked at, so a cursor file loads as an
// icon too.
bool LoadsAsIconFile(const std::vector<unsigned char>& bytes, size_t base, size_t length, int width, int height,
                     UINT flags) {
  if (length < 6) return false;
  int best = BestEntry(bytes, base, length, width, height, flags);
  if (best < 0) return false;
  Entry entry;
  EntryOf(bytes, base, length, static_cast<unsigned>(best), &entry);
  if (entry.offset + entry.size > length) return false;
  return IsIconImage(bytes, base + static_cast<size_t>(entry.offset), entry.size);
}

bool IsFourCc(const std::vector<unsigned char>& bytes, size_t at, const char* code) {
  return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, code, 4) == 0;
}

// The chunk with the given id among the chunks in [at, end) of a RIFF file,
// and (for LIST chunks) of the given list type: its data's start and length.
bool FindChunk(const std::vector<unsigned char>& bytes, size_t at, size_t end, const char* id, const char* list_type,
               size_t* data, size_t* length) {
  while (at + 8 <= end) {
    size_t size = ReadDword(bytes, at + 4);
    if (size > end - at - 8) return false;
    if (IsFourCc(bytes, at, id) && (list_type == nullptr || (size >= 4 && IsFourCc(bytes, at + 8, list_type)))) {
      *data = at + 8;
      *length = size;
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

// An animated cursor (RIFF, form ACON): its header chunk and its list of
// frames, each an icon file.
bool LoadsAsAnimatedCursor(const std::vector<unsigned char>& bytes, int width, int height, UINT flags) {
  if (bytes.size() < 12 || !IsFourCc(bytes, 8, "ACON")) return false;
  size_t end = std::min<size_t>(bytes.size(), 8 + static_cast<size_t>(ReadDword(bytes, 4)));
  size_t header = 0;
  size_t header_length = 0;
  size_t frames = 0;
  size_t frames_length = 0;
  if (!FindChunk(bytes, 12, end, "anih", nullptr, &header, &header_length) || header_length < 36) return false;
  if (!FindChunk(bytes, 12, end, "LIST", "fram", &frames, &frames_length)) return false;
  // Wine makes the cursor of its first frame; one without frames loads too.
  if (ReadDword(bytes, header + 4) == 0) return true;
  size_t icon = 0;
  size_t icon_length = 0;
  return FindChunk(bytes, frames + 4, frames + frames_length, "icon", nullptr, &icon, &icon_length) &&
         LoadsAsIconFile(bytes, icon, icon_length, width, height, flags);
}

}  // namespace
}  // namespace win32model

extern "C" {

// LoadImageW: icons from files only (IMAGE_ICON with LR_LOADFROMFILE), icon
// files and animated cursors; a relative path is taken from the current
// directory. A missing or empty file, or one whose chosen image is cut or no
// image Wine makes an icon of, gives null, and so does a load once the
// process holds as many icons as Wine lets it. Every load makes a new icon.
HANDLE WINAPI LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  if (type != IMAGE_ICON || !(flags & LR_LOADFROMFILE) || name == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);  // resources are not modelled
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  DWORD error = 0;
  if (!ReadWholeFile(LinuxPathOf(name), &bytes, &error)) {
    SetError(error);
    return nullptr;
  }
  bool loads = IsFourCc(bytes, 0, "RIFF") ? LoadsAsAnimatedCursor(bytes, width, height, flags)
                                          : LoadsAsIconFile(bytes, 0, bytes.size(), width, height, flags);
  if (!loads) return nullptr;
  Lock lock(GetState().mutex);
  if (Icons().size() >= kMaxIcons) return nullptr;  // Wine sets no error then
  State& state = GetState();
  uintptr_t handle = state.next_icon;
  state.next_icon += 2;
  Icons().insert(handle);
  return reinterpret_cast<HANDLE>(handle);
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  return static_cast<HCURSOR>(LoadSystemImage(instance, name, true));
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
  return static_cast<HICON>(LoadSystemImage(instance, name, false));
}

// DestroyIcon: FALSE for a handle that is no icon, or one destroyed already.
BOOL WINAPI DestroyIcon(HICON icon) {
  Lock lock(GetState().mutex);
  if (Icons().erase(FromHandle(icon)) == 0) {
    SetError(kInvalidCursorHandle);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
