#pragma once
// Runs a built executable as a child process, the way a user's shell would: its
// arguments as given, the test's environment with some variables set or removed,
// standard output and standard error captured apart.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tilefall::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit by itself
  int signal = 0;     // the signal that ended it, if one did
  std::string out, err;
};

// Variables to set (a value) or to remove (nothing) in the child's environment.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& args,
                 const EnvironmentChanges& environment = {});
  ~RunningProgram();  // kills a child still running
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Reads the child's output until its standard error holds `text`; false when
  // it ends or `timeout` passes first.
  bool WaitForError(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(30));
  void Signal(int signal);
  pid_t pid() const { return pid_; }  // -1 once it has been waited for
  // Reads the rest of the output and waits for the end; a child still running
  // after `timeout` is killed.
  ProgramResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  // Reads what is ready within `timeout`; false once both streams are closed.
  bool ReadSome(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  ProgramResult result_;
};

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const EnvironmentChanges& environment = {}) {
  return RunningProgram(program, args, environment).Wait();
}

}  // namespace tilefall::testing
