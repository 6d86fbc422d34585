#pragma once
#include <functional>

class QObject;
class TDM1;
class TMFormX12;

// The real program, started as its own main starts it; `made` sees the
// main window as soon as it exists, before it shows.
int runProgram(int &argc, char **argv, const std::function<void(TMFormX12 &, TDM1 &)> &made);

// The skinned login dialog (the same window also carries messages).
bool isLoginDialog(const QObject *object);

// When the login dialog shows, logs in as the account tenvora-initdb
// makes, as a user would: the name chosen, the password typed, 登录
// pressed. `loggedIn` runs once, when the main window shows the pages.
void logInWhenAsked(TMFormX12 &window, std::function<void()> loggedIn);
