#pragma once

// Puts the program's own message box behind the messages of the platform's
// windows (the designer, the report preview, printing), so that they look
// and answer as every other window of the program.
void installProgramMessages();
