#pragma once
// A server on 127.0.0.1 that answers every connection with the same bytes, sent
// in one piece exactly as given, then closes it: for answers an HTTP library
// would never write, such as a body longer than its Content-Length.
#include <memory>
#include <string>

namespace tilefall::testing {

class RawHttpAnswer {
 public:
  explicit RawHttpAnswer(std::string answer);
  ~RawHttpAnswer();
  RawHttpAnswer(const RawHttpAnswer&) = delete;
  RawHttpAnswer& operator=(const RawHttpAnswer&) = delete;

  // "http://127.0.0.1:<port>" + path (any path gets the same answer).
  std::string Url(const std::string& path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tilefall::testing
