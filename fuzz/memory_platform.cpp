/*
 * Serves file calls from a map of byte strings and returns 0 or an error number. Each open adds an
 * entry with its own position, while the bytes stay in the shared map, so two handles on one name
 * see each other's writes. Writes to standard output go to the captured console instead.
 */
#include "memory_platform.h"

#include <cstring>

#include "control/driver.h"

namespace peltaris {

namespace {
// The handle is the index in handles_ plus 10: the first open gets 10, the second 11.
constexpr Handle kFirstHandle = 10;
}

// Gives null for a handle out of range or already closed. The pointer holds only until the next
// OpenFile, whose push_back may move the entries.
MemoryPlatform::Open* MemoryPlatform::Find(Handle handle) {
  const size_t index = static_cast<size_t>(handle - kFirstHandle);
  if (handle < kFirstHandle || index >= handles_.size() || !handles_[index].inUse) return nullptr;
  return &handles_[index];
}

uint16_t MemoryPlatform::OpenFile(const char* name, OpenMode mode, Handle* handle) {
  const bool exists = files.count(name) != 0;
  switch (mode) {
    case OpenMode::kRead:
    case OpenMode::kReadWrite:
    case OpenMode::kAppend:
      if (!exists) return 2;
      break;
    case OpenMode::kCreate:
      // The index operator adds a missing name, and clear empties an existing one, so both cases
      // end with an empty file.
      files[name].clear();
      break;
    case OpenMode::kCreateNew:
      if (exists) return kFileExists;
      files[name].clear();
      break;
    case OpenMode::kCreateUnnamed:
      return 162;  // as on a file system without unnamed files
  }
  Open open;
  open.name = name;
  open.append = mode == OpenMode::kAppend || mode == OpenMode::kCreateNew;
  open.inUse = true;
  // Entries are never reused, so a closed handle keeps failing instead of reaching a file opened
  // later.
  handles_.push_back(open);
  *handle = kFirstHandle + static_cast<Handle>(handles_.size() - 1);
  return 0;
}

uint16_t MemoryPlatform::ReadFile(Handle handle, uint8_t* bytes, uint32_t count, uint32_t* got) {
  *got = 0;
  Open* open = Find(handle);
  if (open == nullptr) return 6;
  const std::string& data = files[open->name];
  // The position can lie past the end after a truncation; returning here with 0 bytes read also
  // keeps the subtraction below from wrapping.
  if (open->position >= data.size()) return 0;
  const uint64_t left = data.size() - open->position;
  const uint32_t n = left < count ? static_cast<uint32_t>(left) : count;
  std::memcpy(bytes, data.data() + open->position, n);
  open->position += n;
  *got = n;
  return 0;
}

uint16_t MemoryPlatform::WriteFile(Handle handle, const uint8_t* bytes, uint32_t count,
                                   uint32_t* written) {
  *written = count;
  if (handle == kStandardOutput) {
    console.append(reinterpret_cast<const char*>(bytes), count);
    return 0;
  }
  Open* open = Find(handle);
  if (open == nullptr) return 6;
  std::string& data = files[open->name];
  // Moving to the end before each write keeps bytes that another handle has added meanwhile.
  if (open->append) open->position = data.size();
  // A gap is filled with zero bytes: writing 3 bytes at position 10 of a 4-byte file makes it 13
  // long, with zeros at 4 to 9.
  if (data.size() < open->position + count) data.resize(open->position + count);
  std::memcpy(data.data() + open->position, bytes, count);
  open->position += count;
  return 0;
}

// Leaves the entry's position alone, so it can be mixed with ReadFile.
uint16_t MemoryPlatform::ReadFileAt(Handle handle, uint64_t offset, uint8_t* bytes, uint32_t count,
                                    uint32_t* got) {
  *got = 0;
  Open* open = Find(handle);
  if (open == nullptr) return 6;
  const std::string& data = files[open->name];
  if (offset >= data.size()) return 0;
  const uint64_t left = data.size() - offset;
  const uint32_t n = left < count ? static_cast<uint32_t>(left) : count;
  std::memcpy(bytes, data.data() + offset, n);
  *got = n;
  return 0;
}

uint16_t MemoryPlatform::FileSize(Handle handle, uint64_t* size) {
  Open* open = Find(handle);
  if (open == nullptr) return 6;
  *size = files[open->name].size();
  return 0;
}

uint16_t MemoryPlatform::TruncateFile(Handle handle, uint64_t size) {
  Open* open = Find(handle);
  if (open == nullptr) return 6;
  files[open->name].resize(size);
  return 0;
}

uint16_t MemoryPlatform::CloseFile(Handle handle) {
  Open* open = Find(handle);
  if (open == nullptr) return 6;
  open->inUse = false;
  return 0;
}

uint16_t MemoryPlatform::NameFile(Handle, const char*) { return 162; }

uint16_t MemoryPlatform::DeleteFile(const char* name) { return files.erase(name) != 0 ? 0 : 2; }

uint16_t MemoryPlatform::DeviceTest(Handle handle, bool* isDevice) {
  if (handle == kStandardInput || handle == kStandardOutput) {
    *isDevice = true;
    return 0;
  }
  if (Find(handle) == nullptr) return 6;
  *isDevice = false;
  return 0;
}

void ResetDoor(MemoryPlatform& platform) {
  SetPlatform(&platform);
  ResetDoorState();
}

}  // namespace peltaris
