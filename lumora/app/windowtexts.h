#pragma once

class TForm1;

// Captions, hints and item lists of the window's controls from the resource
// texts (set-up step 4, and the money labels of step 10).
void ApplyWindowTexts(TForm1 &form);
void ApplyMoneyLabels(TForm1 &form);
