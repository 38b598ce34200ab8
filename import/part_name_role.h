#pragma once

#include <string>
#include <string_view>

#include "catalog/part_role.h"

// The role the program's one classifier of file names gives a part picture named name + ".png".
// Every use of the catalogue's classifier in the import goes through here.
PartRoleKind RoleOfPartFileName(const std::string& name);
