#include "readers.h"

namespace lumora {

void ReadTLXProFiles(const QStringList &files, QStringList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    // Filled in with the datawarehouse reader.
    Q_UNUSED(files);
    Q_UNUSED(rawData);
    Q_UNUSED(sink);
    Q_UNUSED(options);
}

} // namespace lumora
