// The browser form: the page (web/tilefall-page.js) copies the data folder to
// IndexedDB a moment after the last write of a burst, so a run of writes costs
// one copy; the write itself has already landed in memory.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/files_changed.h"

namespace tilefall::platform {

void FilesChanged() {
  EM_ASM({ if (Module.tilefallFilesChanged) Module.tilefallFilesChanged(); });
}

}  // namespace tilefall::platform
#endif
