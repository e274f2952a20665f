#pragma once
#include <optional>
#include <string>

namespace kestra {

// Folder of the running program, ending in "/".
std::string ProgramFolder();

// The data folder of an installed copy: PREFIX/share/kestra/ beside PREFIX/bin/ (in the build
// tree, build/share/kestra/), ending in "/"; none when it does not exist.
std::optional<std::string> SharedDataFolder();

// The user's documents folder, ending in "/": XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs when it names an existing folder other than the home
// folder, else $HOME/Documents when it exists; none otherwise.
std::optional<std::string> DocumentsFolder();

// Per-user configuration folder of the program: $XDG_CONFIG_HOME/kestra/ (default
// ~/.config/kestra/), ending in "/". Not created here.
std::string UserConfigFolder();

// Per-user data folder of the program: $XDG_DATA_HOME/kestra/ (default ~/.local/share/kestra/),
// ending in "/". Not created here.
std::string UserDataFolder();

// True for the output folder of a build of this project (CMake's cache in its parent folder):
// a copy run from there may keep its settings and reports beside itself.
bool IsBuildOutputFolder(const std::string& programFolder);

// Tests and the command-line tools point the two data folders elsewhere. An override of the
// documents folder may be "no documents folder" (std::nullopt inside the optional).
void OverrideProgramFolder(std::optional<std::string> folder);
void OverrideDocumentsFolder(std::optional<std::optional<std::string>> folder);

// Appends "/" to a non-empty folder name that lacks it.
std::string WithTrailingSlash(std::string folder);

// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace kestra
