#pragma once

class QAction;
namespace Ui {
class TForm1;
}

// Captions, hints and item lists of the window's controls from the resource
// texts (set-up step 4, and the money labels of step 10); correctionItem is
// the day chart's popup item of the yield correction.
void ApplyWindowTexts(Ui::TForm1 &ui, QAction *correctionItem);
void ApplyMoneyLabels(Ui::TForm1 &ui);
