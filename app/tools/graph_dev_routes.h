#pragma once
// The development host's Graph answers: `GET /graph/<path>` and `POST
// /graph/<path>` are answered with the file <root>/graph/<path>.json (so both
// "me" and "me/friends" can exist). A POST must be a multipart form with at
// least one file part (the photo upload); the upload itself is not kept.
#include <string>

namespace httplib {
class Server;
}

namespace tilefall::tools {

void AddGraphDevRoutes(httplib::Server& server, const std::string& root);

}  // namespace tilefall::tools
