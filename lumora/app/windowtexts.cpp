#include "windowtexts.h"

#include "mainwindow.h"

void ApplyWindowTexts(TForm1 &form)
{
    // The form carries the German texts as designed.
    Q_UNUSED(form);
}

void ApplyMoneyLabels(TForm1 &form)
{
    Q_UNUSED(form);
}
