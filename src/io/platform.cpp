/*
 * Holds the platform that Os() hands out: the built-in POSIX one, or one set by SetPlatform, which
 * must outlive its use here.
 */
#include "io/platform.h"

#include <cstdlib>

#include "io/posix_platform.h"

namespace peltaris {

namespace {

PosixPlatform posixPlatform;
Platform* current = &posixPlatform;

}  // namespace

Platform& Os() { return *current; }

void SetPlatform(Platform* platform) { current = platform != nullptr ? platform : &posixPlatform; }

void ExitProcess(int code) {
  Os().Exit(code);
  std::abort();  // a platform's Exit never returns
}

}  // namespace peltaris
