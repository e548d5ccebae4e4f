#pragma once
// The rampart executable's whole behaviour; main() only forwards to it.
namespace App {

// Parses the command line and runs the chosen mode; returns the process exit code.
int Run(int argc, char** argv);

} // namespace App
