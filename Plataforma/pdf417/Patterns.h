#pragma once
// The bar-space patterns of the PDF417 codewords, by cluster (0, 3, 6 as 0, 1, 2) and value.
#include <cstdint>

namespace pdf417 {

extern const uint32_t kPatterns[3][929];

} // namespace pdf417
