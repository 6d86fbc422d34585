/*
 * Installs the program's message handling, then runs the program with its main window.
 */
#include "core/startup.h"
#include "dialogs/program_messages.h"
#include "window/main_form.h"

int main(int argc, char **argv)
{
    installProgramMessages();
    return runTenvora(argc, argv, [](TDM1 &dm) { return new TMFormX12(dm); });
}
