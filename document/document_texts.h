#pragma once

#include <string_view>

// The words of the document that are not composed from a folder's names: its element and
// attribute names, the fixed entry and trigger names and the fixed values. The writers take every
// word from here, and the build turns each one-line string constant below into the same constant
// of the preview page's script (preview/make_document_texts_js.cmake), so the page reads the
// words the writers write. A constant stays on one line and holds no quote or backslash.
namespace document_texts {

// clang-format off
// The elements, in document order.
inline constexpr std::string_view kSingerConfigElement  = "SingerConfig";
inline constexpr std::string_view kTitleElement         = "Title";
inline constexpr std::string_view kSizeElement          = "Size";
inline constexpr std::string_view kRootImageNameElement = "RootImageName";
inline constexpr std::string_view kImagesElement        = "Images";
inline constexpr std::string_view kImageElement         = "Image";  // an entry, or a reference
inline constexpr std::string_view kAnimationElement     = "Animation";
inline constexpr std::string_view kSetElement           = "Set";
inline constexpr std::string_view kTriggersElement      = "Triggers";
inline constexpr std::string_view kTriggerElement       = "Trigger";
inline constexpr std::string_view kSelectionElement     = "Selection";
inline constexpr std::string_view kItemElement          = "Item";
inline constexpr std::string_view kMouthsElement        = "Mouths";
inline constexpr std::string_view kDefaultElement       = "Default";
inline constexpr std::string_view kAttachElement        = "Attach";

// The attributes.
inline constexpr std::string_view kNameAttribute        = "name";
inline constexpr std::string_view kSizeAttribute        = "size";
inline constexpr std::string_view kPathAttribute        = "path";
inline constexpr std::string_view kTriggerAttribute     = "trigger";
inline constexpr std::string_view kCountAttribute       = "count";
inline constexpr std::string_view kIntervalAttribute    = "interval";
inline constexpr std::string_view kIndexAttribute       = "index";
inline constexpr std::string_view kImageNameAttribute   = "imageName";
inline constexpr std::string_view kItemTriggerAttribute = "Trigger";  // an Item's, capital T
inline constexpr std::string_view kGroupAttribute       = "group";
inline constexpr std::string_view kPreviewAttribute     = "preview";
inline constexpr std::string_view kDefaultAttribute     = "default";
inline constexpr std::string_view kSymbolAttribute      = "symbol";

// The value of the default attribute of a default trigger.
inline constexpr std::string_view kDefaultOn = "on";

// The fixed entry names: the root set, the base and foreground layers.
inline constexpr std::string_view kRootName = "root";
inline constexpr std::string_view kBackName = "back";
inline constexpr std::string_view kForeName = "fore";
// A reference of this name in a set is the mouth of the current phoneme; no entry defines it.
inline constexpr std::string_view kMouthReference = "mouth";

// The names of the fixed triggers.
inline constexpr std::string_view kBlinkTriggerName     = "瞬き";
inline constexpr std::string_view kDarkBlinkTriggerName = "瞬き(暗)";  // ASCII parentheses
inline constexpr std::string_view kLipFlapTriggerName   = "口パク";

inline constexpr std::string_view kAnimationCount    = "33";  // steps of one blink cycle
inline constexpr std::string_view kAnimationInterval = "0.15";
inline constexpr std::string_view kLipFlapCount      = "1";
// clang-format on

// The state words that make a variation's trigger the default of its group.
inline constexpr std::string_view DefaultStateWords[] = {"normal", "通常", "濃頬", "中"};

}  // namespace document_texts
