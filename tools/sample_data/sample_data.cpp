#include "tools/sample_data/sample_data.h"

#include <stdexcept>

namespace keld::sample {

void write_sample_data(const std::string&) { throw std::runtime_error("not available yet"); }

} // namespace keld::sample
