#pragma once

#include "reportsink.h"

#include <QStringList>

namespace lumora::test {

// Stands in for the window in core tests: records what the window would show.
// Error reports must be taken by the test (takeErrors); any left over when
// the sink is destroyed fail the test.
class RecordingSink : public ReportSink {
public:
    explicit RecordingSink(QDateTime now = QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
    ~RecordingSink() override;

    void setStatus(int panel, const QString &text) override;
    void protocol(const QString &line) override;
    void reportError(const QString &message) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgress(int position) override;
    void processEvents() override { ++processEventsCalls; }
    QDateTime now() const override { return clock; }

    QStringList takeErrors();

    QString status[3];
    QStringList statusHistory[3];
    QStringList protocolLines;
    QStringList errors;
    int progressMin = 0;
    int progressMax = 0;
    QList<int> progressPositions;
    int processEventsCalls = 0;
    QDateTime clock;
};

} // namespace lumora::test
