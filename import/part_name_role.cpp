#include "import/part_name_role.h"

PartRoleKind RoleOfPartFileName(const std::string& name) {
  return RoleOfPartName(name + ".png").kind;
}
