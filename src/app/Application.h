#pragma once

// Starts the program with its command line and runs it until the main
// window closes; returns the process exit code.
int runBrevanto(int argc, char** argv);

// With this environment variable set, the program closes its main window
// (writing its settings as usual) right after the window was first painted,
// and prints the milliseconds from the program's entry to that paint on
// standard error ("first-paint-ms N"). When the value is a launcher's
// steady-clock time in nanoseconds, the time from that moment is printed too
// ("start-to-paint-ms N"). The start-up benchmark and test use it.
extern const char* const StartupProbeVariable;  // "BREVANTO_EXIT_AFTER_SHOW"
