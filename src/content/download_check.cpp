/*
 * Tests a finished request step by step and returns the reason of the first test that fails, so
 * audio is decoded only from a non-empty body.
 */
#include "content/download_check.h"

#include "platform/audio/song_audio_check.h"
#include "platform/web/web_request.h"

namespace tilefall {

namespace {

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::string DownloadProblem(const std::string& url, const platform::WebRequest& request) {
  if (!request.error().empty()) return request.error();
  const long status = request.responseCode();
  if (IsWebAddress(request.url()) && (status < 200 || status > 299))
    return "HTTP " + std::to_string(status) + " is not a successful answer";
  if (request.text().empty()) return "The answer is empty";
  if (platform::NamesSongAudio(url)) {
    if (const std::string problem = platform::SongAudioProblem(request.text()); !problem.empty())
      return "The answer is not song audio: " + problem;
  }
  return "";
}

}  // namespace tilefall
