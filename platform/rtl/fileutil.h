#pragma once
// File routines by name: existence, size, removal, and emptying a text file.

#include <cstdint>
#include <string>

#include "platform/rtl/exceptions.h"

namespace rtl {

// Whether anything exists under name that the process can reach: a file, a
// directory, a device, or a symbolic link (even one whose target is missing).
bool FileExists(const std::string& name);

// The size in bytes of the named file, following symbolic links; -1 when it
// cannot be examined (missing, or no access to its directory). Never fails.
std::int64_t FileSize(const std::string& name);

// Empties the named text file: creates it when missing (0666 less the umask),
// cuts it to 0 bytes when present, and closes it. The file is emptied under an
// exclusive advisory lock asked for without waiting (see OpenExclusive), so a
// line that another process is appending at that moment is never cut.
// Failures raise the input/output error that InOutError gives for the system's
// error number.
void RewriteTextFile(const std::string& name);

// Removes the named entry (a link, not its target); false when it cannot.
bool DeleteFile(const std::string& name);

// The input/output error for a system error number (errno):
//   EACCES, EPERM, EROFS, EISDIR, ETXTBSY, EWOULDBLOCK (locked) -> "Access denied" (5)
//   ENOSPC, EIO, EDQUOT, EFBIG                                  -> "Disk Full" (101)
//   ENOENT                                                      -> "File not found" (2)
//   ENOTDIR, ELOOP, ENAMETOOLONG                                -> "Path not found" (3)
//   EMFILE, ENFILE                                              -> "Too many open files" (4)
//   anything else                        -> "Unknown error code: <errno>" (<errno>)
EInOutError InOutError(int systemError);

}  // namespace rtl
