/*
 * Checks how the data folder is chosen from the environment and how it is created. The first test
 * swaps XDG_DATA_HOME and HOME for each case and restores them afterwards; the second works on
 * real folders in a temporary directory.
 */
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/engine/prefs/TempDir.h"

using namespace gorrim;

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer from getenv. An empty
    // optional means the variable was unset, which the destructor restores with unsetenv rather
    // than with an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectory, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An XDG path counts only when it is absolute; unset, empty and relative values fall back to the
  // folder under HOME.
  const Case cases[] = {
      {"/data/xdg", "/home/ana", "/data/xdg/gorrim"},
      {nullptr, "/home/ana", "/home/ana/.local/share/gorrim"},
      {"", "/home/ana", "/home/ana/.local/share/gorrim"},
      {"relative/dir", "/home/ana", "/home/ana/.local/share/gorrim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
  EXPECT_EQ(PrefsPathIn("/data/xdg/gorrim"), "/data/xdg/gorrim/prefs.db");
}

TEST(DataDirectory, EnsureDirectoryCreatesPrivateFoldersAndReportsObstacles) {
  test::TempDir tmp;
  std::string error;
  const std::string nested = tmp.File("a/b/gorrim");
  ASSERT_TRUE(EnsureDirectory(nested, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  struct stat st {};
  ASSERT_EQ(stat(nested.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(EnsureDirectory(nested, error)) << "existing directory";

  const std::string file = tmp.File("plainfile");
  test::WriteBytes(file, "x");
  EXPECT_FALSE(EnsureDirectory(file, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_FALSE(EnsureDirectory(file + "/sub", error));
  // With no path to name, the message has to point at the --data-dir option instead.
  EXPECT_FALSE(EnsureDirectory("", error));
  EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
}

}  // namespace
