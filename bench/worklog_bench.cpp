// The cost of showing the newest 50 lines of the work log, on a log of 1 MiB
// and one of 1 GiB, beside `tail -n 50` on the same files. Reading backwards
// in blocks keeps the cost to the size of those lines, not of the file.
//
// Then logs with damage before the newest lines: a 30 MB line, and 1 GiB of
// zero bytes, each followed by a line end and 50 lines (the damage lies just
// beyond what the log window shows) or 49 (the reading reaches it), read with
// a warm cache and with the file's pages dropped before each reading. The
// counter peak_MiB is how far the process's peak memory rose above what it held
// before the readings.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/rtl/strings.h"
#include "work_log/worklog.h"

extern char** environ;

namespace {

struct LogFile {
  const char* label;
  std::int64_t size;
  std::string path;
};

std::vector<LogFile> g_logs = {{"1MiB", std::int64_t{1} << 20, ""}, {"1GiB", std::int64_t{1} << 30, ""}};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Lines as the program writes them: a start line and an exit line per run.
void AppendRun(std::string& out, std::int64_t n) {
  const int day = static_cast<int>(n % 28) + 1, month = static_cast<int>(n / 28 % 12) + 1;
  const std::string date = std::to_string(day) + "-" + std::to_string(month) + "-10 ";
  out += "Старт программы: " + date + Two(static_cast<int>(n % 10) + 8) + ":" + Two(static_cast<int>(n % 60)) + ":" +
         Two(static_cast<int>(n * 7 % 60)) + "\r\n";
  out += "Завершение программы: " + date + Two(static_cast<int>(n % 6) + 18) + ":" + Two(static_cast<int>(n * 3 % 60)) +
         ":" + Two(static_cast<int>(n * 11 % 60)) + " ИТОГ: " + std::to_string(n % 9000) + "." +
         std::to_string(n % 10) + " рублей | " + Two(static_cast<int>(n % 14)) + ":" +
         Two(static_cast<int>(n * 13 % 60)) + ":00 минут\r\n";
}

// Writes whole lines until the file holds at least size bytes. The lines of
// 16 MiB of runs are made once and written again and again, so making the
// 1 GiB log costs about what the disk takes.
bool Generate(const std::string& path, std::int64_t size) {
  std::string chunk;
  for (std::int64_t n = 0; chunk.size() < (std::size_t{16} << 20) && static_cast<std::int64_t>(chunk.size()) < size;
       ++n)
    AppendRun(chunk, n);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::int64_t written = 0;
  while (written < size) {
    if (std::fwrite(chunk.data(), 1, chunk.size(), f) != chunk.size()) break;
    written += static_cast<std::int64_t>(chunk.size());
  }
  return std::fclose(f) == 0 && written >= size;
}

void BM_ReadLastLines(benchmark::State& state, const LogFile* log) {
  for (auto _ : state) {
    rtl::TStringList list;
    ReadLastLines(50, list, log->path);
    if (list.Count() != 50) {
      state.SkipWithError("fewer than 50 lines");
      break;
    }
    benchmark::DoNotOptimize(list);
  }
}

// The bytes of a damaged log: the damage, a line end, then newer lines.
struct DamagedLog {
  const char* label;
  std::int64_t zeros;    // bytes of zeros (or 0)
  std::int64_t letters;  // or the length of one line of letters
  int newer;             // program lines after the damage
  std::string path;
};

std::vector<DamagedLog> g_damaged = {
    {"30MB-line+50", 0, 30'000'000, 50, ""},
    {"30MB-line+49", 0, 30'000'000, 49, ""},
    {"1GiB-zeros+50", std::int64_t{1} << 30, 0, 50, ""},
    {"1GiB-zeros+49", std::int64_t{1} << 30, 0, 49, ""},
};

bool GenerateDamaged(const DamagedLog& log) {
  std::FILE* f = std::fopen(log.path.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  // Written out, not left as a hole, so that a cold reading meets the disk.
  const std::string chunk(1 << 20, log.zeros > 0 ? '\0' : 'L');
  std::int64_t left = log.zeros > 0 ? log.zeros : log.letters;
  if (log.zeros == 0) ok = std::fputs("first\r\n", f) >= 0;
  while (ok && left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
    ok = std::fwrite(chunk.data(), 1, n, f) == n;
    left -= static_cast<std::int64_t>(n);
  }
  std::string tail = "\r\n";
  for (int n = 0; n < log.newer; ++n) AppendRun(tail, n);  // two lines a run
  // AppendRun gives two lines a run: keep exactly `newer` of them.
  std::size_t end = 2, lines = 0;
  while (lines < static_cast<std::size_t>(log.newer)) {
    end = tail.find("\r\n", end) + 2;
    ++lines;
  }
  tail.resize(end);
  ok = ok && std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
  return std::fclose(f) == 0 && ok;
}

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long StatusKiB(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  const std::size_t keyLength = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, keyLength) == 0) kib = std::strtol(line + keyLength, nullptr, 10);
  std::fclose(f);
  return kib;
}

