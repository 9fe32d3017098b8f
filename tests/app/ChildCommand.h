#pragma once
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Runs the built ferromantle command in a child process of its own, where
// the test sets what a shell would leave to chance: prepare runs in the
// child just before exec (signal dispositions, limits), and env is added to
// the environment ("NAME=VALUE"). Answers the wait status, so that a run
// ended by a signal shows as one.
//
// RunCommand: in folder dir, stdout and stderr into the files given.
// RunCommandOnTerminal: in folder dir, with stdout and stderr on a terminal
// of its own (a pseudo-terminal), whose output lands in screen.
namespace child_command {

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

[[noreturn]] inline void Exec(const std::string& dir, std::vector<std::string> args,
                              std::vector<std::string> env, const std::function<void()>& prepare) {
  if (::chdir(dir.c_str()) != 0) std::_Exit(120);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  args.insert(args.begin(), FERROMANTLE_BIN);
  if (prepare) prepare();
  const std::vector<char*> argv = Pointers(args), envp = Pointers(env);
  ::execve(FERROMANTLE_BIN, argv.data(), envp.data());
  std::_Exit(121);
}

}  // namespace child_command

inline int RunCommand(const std::string& dir, const std::vector<std::string>& args,
                      const std::string& out, const std::string& err,
                      const std::function<void()>& prepare = {},
                      const std::vector<std::string>& env = {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) std::_Exit(122);
    child_command::Exec(dir, args, env, prepare);
  }
  int status = -1;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

inline int RunCommandOnTerminal(const std::string& dir, const std::vector<std::string>& args,
                                std::string& screen, const std::function<void()>& prepare = {}) {
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) child_command::Exec(dir, args, {}, prepare);
  if (child < 0) return -1;
  // Read until the terminal closes with the child's end (EIO on Linux).
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) screen.append(buf, size_t(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  ::close(master);
  int status = -1;
  if (::waitpid(child, &status, 0) != child) return -1;
  return status;
}
