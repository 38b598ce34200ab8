#pragma once

#include "base/name_list.h"

// Sorts file names the way an NTFS listing comes out: by UTF-16 code units with ASCII a-z taken
// as A-Z, ties broken by the plain code units. File systems hand out names in orders of their
// own (ext4 in hash order), so sorting is what makes the same folder give the same catalogue on
// every machine.
void SortNamesInListingOrder(NameList& names);
