// user32: icons loaded from .ico files (LoadImageW with LR_LOADFROMFILE) and
// DestroyIcon.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

bool reset_hook = AddResetHook([] { Icons().clear(); });

constexpr DWORD kFileInvalid = 1006;          // ERROR_FILE_INVALID
constexpr DWORD kInvalidCursorHandle = 1402;  // ERROR_INVALID_CURSOR_HANDLE

// The whole file, or false with the error Windows gives for it.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes, DWORD* error) {
  int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = (path.empty() || errno == ENOTDIR) ? ERROR_PATH_NOT_FOUND
             : errno == ENOENT                 ? ERROR_FILE_NOT_FOUND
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

unsigned ReadWord(const std::vector<unsigned char>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

uint32_t ReadDword(const std::vector<unsigned char>& bytes, size_t at) {
  return static_cast<uint32_t>(ReadWord(bytes, at)) | (static_cast<uint32_t>(ReadWord(bytes, at + 2)) << 16);
}

// An image starts with a BITMAPCOREHEADER, a BITMAPINFOHEADER or a later,
// longer header, or is a PNG stream with its header chunk.
bool IsImage(const std::vector<unsigned char>& bytes, uint64_t offset, uint64_t size) {
  static const unsigned char kPng[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  const unsigned char* image = bytes.data() + offset;
  if (size >= sizeof kPng && std::memcmp(image, kPng, sizeof kPng) == 0) return true;
  if (size < 12) return false;
  uint32_t header = ReadDword(bytes, static_cast<size_t>(offset));
  return header == 12 || (header >= 40 && header <= size);
}

// Reads the ICONDIR and ICONDIRENTRY headers: at least one image, and every
// image inside the file, after the directory. Like user32 the type field is
// not looked at, so a cursor file loads as an icon too.
bool IsIconFile(const std::vector<unsigned char>& bytes) {
  constexpr size_t kDirectory = 6;
  constexpr size_t kEntry = 16;
  if (bytes.size() < kDirectory) return false;
  unsigned count = ReadWord(bytes, 4);
  if (count == 0) return false;
  uint64_t images = kDirectory + static_cast<uint64_t>(count) * kEntry;
  if (images > bytes.size()) return false;
  for (unsigned i = 0; i < count; ++i) {
    size_t entry = kDirectory + i * kEntry;
    uint64_t size = ReadDword(bytes, entry + 8);
    uint64_t offset = ReadDword(bytes, entry + 12);
    if (size == 0 || offset < images || offset + size > bytes.size()) return false;
    if (!IsImage(bytes, offset, size)) return false;
  }
  return true;
}

}  // namespace
}  // namespace win32model

extern "C" {

// LoadImageW: icons from files only (IMAGE_ICON with LR_LOADFROMFILE); a
// relative path is taken from the current directory. A missing, empty or
// truncated file, or one that is no icon, gives null, and so does a load once
// the process holds as many icons as Wine lets it. Every load makes a new
// icon.
HANDLE WINAPI LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int, int, UINT flags) {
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
  if (!IsIconFile(bytes)) return nullptr;
  Lock lock(GetState().mutex);
  if (Icons().size() >= kMaxIcons) return nullptr;  // Wine sets no error then
  State& state = GetState();
  uintptr_t handle = state.next_icon;
  state.next_icon += 2;
  Icons().insert(handle);
  return reinterpret_cast<HANDLE>(handle);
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
