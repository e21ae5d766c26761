// The archive tool's month run over the day files of the input (names such
// as "plant-240517235500"; the mask is the first name up to its first "-"):
// it merges or reports, and never crashes.

#include "archiverun.h"
#include "fuzzsupport.h"

namespace {

class QuietReport : public stashlog::ArchiveReport {
public:
    void clearProtocol() override {}
    void protocol(const QString &) override {}
    void processEvents() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<fuzz::InputFile> files = fuzz::splitFiles(data, size, QStringLiteral("plant-240517120000"));
    const QString folder = fuzz::freshFolder();
    fuzz::writeFiles(folder, files);
    const qsizetype dash = files.first().name.indexOf(u'-');
    stashlog::ArchiveRunConfig config;
    config.dataDir = folder;
    config.mask = dash > 0 ? files.first().name.left(dash + 1) : QStringLiteral("plant-");
    config.today = QDate(2025, 7, 15);
    QuietReport report;
    stashlog::runArchive(config, report);
    return 0;
}
