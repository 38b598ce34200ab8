#pragma once

#include <functional>
#include <string>

#include "generate/generate_document.h"
#include "messages/language.h"
#include "messages/user_language.h"
#include "shell/dialogs.h"

// 実行 with a song handed to the window: the box's folder or painting is run as 実行 runs it,
// and then its document's preview page is written with the song and opened.

// Opens a written page (UTF-8 path) in the system's browser.
using OpenPage = std::function<void(const std::string& page_path)>;

// Reads the song and finds its sound beside it first: a song that cannot be sung is one error box
// and nothing is written; so is an empty box. Then runs typed_text as ExecuteGenerate does, with
// its questions and boxes; an existing page is replaced only on a yes to the question that names
// it (the document's question when there is one, else a question of its own). The page refers to
// the pictures beside it and to the sound when it lies in the page's folder; it is opened with
// open_page, and the finished box's details name it.
GenerateResult ExecuteWithSong(const std::string& typed_text, const std::string& song_path,
                               GenerateDialogs& dialogs, const OpenPage& open_page,
                               Language language = UserLanguage());
