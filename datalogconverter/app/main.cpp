/*
 * Starts the program and passes RunMainProgram's status on as exit code.
 */
#include "mainwindow.h"

int main(int argc, char *argv[])
{
    return dlconv::RunMainProgram(argc, argv);
}
