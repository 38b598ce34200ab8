/*
 * Picks the window's face by trying kFormFaces in order and returning the first one installed
 * reports present, so list order is preference order. Returns none when nothing matches.
 */
#include "shell/form_face.h"

namespace {

// clang-format off
constexpr FormFace kFormFaces[] = {
    // family             shift_jis
    {"ＭＳ Ｐゴシック",    true},
    {"MS PGothic",        true},
    {"Yu Gothic UI",      false},
    {"Meiryo UI",         false},
    {"MS UI Gothic",      true},
    {"IPAPGothic",        false},
    {"Noto Sans CJK JP",  false},
    {"IPAGothic",         false},
    {"VL PGothic",        false},
};
// clang-format on

}  // namespace

std::optional<FormFace> ChooseFormFace(const FaceInstalled& installed) {
  // Stops at the first hit, so a later entry is used only when every entry before it is missing.
  for (const FormFace& face : kFormFaces) {
    if (installed(face.family)) return face;
  }
  return std::nullopt;
}
