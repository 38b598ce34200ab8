// The ids of the resources both Windows programs carry (LQXGenerator.rc, lqxgen.rc).
#pragma once

// The program's icon; Explorer shows the first icon group of an .exe, so it comes first.
#define IDI_APP_ICON 1
