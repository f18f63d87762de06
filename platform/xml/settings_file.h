#pragma once
// Reading and replacing the settings file as a whole.

#include <optional>
#include <string>
#include <string_view>

namespace xml {

// The whole file, read under a shared advisory lock asked for without waiting;
// nullopt when the file does not exist. Raises rtl::EFOpenError
// "Unable to open file "<fileName>"" when the file cannot be opened or read,
// is not a regular file, or another process holds an exclusive lock on it.
std::optional<std::string> ReadSettingsFile(const std::string& fileName);

// Replaces the file with bytes in one step: the bytes go to a temporary file
// beside it, are flushed to disk, and the temporary file is renamed over the
// file, which keeps its permission bits (a new file gets 0666 less the umask).
// A symbolic link to a regular file is followed. Raises rtl::EFCreateError
// "Unable to create file "<fileName>"" when the file exists but may not be
// written, or when any step fails; the file is then exactly as it was.
void WriteSettingsFile(const std::string& fileName, std::string_view bytes);

}  // namespace xml
