#pragma once

#include <QList>
#include <QString>

// Min, median and max of repeated measurements: how much the machine's noise moves a figure.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread SpreadOf(QList<double> values);

// Prints one line of figures with their noise.
void PrintSpread(const QString& name, const QList<double>& values, const QString& unit);

// Prints a subject and its baseline, both measured in this run round by round, and their ratio
// in each round; returns the ratios.
QList<double> Compare(const QString& name, const QList<double>& subject,
                      const QList<double>& baseline, const QString& unit);

// Prints whether figure is at most limit, and returns that.
bool Verdict(const QString& what, double figure, double limit);
