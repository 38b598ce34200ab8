#pragma once

#include <random>
#include <string>
#include <string_view>

// A hidden name beside the target, in the same folder so that the rename never crosses volumes:
// "chara.lqx" -> ".chara.lqx.k3v9q0zx.tmp". A target whose name is so long that this would pass
// the 255-byte limit of a name gets a short one made from a hash of its name instead,
// ".lqx-0123456789abcdef.k3v9q0zx.tmp", so that a legal target never fails for its temporary
// name. The save creates it exclusively and tries another name when one is taken.
std::string TemporaryNameBeside(const std::string& path, std::mt19937_64& random);

// True when name (without directory) has exactly the form TemporaryNameBeside gives for a
// target whose last component is target_leaf: only such a file is ever taken for a stale
// temporary of that target.
bool IsTemporaryNameOf(std::string_view name, std::string_view target_leaf);
