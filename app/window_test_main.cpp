#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  // Widgets are tested without a display, whatever the environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
