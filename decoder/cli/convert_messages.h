// The one line that says why an input was not converted.
#pragma once

#include <string>

#include "convert_plan.h"
#include "vox_converter.h"

namespace brindle::cli {

// "INPUT: reason", without the tool's name; `slower` is the slow-down mode of the batch.
std::string DescribeConvertFailure(const ConversionJob& job, const ConvertResult& result,
                                   int slower);

}  // namespace brindle::cli
