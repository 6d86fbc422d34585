#pragma once

class QWidget;

// Locks an input control against the user's changes while it stays as
// readable as when it is open: drawn in its usual colours, never greyed,
// its text still selectable and copyable. No key, wheel or click changes
// its value, steps it, or opens its list or calendar, so it emits no change
// signal either; the program can still set it. Unlocking gives it back in
// full.
//
// Line edits and spin boxes (date pickers among them) use their read-only
// mode; a combo box has none, so its changing input is held back. Any other
// control (a check box) is disabled instead.
void setInputLocked(QWidget *control, bool locked);
