#pragma once
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

// Runs a piece of a test as a user to whom file permissions apply. Root may
// write any file and any folder, so a check of permissions run as root passes
// whatever the code does: as root the piece runs as "nobody", otherwise as
// the current user. A run that cannot become that user fails with the reason;
// it never passes without having run.

struct UnprivilegedUser {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string problem;  // empty when there is such a user
};

inline UnprivilegedUser TheUnprivilegedUser() {
  UnprivilegedUser user;
  if (::geteuid() != 0) {
    user.uid = ::geteuid();
    user.gid = ::getegid();
    return user;
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) {
    user.problem = "running as root and there is no user 'nobody' to run as";
  } else if (nobody->pw_uid == 0) {
    user.problem = "the user 'nobody' is root";
  } else {
    user.uid = nobody->pw_uid;
    user.gid = nobody->pw_gid;
  }
  return user;
}

// Makes the path the unprivileged user's own, as a user's files are; answers
// why not, or "" (nothing to do when the test does not run as root).
inline std::string GiveToUnprivilegedUser(const std::string& path) {
  const UnprivilegedUser user = TheUnprivilegedUser();
  if (!user.problem.empty()) return user.problem;
  if (::geteuid() == 0 && ::lchown(path.c_str(), user.uid, user.gid) != 0)
    return "cannot give '" + path + "' to the unprivileged user: " + std::strerror(errno);
  return "";
}

struct UnprivilegedRun {
  bool ran = false;    // the body ran as the unprivileged user
  std::string answer;  // what the body answered, or why it did not run
};

// Runs body in a child process as the unprivileged user, who must be able to
// search, list and write the folder (otherwise a refusal could come from a
// folder on the way instead of the permission the test is about).
inline UnprivilegedRun RunUnprivileged(const std::string& folder,
                                       const std::function<std::string()>& body) {
  UnprivilegedRun run;
  const UnprivilegedUser user = TheUnprivilegedUser();
  if (!user.problem.empty()) {
    run.answer = user.problem;
    return run;
  }
  int channel[2];
  if (::pipe(channel) != 0) {
    run.answer = std::string("no pipe to the child: ") + std::strerror(errno);
    return run;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(20);
    std::string answer;
    bool ran = false;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 ||
                             ::setuid(user.uid) != 0)) {
      answer = std::string("cannot drop root's privileges: ") + std::strerror(errno);
    } else if (::geteuid() == 0 || ::setuid(0) == 0) {
      answer = "still privileged after dropping root's privileges";
    } else if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
      answer = "the unprivileged user cannot use the folder '" + folder + "': " + std::strerror(errno);
    } else {
      ran = true;
      answer = body();
    }
    const std::string message = (ran ? "R" : "N") + answer;
    size_t done = 0;
    while (done < message.size()) {
      const ssize_t n = ::write(channel[1], message.data() + done, message.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    std::_Exit(0);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    run.answer = std::string("cannot start the child: ") + std::strerror(errno);
    return run;
  }
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    message.append(buffer, static_cast<size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty()) {
    run.answer = "the unprivileged child ended without an answer";
    return run;
  }
  run.ran = message[0] == 'R';
  run.answer = message.substr(1);
  return run;
}
