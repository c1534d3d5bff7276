// The desktop form: the file system itself keeps every write.
#ifndef __EMSCRIPTEN__
#include "platform/files_changed.h"

namespace tilefall::platform {

void FilesChanged() {}

}  // namespace tilefall::platform
#endif
