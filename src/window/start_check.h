#pragma once

class TDM1;
struct FileIdentity;
class QString;

// Before anything reads the file at start: a data file missing where a
// restore was cut short is offered back from what that restore left.
// True when the program can go on to check the file.
bool fileThereAtStart(TDM1 &dm);
// What the check of the file at start found: a damaged file is named,
// never used, and the newest whole copy offered in its place; `checked`
// is the file as it was checked. True when the program can go on with a
// sound file; false when it must end.
bool goOnAfterCheck(TDM1 &dm, const FileIdentity &checked, const QString &damage);
// The two, with the check run here and waited for.
bool fileSoundAtStart(TDM1 &dm);
