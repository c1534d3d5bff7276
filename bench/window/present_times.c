// Preloaded into a program (LD_PRELOAD) to record when each SDL_RenderPresent
// returns: one line per present, "<wall-clock ns> <drawn>", into the file named
// by PRESENT_TIMES. `drawn` is 1 when something was drawn since the last present
// (a copy, geometry or a filled rectangle), 0 for a present of a bare clear.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Texture SDL_Texture;

static FILE* out;
static int opened;
static int drawn;

static void* Real(const char* name) { return dlsym(RTLD_NEXT, name); }

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))Real("SDL_RenderPresent");
  real(renderer);
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (!opened) {
    opened = 1;
    const char* path = getenv("PRESENT_TIMES");
    if (path) out = fopen(path, "w");
  }
  if (out) {
    fprintf(out, "%lld %d\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, drawn);
    fflush(out);
  }
  drawn = 0;
}

// The drawing calls mark the frame as drawn and pass through unchanged.
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const void* src, const void* dst) {
  static int (*real)(SDL_Renderer*, SDL_Texture*, const void*, const void*);
  if (!real) real = (int (*)(SDL_Renderer*, SDL_Texture*, const void*, const void*))Real("SDL_RenderCopyF");
  drawn = 1;
  return real(r, t, src, dst);
}

int SDL_RenderFillRect(SDL_Renderer* r, const void* rect) {
  static int (*real)(SDL_Renderer*, const void*);
  if (!real) real = (int (*)(SDL_Renderer*, const void*))Real("SDL_RenderFillRect");
  drawn = 1;
  return real(r, rect);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const void* vertices, int numVertices, const int* indices,
                       int numIndices) {
  static int (*real)(SDL_Renderer*, SDL_Texture*, const void*, int, const int*, int);
  if (!real) real = (int (*)(SDL_Renderer*, SDL_Texture*, const void*, int, const int*, int))Real("SDL_RenderGeometry");
  drawn = 1;
  return real(r, t, vertices, numVertices, indices, numIndices);
}
