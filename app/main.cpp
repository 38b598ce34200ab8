#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/main_form.h"
#include "messages/user_language.h"

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  // Qt's own texts (the details button of a box, the folder browser) in the user's language;
  // without the translations installed they stay English.
  QTranslator qt_texts;
  if (UserLanguage() == Language::kJapanese &&
      qt_texts.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_texts);
  }
  // The boxes and the folder browser speak Japanese too; give them the window's face.
  QApplication::setFont(FormFont());
  // The installed icon (the package puts it into the hicolor theme); none when run from a build.
  QApplication::setWindowIcon(QIcon::fromTheme(LQX_APP_ID));
  RunGuarded(nullptr, [] {
    TMainForm main_form;
    // A folder given on the command line (or a file inside it) replaces the starting folder; a
    // song after it is sung on its page once the window is up.
    main_form.TakeArguments(QApplication::arguments().mid(1));
    main_form.show();
    QApplication::exec();
  });
  return 0;
}
