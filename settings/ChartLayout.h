#pragma once

#include <QtGlobal>

// Where the history chart stands beside the grid, kept between runs as values of the
// program's settings key (settingsKeyPath()): "ChartShown" and "ChartBelow" (0 or 1) and
// "ChartShare", the chart's part of the space it shares with the grid in thousandths.
struct ChartLayout
{
    bool shown = false;   // hidden until the user shows it: the window opens as it always did
    bool below = true;    // below the grid; false: beside it
    qint32 share = 500;

    bool operator==(const ChartLayout &other) const;
};

// Reads the layout; a missing value (a first start, an older settings key) reads as its
// default and nothing is written. A share outside 1..999 reads as the default share, so
// that neither part is ever squeezed to nothing. Throws TessaranError "Invalid data type
// for '<name>'" for a value of another type.
ChartLayout LoadChartLayout();

// Writes the three values in one step, creating the key when it has gone. Throws
// TessaranError when the registry cannot be written.
void SaveChartLayout(const ChartLayout &layout);
