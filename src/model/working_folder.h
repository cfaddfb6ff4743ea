// The program's working folder, where it keeps "jidouload.dat", the recovery
// copies and the copies of books being saved in place.
#pragma once

#include <optional>
#include <string>

#include "model/folder_files.h"

namespace morivane {

// $MORIVANE_HOME, else morivane in $XDG_DATA_HOME, else ~/.local/share/morivane:
// the folder the launcher moves to before starting the windows.
std::string programWorkingFolder();

// Creates the folder where it is missing: private (0700), since it holds
// copies of books; the folders above it as a mkdir -p would. An existing
// folder is left as it is.
std::optional<SystemFailure> createWorkingFolder(const std::string& path);

}  // namespace morivane
