/*
 * Supplies scratch paths and whole-file byte access for tests that need real files. File only
 * joins a name to the directory and creates nothing.
 */
#pragma once
// A private temporary directory for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gorrim::test {

class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs this writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "gorrim-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // With an error_code, remove_all reports file system errors without throwing from the
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  // Truncating leaves no tail of a longer old file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace gorrim::test
