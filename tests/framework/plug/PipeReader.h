#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

// Reads the named pipe in a child process into the file copy, so that a
// writer that replaced the pipe instead of writing it cannot hang the test:
// the reader is ended after a while. Answers what the reader received.
inline std::string ReadPipeWhile(const std::string& pipe, const std::string& copy,
                          const std::function<void()>& write) {
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::alarm(20);
    {
      std::ifstream in(pipe, std::ios::binary);
      std::ofstream out(copy, std::ios::binary);
      out << in.rdbuf();
    }
    std::_Exit(0);
  }
  write();
  int status = 0;
  for (int i = 0; i < 300 && ::waitpid(reader, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::kill(reader, SIGKILL) == 0) ::waitpid(reader, &status, 0);
  std::ifstream f(copy, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
