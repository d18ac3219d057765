// Filled in by the work on the Machine.
#include "machine/machine.h"
