#pragma once

#include <random>
#include <string>

// A hidden name beside the target, in the same folder so that the rename never crosses volumes:
// "chara.lqx" -> ".chara.lqx.k3v9q0zx.tmp". The save creates it exclusively and tries another
// name when one is taken.
std::string TemporaryNameBeside(const std::string& path, std::mt19937_64& random);
