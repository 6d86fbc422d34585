#pragma once

class TDM1;

// Before anything else reads the file at start: a damaged file is named,
// and the newest whole copy of it offered in its place. True when the
// program can go on with a sound file; false when it must end.
bool fileSoundAtStart(TDM1 &dm);
