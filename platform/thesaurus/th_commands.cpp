/*
 * Carries out one command per call on a block of raw bytes: the 16-bit command is read from offset
 * 0, passed to its step, and overwritten by the result. An opened thesaurus stays in gOpen between
 * calls, so synonyms need a successful open first. Calls share gOpen without a lock and must come
 * one at a time.
 */
#include "th_commands.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "th_file.h"

namespace {

// Block offsets the engine reads and writes.
constexpr size_t kCommand = 0, kFirstText = 2, kSecondText = 130, kTextSize = 128, kResultBuffer = 284,
                 kResultSize = 288, kOpen = 292;

std::unique_ptr<ThesaurusFile> gOpen;

// Block numbers are in the host's order; memcpy avoids any need for alignment.
int32_t Get32(const uint8_t* b, size_t at) {
  int32_t v;
  std::memcpy(&v, b + at, sizeof v);
  return v;
}
void Set32(uint8_t* b, size_t at, int32_t v) { std::memcpy(b + at, &v, sizeof v); }

// A text filling all 128 bytes needs no terminator.
std::string TextAt(const uint8_t* b, size_t at) {
  const void* end = std::memchr(b + at, 0, kTextSize);
  const size_t n = end ? size_t(static_cast<const uint8_t*>(end) - (b + at)) : kTextSize;
  return std::string(reinterpret_cast<const char*>(b + at), n);
}

int32_t Open(uint8_t* b) {
  // The old thesaurus goes first, so a failed open leaves none open and the flag at 0.
  gOpen.reset();
  Set32(b, kOpen, 0);
  const std::string path = TextAt(b, kFirstText) + TextAt(b, kSecondText);
  std::ifstream in(path, std::ios::binary);
  if (!in) return kThesaurusNoFile;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto file = std::make_unique<ThesaurusFile>();
  if (in.bad() || ReadThesaurus(std::move(bytes), *file) != kThesaurusOk) return kThesaurusDamaged;
  // Kept only once fully read and checked.
  gOpen = std::move(file);
  Set32(b, kOpen, 1);
  return kThesaurusOk;
}

int32_t Synonyms(uint8_t* b) {
  if (!gOpen) return kThesaurusNotOpen;
  char* out;
  std::memcpy(&out, b + kResultBuffer, sizeof out);
  const int32_t size = Get32(b, kResultSize);
  std::string answer;
  const int32_t found = LookUpSynonyms(*gOpen, TextAt(b, kFirstText), kNeighbourWords, &answer);
  if (!out || size <= 0) return kThesaurusBufferTooSmall;
  // One more for the terminator: a size of 8 holds 7 characters.
  if (answer.size() + 1 > size_t(size)) {
    if (found == kThesaurusOk) return kThesaurusBufferTooSmall;
    answer.resize(size_t(size) - 1);  // neighbours are only a help: as many as fit
  }
  std::memcpy(out, answer.c_str(), answer.size() + 1);
  return found;
}

}  // namespace

int32_t RunWordFinderCommand(uint8_t* block) {
  if (!block) return kThesaurusUnknownCommand;
  int16_t command;
  std::memcpy(&command, block + kCommand, sizeof command);
  int32_t result = kThesaurusUnknownCommand;
  if (command == kCommandOpen) {
    result = Open(block);
  } else if (command == kCommandSynonyms) {
    result = Synonyms(block);
  } else if (command == kCommandClose) {
    gOpen.reset();
    Set32(block, kOpen, 0);
    result = kThesaurusOk;
  }
  const int16_t stored = int16_t(result);
  std::memcpy(block + kCommand, &stored, sizeof stored);
  return result;
}
