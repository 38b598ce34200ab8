#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/generate_command.h"
#include "app/main_form.h"

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  // The boxes and the folder browser speak Japanese too; give them the window's face.
  QApplication::setFont(FormFont());
  try {
    TMainForm main_form;
    main_form.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    MakeMessageBox(nullptr, UnexpectedErrorMessage(error.what()))->exec();
  } catch (...) {
    MakeMessageBox(nullptr, UnexpectedErrorMessage(""))->exec();
  }
  return 0;
}
