/*
 * Starts a program with its standard output and error on two pipes and collects both as text. The
 * constructor spawns the child and keeps the read ends. WaitForError and Wait both read through
 * ReadSome, which appends to one shared result, so output seen while waiting for a message is
 * still in the final answer. Wait reaps the child and clears the pid, after which Signal and the
 * destructor leave it alone.
 */
#include "app/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace tilefall::testing {
namespace {

// Inherited variables named in the changes are dropped first, then those with a value are added,
// so a changed name is not listed twice: with A=1 and B=1 inherited, removing A and setting B to 2
// leaves just B=2.
std::vector<std::string> ChildEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (!changes.count(text.substr(0, text.find('=')))) entries.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (value) entries.push_back(name + "=" + *value);
  return entries;
}

// The pointers go into the given strings, which must stay alive and unchanged until the spawn; the
// closing null ends the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args,
                               const EnvironmentChanges& environment) {
  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The child starts with default signal handling, whatever the test installed.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGHUP);
  sigemptyset(&none);
  // Ignored signals and the blocked mask are passed on through exec, so both are reset here; the
  // flags below make the two settings take effect.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envp = ChildEnvironment(environment);
  auto argvPointers = Pointers(argv);
  auto envPointers = Pointers(envp);
  const int spawned =
      posix_spawn(&pid_, program.c_str(), &actions, &attributes, argvPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // With the parent's write ends closed, reading reaches end of file once the child's side is
  // closed too.
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  if (spawned != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
  }
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) ::close(outFd_);
  if (errFd_ >= 0) ::close(errFd_);
}

bool RunningProgram::ReadSome(std::chrono::milliseconds timeout) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (outFd_ < 0 && errFd_ < 0) return false;
  const int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
  // An interrupted poll leaves revents at zero, so nothing is read and the caller tries again with
  // the time it has left.
  if (ready < 0 && errno != EINTR) return false;
  int* fdOf[2] = {&outFd_, &errFd_};
  std::string* textOf[2] = {&result_.out, &result_.err};
  for (int i = 0; i < 2; ++i) {
    // A hang-up still needs a read: the pipe may hold its last bytes, and a read of 0 bytes is
    // what marks the end.
    if (*fdOf[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    const ssize_t n = ::read(*fdOf[i], buffer, sizeof buffer);
    if (n > 0) {
      textOf[i]->append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ::close(*fdOf[i]);
      *fdOf[i] = -1;
    }
  }
  return outFd_ >= 0 || errFd_ >= 0;
}

bool RunningProgram::WaitForError(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (result_.err.find(text) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(left)) return result_.err.find(text) != std::string::npos;
  }
  return true;
}

void RunningProgram::Signal(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

ProgramResult RunningProgram::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid_, SIGKILL);
      break;
    }
    // The pipes are emptied before waiting for the exit, since a child blocked on a full pipe
    // would never get there.
    if (!ReadSome(left)) break;
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // The system may reuse the number once the child is reaped, so a late Signal must not find it.
  pid_ = -1;
  if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  return result_;
}

}  // namespace tilefall::testing
