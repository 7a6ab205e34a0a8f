/*
 * Summarises repeated timings. SpreadOf sorts a copy of the values for min, median and max;
 * PrintSpread prints them as one indented line; Compare divides subject by baseline round by round
 * and prints all three spreads. Benchmarks then pass the median of Compare's ratios to Verdict,
 * which prints and returns whether it stays at or under a limit.
 */
#include "bench/Measure.h"

#include <QTextStream>
#include <algorithm>

Spread SpreadOf(QList<double> values) {
    // An empty list gives all zeros instead of indexing past the end.
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // Odd counts take the middle value, even counts average the two middle ones: {3, 1, 4, 2}
    // sorts to {1, 2, 3, 4} and gives 2.5.
    const double median =
        values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median, values.back()};
}

void PrintSpread(const QString& name, const QList<double>& values, const QString& unit) {
    const Spread spread = SpreadOf(values);
    const QString space = unit.isEmpty() ? QString() : QStringLiteral(" ");
    QTextStream(stdout) << "  " << name << ": "
                        << QStringLiteral("median %1%2%3 (min %4, max %5, %6 runs)")
                               .arg(spread.median, 0, 'g', 4)
                               .arg(space, unit)
                               .arg(spread.min, 0, 'g', 4)
                               .arg(spread.max, 0, 'g', 4)
                               .arg(values.size())
                        << Qt::endl;
}

QList<double> Compare(const QString& name, const QList<double>& subject,
                      const QList<double>& baseline, const QString& unit) {
    QList<double> ratios;
    // Pairs stop at the shorter list, so rounds beyond it on either side get no ratio.
    for (qsizetype i = 0; i < subject.size() && i < baseline.size(); ++i)
        ratios << subject[i] / baseline[i];
    QTextStream(stdout) << name << Qt::endl;
    PrintSpread(QStringLiteral("subject "), subject, unit);
    PrintSpread(QStringLiteral("baseline"), baseline, unit);
    PrintSpread(QStringLiteral("ratio   "), ratios, QString());
    return ratios;
}

bool Verdict(const QString& what, double figure, double limit) {
    const bool met = figure <= limit;
    QTextStream(stdout) << "=> " << what << ": " << QString::number(figure, 'g', 3)
                        << ", target at most " << QString::number(limit, 'g', 3)
                        << (met ? " (met)" : " (MISSED)") << "\n\n"
                        << Qt::flush;
    return met;
}
