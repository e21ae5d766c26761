#pragma once

#include "readers.h"

namespace lumora {

// ReadTLXProFiles with the file list cut into the given number of parts,
// each read on its own from the state a day file usually starts in and
// joined in file order; a part whose files turn out to depend on the one
// before (an open block, the same day going on) is read again in order.
// One part reads the files one after the other. The outcome is the same for
// every number of parts: samples, reports to the sink in their order, and
// the error. ReadTLXProFiles picks the number by the cores and the files;
// tests pick it here.
// A file whose bytes are all ASCII is read as its bytes, which are then its
// characters; any other is decoded to UTF-16 first. Both read the same;
// tests compare them by asking for the decoded reading of every file.
enum class TlxText { BytesWhereAscii, Decoded };

void ReadTLXProFilesInParts(const QStringList &files, SampleList &rawData, ReportSink &sink,
                            const ReaderOptions &options, int parts, TlxText text = TlxText::BytesWhereAscii);

} // namespace lumora
