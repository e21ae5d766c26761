#pragma once

// The steps lumora_bench can run, one source file each (step_*.cpp). A new
// measurement is a new file here and one line in the step list of main().

#include "benchcontext.h"

namespace bench {

// Reads every file's bytes into memory and drops them: the floor that the
// reader's time is compared against.
void stepByteRead(BenchContext &ctx);
// Runs the reader of the inverter type over the files into ctx.model.RawData.
void stepReader(BenchContext &ctx);
// Times reading passes through the reading-run core: a fresh pass, a pass
// with nothing new, and a pass with one new day file.
void stepReadingPass(BenchContext &ctx);
// Times a reading pass with the evaluation after it, as the window runs
// both: from a fresh start, and with one new day file.
void stepPassWithEvaluation(BenchContext &ctx);
// Times one power-limit analysis over ctx.model.RawData, result file included.
void stepSimulation(BenchContext &ctx);
// Times the computation of every statistics view over ctx.model (the
// reader's samples, evaluated first as the window evaluates them, so that
// the views read the day figures), the histograms with the default step and
// every sample.
void stepStatistics(BenchContext &ctx);
// Times the comparison chart's drawing over all samples and over one year.
void stepComparison(BenchContext &ctx);
// Times the portal files (every day, today's minutes) and the yield table
// written into a page, over ctx.model.RawData.
void stepPublishing(BenchContext &ctx);
// Times a redraw of the month view and of the year view on the reader's
// samples: the newest and the oldest month, the newest and a middle year.
void stepMonthYearViews(BenchContext &ctx);
// Times saving and loading the raw state ("rawdata.csv" and the day
// summaries) of the samples the reader produced.
void stepRawState(BenchContext &ctx);
// Times what damaged input costs, and the memory it takes above what the
// program held before: a "rawdata.csv" of 10 MB of line feeds (refused at
// its first line), and 317,750 broken samples drawn into the comparison
// chart of each period.
void stepDamagedInput(BenchContext &ctx);
// Writes ctx.model.RawData to ctx.dumpPath (only when --dump was given).
void stepDump(BenchContext &ctx);

} // namespace bench
