// The five properties of the decoder control. The reader and the converter read them at each
// call, so a change takes effect at the next read or conversion.
#pragma once

#include <cstdint>

namespace brindle {

struct BrindleProperties {
  int16_t pmsrkhz = 6;      // source rate in kHz, 6 or 8
  int16_t minhigh = 0;      // silence cut for non-negative predictors; 0 = off
  int16_t minlow = 0;       // silence cut for negative predictors; 0 = off
  int16_t maxbitlevel = 4;  // predictor limit L = 512 x maxbitlevel - 1
  int16_t slower = 0;       // slow-down insertion mode 0..3
};

}  // namespace brindle
