/*
 * Finds the stored spelling of a path whose letter case may differ. The path is tried as given
 * first; only when lstat reports that it does not exist is its directory scanned for a match.
 */
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "io/posix_platform.h"

namespace peltaris {

namespace {

bool Copy(const char* text, char* out, unsigned outSize) {
  const size_t length = std::strlen(text);
  if (length + 1 > outSize) return false;
  std::memcpy(out, text, length + 1);
  return true;
}

}  // namespace

bool ResolveName(const char* path, char* out, unsigned outSize) {
  out[0] = '\0';
  if (!Copy(path, out, outSize)) return false;
  struct stat info;
  if (lstat(path, &info) == 0) return true;
  if (errno != ENOENT) return false;

  const char* slash = std::strrchr(path, '/');
  const char* base = slash == nullptr ? path : slash + 1;
  if (*base == '\0') return false;
  char directory[512];
  if (slash == nullptr) {
    Copy(".", directory, sizeof directory);
  } else {
    // A slash at the very front is itself the directory: "/a.cal" scans "/", while "x/a.cal" scans
    // "x".
    const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length + 1 > sizeof directory) return false;
    std::memcpy(directory, path, length);
    directory[length] = '\0';
  }

  DIR* listing = opendir(directory);
  if (listing == nullptr) return false;
  char best[256] = {};
  while (const dirent* entry = readdir(listing)) {
    if (strcasecmp(entry->d_name, base) != 0) continue;
    // readdir promises no order, so the smallest name by strcmp keeps the choice repeatable: for
    // "readme", "README" wins over "Readme" because 'E' (69) sorts before 'e' (101).
    if (best[0] == '\0' || std::strcmp(entry->d_name, best) < 0) Copy(entry->d_name, best, sizeof best);
  }
  closedir(listing);
  if (best[0] == '\0') return false;

  const size_t prefix = static_cast<size_t>(base - path);
  if (prefix + std::strlen(best) + 1 > outSize) return false;  // out keeps the path
  std::memcpy(out, path, prefix);
  std::memcpy(out + prefix, best, std::strlen(best) + 1);
  return true;
}

}  // namespace peltaris
