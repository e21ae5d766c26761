/*
 * Exports whatever samples the context's model holds at that moment; an empty path skips it.
 */
#include "steps.h"

#include "textfile.h"

namespace bench {

void stepDump(BenchContext &ctx)
{
    if (ctx.dumpPath.isEmpty())
        return;
    suite::writeTextLines(ctx.dumpPath, ctx.model.RawData);
    figure(QStringLiteral("dump"), ctx.dumpPath);
}

} // namespace bench
