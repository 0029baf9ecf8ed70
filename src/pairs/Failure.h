#pragma once
// The one line a data-file tool ends with when a run fails.

#include <exception>
#include <string>

namespace pairs {

// The exception's own explanation, except where memory ran out: that has only a C++ name.
std::string failureMessage(const std::exception& e);

}  // namespace pairs
