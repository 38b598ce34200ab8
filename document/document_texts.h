#pragma once

#include <string_view>

// The fixed texts the document is built from. The names of triggers, animations and sets are
// composed from these on one side and referred to on the other, so both sides take them from here.
namespace document_texts {

inline constexpr std::string_view kBlinkTrigger = "瞬き";
inline constexpr std::string_view kDarkSuffix = "(暗)";  // ASCII parentheses
inline constexpr std::string_view kLipFlapTrigger = "口パク";
inline constexpr std::string_view kAutoSuffix = "_自動";
inline constexpr std::string_view kAutoFramePrefix = "auto_";
inline constexpr std::string_view kSetSuffix = "_set";
inline constexpr std::string_view kRootName = "root";
inline constexpr std::string_view kBackName = "back";
inline constexpr std::string_view kForeName = "fore";
inline constexpr std::string_view kLipFlapImage = "mouth";

inline constexpr std::string_view kAnimationCount = "33";  // steps of one blink cycle
inline constexpr std::string_view kAnimationInterval = "0.15";
inline constexpr std::string_view kLipFlapCount = "1";
inline constexpr std::string_view kDefaultOn = "on";

// The state words that make a variation's trigger the default of its group.
inline constexpr std::string_view DefaultStateWords[] = {"normal", "通常", "濃頬", "中"};

}  // namespace document_texts
