// Writes the preview page of a document, for the tests that open it in a browser:
//   make_preview_page DOCUMENT.lqx OUT.html [--embed] [--japanese]
// Pictures are read relative to the document's folder; the page is in English unless --japanese.
// Warnings go to standard error; the exit status is 0 when the page was written, 1 when a file
// could not be read or written, 2 for a usage error.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "preview/preview_page.h"

int main(int argc, char** argv) {
  bool embed = false;
  Language language = Language::kEnglish;
  bool usage = argc < 3;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--embed") {
      embed = true;
    } else if (option == "--japanese") {
      language = Language::kJapanese;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::cerr << "usage: make_preview_page DOCUMENT.lqx OUT.html [--embed] [--japanese]\n";
    return 2;
  }
  const std::string document_path = argv[1];
  std::ifstream in(document_path, std::ios::binary);
  std::ostringstream document;
  document << in.rdbuf();
  if (!in) {
    std::cerr << "make_preview_page: cannot read " << document_path << "\n";
    return 1;
  }
  const PreviewPage page =
      MakePreviewPage(document.str(), embed, ReadPicturesBeside(document_path), language);
  for (const std::string& warning : page.warnings) {
    std::cerr << "make_preview_page: " << document_path << ": " << warning << "\n";
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << page.html;
  out.close();
  if (!out) {
    std::cerr << "make_preview_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
