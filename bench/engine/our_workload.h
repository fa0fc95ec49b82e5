// Our engine's side of the engine benchmark, in one file that builds for both targets: the
// native benchmark runs it beside its peers, engine_bench_alone runs it by itself (also
// as a Windows program under Wine).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace enginebench {

constexpr int kValue = 100;

struct Figures {
  double insert = 0, read = 0, scan = 0, del = 0, reopen = 0, rebuild = 0;
  int32_t rebuilt = 0;
  long peakKb = 0;
  long long fileBytes = 0;
  long long checksum = 0;
};

double Seconds(const std::function<void()>& f);
long long FileBytes(const std::string& path);
void RemoveFile(const std::string& path);
[[noreturn]] void Die(const char* what, long code);
void KeyBytes(uint64_t n, uint8_t* out);
void Value(uint64_t n, uint8_t* v);
// N random keys below N, the same sequence for every engine.
std::vector<uint32_t> ReadOrder(int records);

// The five timed phases on our engine (cachePages 0: the engine's default cache).
Figures RunOurs(const std::string& path, int records, int cachePages);

}  // namespace enginebench
