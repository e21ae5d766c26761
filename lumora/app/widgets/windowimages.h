#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the main window's buttons and the plant's string plan,
// drawn by the program itself.
enum class WindowImage {
    ReadData,      // a document with two green circular arrows
    Close,         // a raised yellow hand
    OpenFolder,    // an open yellow folder with a blue arrow
    Floppy,        // a blue floppy disk
    ArrowLeft,     // a blue arrow pointing left on grey (20 x 20)
    ArrowRight,    // a blue arrow pointing right on grey (20 x 20)
    LineChart,     // a small line chart
    Drive,         // a grey drive
    CraneCar,      // a red car under a crane hook
    Question,      // a speech bubble with a blue question mark
    PowerLimit,    // a red triangle over a dotted red line
    Heap,          // a heap of coloured objects
    BrushCanvas,   // a brush over a canvas (24 x 24)
    FolderGreen,   // a folder with a green arrow (24 x 24)
    FloppyGrey,    // a grey floppy disk (24 x 24)
    FloppyDocument // a floppy disk with a document
};

// The picture's size in pixels (16, 20 or 24).
int windowImageSize(WindowImage image);
// The picture at its size, also drawn at twice the resolution for dense screens.
QIcon windowIcon(WindowImage image);
QPixmap windowPixmap(WindowImage image, qreal devicePixelRatio = 1.0);

// The plant's module plan for the page "Stringplan": 655 x 396.
QPixmap stringPlanPixmap();
