// A file left at orbhost's top, beside main.cpp, for the include check to refuse.
#include "orbhost/options.h"
