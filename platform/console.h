#pragma once

namespace keld {

// Where a GUI program starts without a console (Windows), connects standard output and
// standard error that lead nowhere to the console of the program that started it, when
// it has one. True when both streams lead somewhere after; always true elsewhere.
bool connect_standard_streams();

} // namespace keld
