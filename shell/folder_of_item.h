#pragma once

#include <optional>
#include <string>
#include <vector>

// The folder that an item handed to the window stands for, as the text of PathEdit: an item
// dropped on the window or given as the program's first argument. A folder stands for itself, a
// file for the folder that holds it. The result is absolute, with "." and ".." resolved and no
// final separator except on a root ("/", "C:\"). A path that names nothing is kept as a folder,
// so that the run reports it as it reports a typed one.
std::string FolderOfItem(const std::string& item);

// The text PathEdit takes for an item handed to the window: a layered painting stands for itself
// (実行 imports it), absolute with "." and ".." resolved; anything else for its folder
// (FolderOfItem).
std::string PathTextOfItem(const std::string& item);

// The path a text typed or pasted into PathEdit means: the text as it stands, except that a text
// that names nothing and is wrapped in double quotes loses them (Explorer's "Copy as path" gives
// "C:\...\chara" with its quotes). Nothing else is trimmed: spaces belong to names.
std::string PathTextAsTyped(const std::string& text);

// The one item that the items handed to the window at once stand for (the items of a drop, or the
// program's arguments after its own name): the first, when there is one and it is not empty. The
// others are ignored, as is a hand-over whose first item is empty.
std::optional<std::string> FirstItem(const std::vector<std::string>& items);

// The items handed to the window at once, split into the one item PathEdit takes and a song file
// to sing on the page of that item's document.
struct HandedItems {
  std::optional<std::string> item;
  std::optional<std::string> song;
};

// The items of a drop: the song is the first item named like a song file (IsSongFileName) that
// is no folder, and the item the first of the others (FirstItem). A song dropped alone leaves
// PathEdit as it is.
HandedItems DroppedItems(const std::vector<std::string>& items);

// The program's arguments after its own name: the first is the item (FirstItem), as ever; a
// second one named like a song file is the song.
HandedItems CommandLineItems(const std::vector<std::string>& arguments);
