#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  // Widgets are tested without a display, whatever the environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // fontconfig names faces in the locale's language ("IPA Pゴシック"); the tests spell them in
  // the C locale's.
  qputenv("LC_ALL", "C");
  ::testing::InitGoogleTest(&argc, argv);
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
