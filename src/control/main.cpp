/*
 * Hands the command line to RunDoor, which never returns.
 */
#include "control/driver.h"

int main(int argc, char** argv) { peltaris::RunDoor(argc, argv); }
