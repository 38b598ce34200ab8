#include "catalog/catalog_slots.h"

std::span<const CatalogSlot> CatalogSlots() {
  using C = TPartCatalog;
  // clang-format off
  static constexpr CatalogSlot kSlots[] = {
      {"base",                     &C::BaseImage,      nullptr,           nullptr,    ""},
      {"fore",                     &C::ForeImage,      nullptr,           nullptr,    ""},
      {"eye frame open",           &C::EyeOpen,        &C::EyeGroup,      nullptr,    ""},
      {"eye frame thin",           &C::EyeThin,        &C::EyeGroup,      nullptr,    ""},
      {"eye frame close",          &C::EyeClose,       &C::EyeGroup,      nullptr,    ""},
      {"dark eye frame open",      &C::DarkEyeOpen,    &C::DarkEyeGroup,  nullptr,    ""},
      {"dark eye frame thin",      &C::DarkEyeThin,    &C::DarkEyeGroup,  nullptr,    ""},
      {"dark eye frame close",     &C::DarkEyeClose,   &C::DarkEyeGroup,  &C::EyeClose, ""},
      {"mouth shape a",            &C::MouthA,         nullptr,           nullptr,    "a"},
      {"mouth shape aa",           &C::MouthAA,        nullptr,           &C::MouthA, "aa"},
      {"mouth shape i",            &C::MouthI,         nullptr,           nullptr,    "i"},
      {"mouth shape u",            &C::MouthU,         nullptr,           nullptr,    "u"},
      {"mouth shape e",            &C::MouthE,         nullptr,           nullptr,    "e"},
      {"mouth shape o",            &C::MouthO,         nullptr,           nullptr,    "o"},
      {"mouth shape xo",           &C::MouthXO,        nullptr,           &C::MouthO, "xo"},
      {"mouth shape nn",           &C::MouthNN,        nullptr,           nullptr,    "nn"},
      {"preview of the blink",     &C::EyePreview,     &C::EyeGroup,      nullptr,    ""},
      {"preview of the dark blink", &C::DarkEyePreview, &C::DarkEyeGroup, nullptr,    ""},
      {"preview of the lip flap",  &C::MouthPreview,   &C::MouthGroup,    nullptr,    ""},
  };
  // clang-format on
  return kSlots;
}

size_t CatalogSlotIndex(std::string TPartCatalog::*field) {
  const auto slots = CatalogSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].field == field) return i;
  }
  return slots.size();
}
