/*
 * Logs that a record's file was missing and a default is used.
 */
#include "core/files/generic_save_load.h"

#include "platform/debug.h"

namespace tilefall {

void GenericSaveLoad::LogCreateDefault(const std::string& typeName) { Debug::Log(typeName + " not exist, create default"); }

}  // namespace tilefall
