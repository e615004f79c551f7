// GoogleTest entry: tests never show a real message box; a QApplication is made by the
// widget tests themselves when they need one.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
