// Modified Huffman run lengths (one-dimensional fax coding) of bilevel TIFF strips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace filters {

// Decodes `rows` rows of `width` pixels, each starting on a byte, into packed rows of
// `rowSize` bytes (white 0, black 1). False on a code that is not in the tables, a run
// that passes the row's end, or data that end early.
bool DecodeModifiedHuffman(const uint8_t* data, size_t size, uint32_t width, size_t rows,
                           size_t rowSize, std::vector<uint8_t>& out);

}  // namespace filters
