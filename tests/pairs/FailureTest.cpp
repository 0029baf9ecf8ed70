// The one line a failed run of the importer or the exporter ends with.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "pairs/Failure.h"
#include "pairs/Picture.h"

namespace pairs {
namespace {

// Both tools end a failed run with this line: memory running out has no message of its own.
TEST(FailureMessage, NamesNoExceptionType) {
  EXPECT_EQ(failureMessage(std::bad_alloc()), "not enough memory for this image");
  EXPECT_EQ(failureMessage(std::length_error("vector::_M_default_append")),
            "not enough memory for this image");
  EXPECT_EQ(failureMessage(PairError("X.IM3: no such file")), "X.IM3: no such file");
}

}  // namespace
}  // namespace pairs
