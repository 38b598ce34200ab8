#pragma once

#include <string_view>

// The preview page's fixed text, built from preview/page_template.html, preview.css and the
// scripts at build time (preview/embed_page.cmake). The page is head, the document as a JSON
// string, between, the pictures as a JSON object, tail.
struct PreviewPageParts {
  std::string_view head;
  std::string_view between;
  std::string_view tail;
};

PreviewPageParts GetPreviewPageParts();
