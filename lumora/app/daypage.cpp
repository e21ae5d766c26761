#include "daypage.h"

#include "mainwindow.h"

void DayPage::refresh()
{
}

void DayPage::clear()
{
}
