#pragma once

// Starts the program with its command line and runs it until the main
// window closes; returns the process exit code.
int runBrevanto(int argc, char** argv);

// With this environment variable set, the program closes its main window
// (writing its settings as usual) right after the window was first painted,
// and prints the milliseconds from the program's start to that paint on
// standard error. The start-up benchmark and the start-up test use it.
extern const char* const StartupProbeVariable;  // "BREVANTO_EXIT_AFTER_SHOW"
