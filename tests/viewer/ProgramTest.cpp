#include <gtest/gtest.h>

#include "pc98/Machine.h"
#include "viewer/Program.h"

namespace {

// The interface's mouse routines and the key reader share one mouse-present flag, so a mouse the
// one finds is known to the other.
TEST(Program, GraphicsMouseSearchSetsTheDeviceLibrarysFlag) {
  pc98::Machine machine;
  viewer::Program program(machine);
  ASSERT_EQ(program.device.keyState().mousePresent, 0);
  int32_t x = 0, y = 0;
  program.graphics.GR_MOUSE_WHERE(x, y);
  EXPECT_EQ(program.device.keyState().mousePresent, 1);
}

}  // namespace
