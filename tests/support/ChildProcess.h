#pragma once
// A program run by a test: started with its output in a log file, watched for lines, asked
// to stop with a signal and waited for, every wait bounded in time.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gorrim::test {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // kills a child still running
  ChildProcess(const ChildProcess&) = delete;

  // Starts `program` with `args`; stdout and stderr go to `log`.
  bool Start(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& log);
  std::string Output() const;
  // Waits until the output holds `text` (true) or the child ended or time ran out (false).
  bool WaitFor(const std::string& text, std::chrono::milliseconds timeout);
  // The first number that follows `prefix` in the output, waiting for it as WaitFor does.
  std::optional<int> WaitForNumberAfter(const std::string& prefix, std::chrono::milliseconds timeout);
  void Signal(int signal);
  // The exit code, or -1 when the child did not end in time (it is then killed) or died of a
  // signal.
  int Wait(std::chrono::milliseconds timeout);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_;
  std::filesystem::path log_;
};

// A UDP port nobody listens on at the moment of the call (bound, read, released).
int UnusedUdpPort();

}  // namespace gorrim::test
