// Our engine's side of engine_bench alone, in one process: built natively and as a Windows
// program, so that the same workload can be timed under Wine and natively (compare.sh).
// Usage: engine_bench_alone [records] [cache pages (0 = default)]
// Prints one line per phase: its name, a tab, its seconds.
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "our_workload.h"

using namespace enginebench;

int main(int argc, char** argv) {
  int records = argc > 1 ? atoi(argv[1]) : 1000000;
  int cachePages = argc > 2 ? atoi(argv[2]) : 0;
  std::error_code ec;
  std::filesystem::create_directory("engine_bench_files", ec);
  std::string path = "engine_bench_files/alone.db";
  Figures f = RunOurs(path, records, cachePages);
  printf("insert + commit\t%.4f\n", f.insert);
  printf("random point reads\t%.4f\n", f.read);
  printf("full scan\t%.4f\n", f.scan);
  printf("delete every second\t%.4f\n", f.del);
  printf("reopen + first read\t%.4f\n", f.reopen);
  RemoveFile(path);
  return 0;
}
