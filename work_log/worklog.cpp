#include "work_log/worklog.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/fileutil.h"

namespace {

// The reading goes backwards in blocks of this many bytes.
constexpr std::int64_t kBlockSize = 4000;

// The reading holds at most this many bytes for one line. The program's own
// lines are under 100 bytes; a longer one is damage (a crash's zero bytes, a
// foreign file), and finding where it begins could mean reading all of it.
constexpr std::int64_t kMaxLineLength = 64 * 1024;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Splits block into lines: CR LF is one line end, every other CR or LF one
// each. The bytes after the last line end form one more line when there are
// any, or always when lastIsLine (the block ends where a line end follows in
// the file, so even an empty rest is a line).
void SplitLines(std::string_view block, bool lastIsLine, std::vector<std::string_view>& lines) {
  lines.clear();
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < block.size()) {
    if (!IsLineEnd(block[i])) {
      ++i;
      continue;
    }
    lines.push_back(block.substr(begin, i - begin));
    i += (block[i] == '\r' && i + 1 < block.size() && block[i + 1] == '\n') ? 2 : 1;
    begin = i;
  }
  if (begin < block.size() || lastIsLine) lines.push_back(block.substr(begin));
}

}  // namespace

void AppendLogLine(const std::string& text, const std::string& fileName) {
  std::string bytes;
  bytes.reserve(text.size() + 2);
  bytes.append(text).append("\r\n");

  // An existing log is opened, a missing one created, under the exclusive
  // lock in both cases, so two appends never write at the same offset.
  bool created = false;
  rtl::TFileStream file = rtl::TFileStream::OpenOrCreateExclusive(fileName, &created);
  const std::int64_t size = file.Size();
  file.Seek(size);
  try {
    file.WriteAll(bytes);
  } catch (const rtl::EWriteError&) {
    // No part of the line may stay behind: cut the file back to where it was.
    // (A device has no length to cut; nothing of the line stays in it anyway.)
    // A log that this call made, and that nobody wrote to before the lock,
    // was no file before: it goes, still under the lock.
    file.Truncate(size);
    if (created && size == 0) rtl::DeleteFile(fileName);
    throw;
  }
  // A failure that only closing reports (a network file system) is raised too;
  // the line may then be stored or not, and the file can no longer be cut.
  file.Close();
}

void ReadLastLines(int count, rtl::TStrings& list, const std::string& fileName) {
  if (!rtl::FileExists(fileName)) return;
  const int held = list.Count();
  if (held >= count) return;
  const std::size_t wanted = static_cast<std::size_t>(count - held);

  rtl::TFileStream file(fileName, rtl::TFileMode::OpenRead, rtl::TFileLock::Exclusive);
  // Only a regular file holds lines; a device or pipe under the name is as
  // unreadable as a file without permission.
  if (!file.IsRegularFile()) throw rtl::EFOpenError("Unable to open file \"" + fileName + "\"");

  // The lines found, newest first; they reach the caller's list only when the
  // reading has succeeded, so a failing read adds nothing.
  std::vector<std::string> found;
  std::string buffer;
  std::vector<std::string_view> lines;

  std::int64_t position = file.Size();
  // The block ends where the file ends (first block), or right before the line
  // end of the line whose tail the later block dropped.
  bool atFileEnd = true;
  // The later block began with a lone LF, dropped as an empty first line; if
  // this block ends with CR, the two are one CR LF and no empty line follows.
  bool crLfAcross = false;

  // The reading ends at a line over kMaxLineLength bytes: the newer lines are
  // delivered, that line and the older ones are not.
  bool overlong = false;

  while (position > 0 && found.size() < wanted && !overlong) {
    // A block that holds a line of up to kMaxLineLength bytes whole, with the
    // line end before it.
    const std::int64_t longest = std::min(position, kMaxLineLength + 1);
    std::int64_t length = std::min(kBlockSize, position);
    std::int64_t start = position - length;
    bool cutShort = false;
    for (;;) {
      buffer.resize(static_cast<std::size_t>(length));
      file.Seek(start);
      // A file cut short by someone else ends the reading with what was read.
      if (file.Read(buffer.data(), buffer.size()) < buffer.size()) {
        cutShort = true;
        break;
      }
      // A block after the file's start without a line end holds no line whole:
      // take more of the file before it, until a line end or the start, but
      // no more than the longest line the reading holds.
      if (start == 0 || std::any_of(buffer.begin(), buffer.end(), IsLineEnd)) break;
      if (length == longest) {
        overlong = true;
        break;
      }
      length = std::min(length * 2, longest);
      start = position - length;
    }
    if (cutShort || overlong) break;

    const bool lastIsLine = !atFileEnd && !(crLfAcross && buffer.back() == '\r');
    SplitLines(buffer, lastIsLine, lines);

    std::size_t first = 0;
    std::int64_t noted = 0;
    if (start != 0) {
      // The first line may be the tail of one that begins before the block:
      // drop it; the next block ends where its text ends.
      noted = static_cast<std::int64_t>(lines.front().size());
      crLfAcross = noted == 0 && buffer.front() == '\n';
      first = 1;
    }
    for (std::size_t i = lines.size(); i > first && found.size() < wanted; --i) {
      // Only a line that fills the whole block can be too long here.
      if (static_cast<std::int64_t>(lines[i - 1].size()) > kMaxLineLength) {
        overlong = true;
        break;
      }
      found.emplace_back(lines[i - 1]);
    }

    position = start + noted;
    atFileEnd = false;
  }

  for (const std::string& line : found) list.Add(line);
}
