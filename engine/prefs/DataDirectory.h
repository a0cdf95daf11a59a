#pragma once
// Where the game keeps the player's files (the preference store), following the XDG base
// directory rules.
#include <string>

namespace gorrim {

// File name of the preference store inside the data directory.
inline constexpr const char* kPrefsFileName = "prefs.db";

// $XDG_DATA_HOME/gorrim when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/gorrim
// (the home directory from the user database when HOME is unset). Empty when no home
// directory is known: the caller must then be given a directory (--data-dir).
std::string DefaultDataDir();

// The preference store's path inside `dataDir`.
std::string PrefsPathIn(const std::string& dataDir);

// Creates `path` and its missing parents (new ones readable by the user only). True when
// it exists as a directory afterwards; otherwise false with `error` naming the path.
bool EnsureDirectory(const std::string& path, std::string& error);

}  // namespace gorrim
