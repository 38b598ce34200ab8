#pragma once

#include <string>
#include <string_view>

// A name (a file's, a layer's) as a message shows it: every character that a terminal or a box
// would act on instead of showing, or that shows nothing (C0 and C1 controls, DEL, the
// bidirectional marks and overrides, zero-width characters) and every byte that is not UTF-8 is
// written out as \xNN or \uNNNN, so a name cannot recolour, reorder or hide the text around it.
// The one escaper of every name in every message.
std::string ShownName(std::string_view name);
