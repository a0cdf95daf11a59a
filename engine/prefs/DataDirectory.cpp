/*
 * Works out the folder for the player's files from the environment, names the preference store
 * inside it and creates the folder on demand. DefaultDataDir only computes a path and creates
 * nothing. When no home is known it returns an empty string, which EnsureDirectory turns into an
 * error message.
 */
#include "engine/prefs/DataDirectory.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace gorrim {

namespace fs = std::filesystem;

std::string DefaultDataDir() {
  // The base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return (fs::path(xdg) / "gorrim").string();
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0') {
    home = pw->pw_dir;
  }
  if (home.empty()) return {};
  return (fs::path(home) / ".local" / "share" / "gorrim").string();
}

std::string PrefsPathIn(const std::string& dataDir) { return (fs::path(dataDir) / kPrefsFileName).string(); }

bool EnsureDirectory(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "No data directory is known (neither XDG_DATA_HOME nor HOME is set). Pass one with --data-dir.";
    return false;
  }
  std::error_code ec;
  fs::path dir(path);
  // Walk up to the first existing ancestor so that only the folders made here get the
  // private permissions.
  std::vector<fs::path> missing;
  // symlink_status does not follow links, so a dangling link counts as existing and ends the walk.
  // For /a/b/c with only /a present, missing becomes /a/b/c, /a/b.
  for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
    missing.push_back(p);
    // The root is its own parent, so the walk could not advance past it.
    if (p == p.parent_path()) break;
  }
  std::error_code createError;
  fs::create_directories(dir, createError);
  if (!createError)
    for (const fs::path& p : missing) fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
  // This check decides, not createError, so a folder that exists by now counts as success whatever
  // the creation reported.
  if (!fs::is_directory(dir, ec)) {
    std::string why = createError ? createError.message() : "a file of that name is in the way";
    error = fmt::format(
        "The data directory \"{}\" cannot be created ({}). Check that its parent is writable, or pass "
        "another one with --data-dir.",
        path, why);
    return false;
  }
  return true;
}

}  // namespace gorrim
