/*
 * Registers the GET and POST handlers that answer Graph requests from JSON files under the served
 * root. Both end in Answer, which turns the path after /graph/ into a file name, checks it and
 * sends the content; POST first insists on an uploaded file. The files are opened anew for each
 * request, so edits show without a restart.
 */
#include "tools/graph_dev_routes.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/served_path.h"

namespace tilefall::tools {
namespace {

// A Graph path maps to a file only when it is plain words between slashes.
bool PlainPath(const std::string& path) {
  // "me/friends" passes; "../me" and "me.json" do not, because a dot is not among the permitted
  // characters.
  if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) return false;
  return std::all_of(path.begin(), path.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '/';
  });
}

void Answer(const std::string& root, const httplib::Request& request, httplib::Response& response) {
  const std::string path = request.matches[1];
  const std::filesystem::path file = std::filesystem::path(root) / "graph" / (path + ".json");
  // The answer file, like any served file, stays inside the folder.
  const bool inside = CheckServedPath(root, "/graph/" + path + ".json") == ServedPath::Allowed;
  std::ifstream in(file, std::ios::binary);
  // A malformed path, one that leads outside the folder and a file that cannot be opened all get
  // the same 404.
  if (!PlainPath(path) || !inside || !in) {
    response.status = 404;
    response.set_content(R"({"error":{"message":"Unknown path"}})", "application/json");
    return;
  }
  response.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "application/json");
}

}  // namespace

void AddGraphDevRoutes(httplib::Server& server, const std::string& root) {
  // The pattern needs at least one character after "/graph/". The handlers run long after this
  // function has returned, so each keeps its own copy of `root`.
  server.Get(R"(/graph/(.+))", [root](const httplib::Request& request, httplib::Response& response) {
    Answer(root, request, response);
  });
  server.Post(R"(/graph/(.+))", [root](const httplib::Request& request, httplib::Response& response) {
    // Plain form fields have an empty file name, so a form made only of those is refused with 400.
    const bool hasFile = std::any_of(request.files.begin(), request.files.end(),
                                     [](const auto& part) { return !part.second.filename.empty(); });
    if (!request.is_multipart_form_data() || !hasFile) {
      response.status = 400;
      response.set_content(R"({"error":{"message":"Expected a multipart form with a file"}})", "application/json");
      return;
    }
    Answer(root, request, response);
  });
}

}  // namespace tilefall::tools
