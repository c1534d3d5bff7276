#pragma once
// Which request paths the development file host answers from its folder. The
// path is checked as the HTTP library decoded it, before any handler sees it: a
// control byte (a decoded "%00" would cut the name short when the file is
// opened) is a bad request, and a path that names an existing file or folder
// anywhere but inside the served folder, once every symbolic link is followed,
// is not found.
#include <filesystem>
#include <string>

namespace tilefall::tools {

enum class ServedPath { Allowed, BadRequest, Outside };

// `root` is the served folder as given; `requestPath` is the decoded path of the
// request ("/a/b.txt"). A path that names nothing is Allowed: the host answers
// it with "not found" itself.
ServedPath CheckServedPath(const std::filesystem::path& root, const std::string& requestPath);

}  // namespace tilefall::tools
