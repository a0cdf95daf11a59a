/*
 * Runs a program as a forked child with its output sent to a log file, and follows it by polling:
 * text by rereading the whole log, the end by a non-blocking waitpid. Start comes first, since it
 * sets the log_ and pid_ the rest works on. Once exit_ is set the child has been reaped and its
 * pid may be reused, so no signal goes to it after that.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace gorrim::test {

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !exit_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& log) {
  log_ = log;
  pid_t pid = ::fork();
  if (pid < 0) return false;
  // In the child, execv returns only on failure; _exit(127) then ends it without running the exit
  // handlers copied from the test. Start has returned true by its own path, so a program that
  // cannot be run shows up as exit code 127.
  if (pid == 0) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::close(fd);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  pid_ = pid;
  return true;
}

std::string ChildProcess::Output() const {
  std::ifstream in(log_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ChildProcess::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (Output().find(text) != std::string::npos) return true;
    if (exit_ || std::chrono::steady_clock::now() > until) return false;
    int status = 0;
    // An exit seen here still leaves one more search of the log before the loop gives up, so text
    // written just before the end is found.
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<int> ChildProcess::WaitForNumberAfter(const std::string& prefix, std::chrono::milliseconds timeout) {
  if (!WaitFor(prefix, timeout)) return std::nullopt;
  std::string out = Output();
  // With prefix "port " and output "port 4711 open", at is 5 and end stops at 9, giving 4711; with
  // no digit right after the prefix the result is empty.
  size_t at = out.find(prefix) + prefix.size();
  size_t end = at;
  while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) ++end;
  if (end == at) return std::nullopt;
  return std::stoi(out.substr(at, end - at));
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0 && !exit_) ::kill(pid_, signal);
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (!exit_) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (r < 0 || std::chrono::steady_clock::now() > until) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      exit_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return *exit_;
}

int UnusedUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back; 0 is returned on
  // failure.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

}  // namespace gorrim::test
