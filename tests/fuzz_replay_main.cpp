// Replays fuzz inputs without libFuzzer: every file named (or found in a folder named)
// on the command line is fed once to LLVMFuzzerTestOneInput, plus a few built-in
// edge inputs, so the native sanitizer build exercises each fuzz entry point.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void RunFile(const std::filesystem::path& p, int& count) {
  std::ifstream in(p, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  ++count;
}

int main(int argc, char** argv) {
  int count = 0;
  std::vector<uint8_t> edge[] = {
      {}, {0}, {0xFF}, std::vector<uint8_t>(300, 0xFF), std::vector<uint8_t>(4096, 0)};
  for (auto& e : edge) {
    LLVMFuzzerTestOneInput(e.data(), e.size());
    ++count;
  }
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (auto& f : std::filesystem::recursive_directory_iterator(p))
        if (f.is_regular_file()) RunFile(f.path(), count);
    } else if (std::filesystem::exists(p)) {
      RunFile(p, count);
    }
  }
  std::printf("replayed %d inputs\n", count);
  return 0;
}
