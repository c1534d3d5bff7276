#pragma once
// The player's files are the player's alone: the data folder is 0700 and every
// file in it 0600, so another account on the machine can neither read nor
// decrypt them.
#include <string>

namespace tilefall {

// Files and folders this process creates from now on get no group or other
// permissions (umask 077): what the code here writes and what libraries write
// for it (the preference store's journal, the log) alike.
void KeepNewFilesPrivate();

// Takes the group and other permissions off `folder` and everything under it;
// symbolic links are neither followed nor changed. How many entries changed.
// An entry that cannot be changed is logged and left.
int MakeFolderPrivate(const std::string& folder);

}  // namespace tilefall
