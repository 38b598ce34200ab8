// A header whose second constant clang-format moved onto two lines: make_document_texts_js.cmake
// must refuse it rather than leave the constant out of the page's script.
inline constexpr std::string_view kFine = "fine";
inline constexpr std::string_view kWrapped =
    "a text long enough to be moved to its own line";
