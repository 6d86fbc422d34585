#pragma once
#include "safekeeping/companion_files.h"

// The receipt layouts beside the data file are the landlord's work as much
// as his data: they go with every copy of the file and come back with a
// restore. Only a template that reads whole goes either way.
Companions receiptLayouts();
