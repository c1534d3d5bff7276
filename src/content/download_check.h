#pragma once
// When a finished request counts as a download: no transfer error (a cut-short
// body, a folder or oversized headers are errors of the web client), a
// successful answer (a 2xx status for a web address; a redirect or "not
// modified" is not the file), a body that is not empty, and for an address that
// names song audio, audio that decodes by the players' own rule
// (platform/audio/song_audio_check.h). The plain and the cached download both
// ask it before they hand the bytes on or keep a copy.
#include <string>

namespace tilefall {

namespace platform {
class WebRequest;
}

// Empty when `request` (done) is a usable download of `url`; otherwise why not.
std::string DownloadProblem(const std::string& url, const platform::WebRequest& request);

}  // namespace tilefall
