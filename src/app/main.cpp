/*
 * Process entry point: passes the command line to App::Run and returns its result as the exit
 * code.
 */
#include "app/lib/App.h"

int main(int argc, char** argv) { return App::Run(argc, argv); }
