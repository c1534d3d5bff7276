// emscripten's C library declares posix_spawnp but has none: a page starts no
// programs. Until the browser's own link opener replaces the desktop one, a
// request to start one fails as "not supported", which callers log.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
