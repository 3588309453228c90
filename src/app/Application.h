#pragma once

// Starts the program with its command line and runs it until the main
// window closes; returns the process exit code.
int runBrevanto(int argc, char** argv);
