#pragma once

// What the evaluation and the views give, written out as lines of text, so
// that two runs (one part against several) compare line by line and a
// difference names the value that differs.

#include "comparison.h"
#include "dayview.h"
#include "evaluation.h"
#include "monthview.h"
#include "statistics.h"
#include "yearview.h"

#include <QStringList>

namespace fuzz {

class Digest {
public:
    void add(const QString &name, const QString &value);
    void add(const QString &name, double value);
    void add(const QString &name, qint64 value) { add(name, QString::number(value)); }
    void add(const QString &name, int value) { add(name, QString::number(value)); }
    void add(const QString &name, bool value) { add(name, QString::fromLatin1(value ? "yes" : "no")); }
    void add(const QString &name, const QStringList &values);
    void add(const QString &name, const QList<QPointF> &points);
    void add(const QString &name, const QList<lumora::ViewBar> &bars);
    void add(const QString &name, const lumora::ViewLine &line);

    void add(const lumora::EvaluationResult &r);
    void add(const lumora::DayChartResult &r);
    void add(const lumora::MonthViewResult &r);
    void add(const lumora::YearViewResult &r);
    void add(const lumora::StatisticsChart &r);
    void add(const lumora::ComparisonResult &r);

    QStringList lines;
};

} // namespace fuzz
