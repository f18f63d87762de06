#pragma once
// The work log: a text file of lines ended by CR LF.

#include <string>

#include "platform/rtl/strings.h"

// Appends text and CR LF at the end of the file, creating it when missing;
// existing or created, the file is written under an exclusive lock.
// Raises EFOpenError, EFCreateError or EWriteError; on failure the file is as
// it was: cut back to the size it had, or gone when this call created it.
void AppendLogLine(const std::string& text, const std::string& fileName);

// Adds the file's newest lines to list, newest first, until list holds count
// lines or the file has no more. A missing file adds nothing. A line longer
// than 64 KiB ends the reading: the newer lines are added, it and the older
// ones are not.
void ReadLastLines(int count, rtl::TStrings& list, const std::string& fileName);
