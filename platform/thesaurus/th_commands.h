// The engine's one entry, `wordfinder`: commands 32 (open), 65 (synonyms) and 37 (close)
// carried out on the caller's 832-byte block, the result written back at its offset 0.
// One thesaurus is open at a time in a process.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int16_t kCommandOpen = 32;
constexpr int16_t kCommandSynonyms = 65;
constexpr int16_t kCommandClose = 37;
constexpr int kThesaurusBlockSize = 832;
// How many index words a word not found gets instead.
constexpr size_t kNeighbourWords = 18;

int32_t RunWordFinderCommand(uint8_t* block);
