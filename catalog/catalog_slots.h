#pragma once

#include <span>
#include <string>
#include <string_view>

#include "catalog/part_catalog.h"

// One text slot of the catalogue that gives a file a role in the document.
struct CatalogSlot {
  std::string_view role;  // as the check report names it
  std::string TPartCatalog::*field;
  // The group word that must be set for the document to use the slot; null when none is needed.
  std::string TPartCatalog::*needs_group;
  // The slot whose filling also fills this one (a fall-back or a shared frame): a change made
  // together with it is not a file selecting this slot. Null for none.
  std::string TPartCatalog::*filled_along_with;
  std::string_view mouth_shape;  // the shape of a mouth slot; empty for other slots
};

// The slots in the order the check report lists roles.
std::span<const CatalogSlot> CatalogSlots();

// The index in CatalogSlots() of the slot held in field.
size_t CatalogSlotIndex(std::string TPartCatalog::*field);
