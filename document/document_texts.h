#pragma once

#include <string_view>

// The fixed words of the document that are not composed from a folder's names.
namespace document_texts {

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