// Lets the peak memory start again from what the process holds now.
void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

void DropPages(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

void BM_ReadDamaged(benchmark::State& state, const DamagedLog* log, bool cold) {
  ResetPeak();
  const long before = StatusKiB("VmRSS:");
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      DropPages(log->path);
      state.ResumeTiming();
    }
    rtl::TStringList list;
    ReadLastLines(50, list, log->path);
    if (list.Count() < std::min(50, log->newer)) {
      state.SkipWithError("unexpected number of lines");
      break;
    }
    benchmark::DoNotOptimize(list);
  }
  state.counters["peak_MiB"] = static_cast<double>(StatusKiB("VmHWM:") - before) / 1024.0;
}

void BM_Tail(benchmark::State& state, const LogFile* log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string n50 = "-n", fifty = "50", tail = "tail";
  char* argv[] = {tail.data(), n50.data(), fifty.data(), const_cast<char*>(log->path.c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid;
    int status = 0;
    if (posix_spawnp(&pid, "tail", &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("tail failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The generated files go also when the run is interrupted.
constexpr int kFiles = 6;
char g_cleanup[kFiles + 1][4096];

void RemoveAndDie(int sig) {
  for (int i = 0; i < kFiles; ++i) ::unlink(g_cleanup[i]);
  ::rmdir(g_cleanup[kFiles]);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void Remember(int slot, const std::string& path) {
  path.copy(g_cleanup[slot], sizeof g_cleanup[slot] - 1);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string templ = (std::filesystem::temp_directory_path() / "ponvik-bench-XXXXXX").string();
  if (!mkdtemp(templ.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = templ;
  Remember(kFiles, templ);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, RemoveAndDie);

  // The three logs of 1 GiB, with room to spare.
  struct statvfs fs {};
  const bool roomy = statvfs(dir.c_str(), &fs) == 0 &&
                     static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize) >
                         (std::int64_t{4} << 30);
  int rc = 0;
  int slot = 0;
  for (LogFile& log : g_logs) {
    if (log.size > (std::int64_t{1} << 20) && !roomy) {
      std::fprintf(stderr, "skipping the %s log: less than 4 GiB free in %s\n", log.label, dir.c_str());
      continue;
    }
    log.path = (dir / (std::string("days-") + log.label + ".log")).string();
    Remember(slot++, log.path);
    if (!Generate(log.path, log.size)) {
      std::fprintf(stderr, "cannot write %s\n", log.path.c_str());
      rc = 1;
      break;
    }
    benchmark::RegisterBenchmark((std::string("ReadLastLines50/") + log.label).c_str(), BM_ReadLastLines, &log)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark((std::string("tail_n50/") + log.label).c_str(), BM_Tail, &log)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
  }
  for (DamagedLog& log : g_damaged) {
    if (rc != 0) break;
    if (log.zeros > 0 && !roomy) {
      std::fprintf(stderr, "skipping the %s log: less than 4 GiB free in %s\n", log.label, dir.c_str());
      continue;
    }
    log.path = (dir / (std::string("days-") + log.label + ".log")).string();
    Remember(slot++, log.path);
    if (!GenerateDamaged(log)) {
      std::fprintf(stderr, "cannot write %s\n", log.path.c_str());
      rc = 1;
      break;
    }
    for (bool cold : {false, true})
      benchmark::RegisterBenchmark(
          (std::string("ReadLastLines50/") + log.label + (cold ? "/cold" : "/warm")).c_str(),
          [&log, cold](benchmark::State& state) { BM_ReadDamaged(state, &log, cold); })
          ->Unit(benchmark::kMicrosecond)->UseRealTime();
  }
  if (rc == 0) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
