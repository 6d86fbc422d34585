#pragma once

struct AppState;
class FileCheck;
class TDM1;
class TMsgForm1;

// What ShowLogin gives when the check of the file found it damaged: the
// dialog is gone and nothing was written.
constexpr int loginFoundDamage = -1;

// The login dialog: MsgYes once a payee has logged in, with LoginName and
// UserRights set; MsgNone when the user left or the payees could not be read,
// in which case the dialog was never shown. With the check of the file at
// start running beside it, the dialog is shown at once and a login waits
// for the check's end; a damaged file ends the dialog with
// loginFoundDamage, as does a damaged page among the accounts.
int ShowLogin(TDM1 &dm, AppState &state, FileCheck *check = nullptr);

// One login attempt with the name and password on the form's login panel.
// Closes the form with Tag 6 on success; otherwise shows why and leaves
// the form open.
void BitBtn4Click(TMsgForm1 &form, TDM1 &dm, AppState &state);
