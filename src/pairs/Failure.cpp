#include "pairs/Failure.h"

#include <new>
#include <stdexcept>

namespace pairs {

std::string failureMessage(const std::exception& e) {
  // A vector asked for more than it can ever hold says length_error.
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr ||
      dynamic_cast<const std::length_error*>(&e) != nullptr)
    return "not enough memory for this image";
  return e.what();
}

}  // namespace pairs
