// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics on a large collection: each grouping computed by StatisticsQuery beside the same
// GROUP BY with COUNT and SUM of the four value columns run by the sqlite3 shell on the same file
// (its own ".timer" figure, so neither side pays for starting a process), and the statistics
// window's time from choosing a grouping to the drawn chart.
//
//   bench_statistics DATA_DIR COLLECTION [RUNS [SHOT_FOLDER]]
//
// With SHOT_FOLDER it also writes pictures of the window in a light and a dark palette
// (statistics-light.png, statistics-dark.png), taken from the screen when there is one.
// DATA_DIR holds a Curiodex.db, for instance one filled by
//   make-items 100000 items.csv
//   curiodex-cli --data-dir DIR create Big
//   curiodex-cli --data-dir DIR import Big items.csv

#include "statistics/StatisticsQuery.h"
#include "statistics/ChartFigureView.h"
#include "statistics/TStatisticsForm.h"
#include "store/Schema.h"
#include "store/TDataModule1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <cstdio>

using StatisticsChoice::Grouping;

namespace {

// The best of the runs, in milliseconds.
double shellMilliseconds(const QString &database, const QString &sql, int runs)
{
    QString script = QStringLiteral(".timer on\n");
    for (int i = 0; i < runs; ++i)
        script += sql + QStringLiteral(";\n");
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), database});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    static const QRegularExpression timer(QStringLiteral("Run Time: real ([0-9.]+)"));
    double best = -1;
    auto matches = timer.globalMatch(out);
    while (matches.hasNext()) {
        const double seconds = matches.next().captured(1).toDouble();
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best * 1000;
}

QString shellSql(const Grouping &grouping, const QString &collection)
{
    QString quoted = collection;
    quoted.replace(u'\'', QStringLiteral("''"));
    const QString column = Schema::quoted(grouping.column());
    return QStringLiteral("SELECT %1, COUNT(*), SUM(RetailPrice), SUM(PurchasePrice), SUM(CurrentValue), "
                          "SUM(InsuredValue) FROM Collection WHERE +Collection = '%2' COLLATE NOCASE GROUP BY %1 COLLATE NOCASE")
        .arg(column, quoted);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_statistics DATA_DIR COLLECTION [RUNS]\n");
        return 2;
    }
    const QString collection = args.at(2);
    const int runs = args.size() > 3 ? args.at(3).toInt() : 5;
    TDataModule1 dm(args.at(1));
    QString error;
    if (!dm.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    dm.LoadFieldLayout(collection);
    const StatisticsQuery query(dm.database(), collection);
    const auto summary = query.summary(&error);
    if (!summary) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld items in %s, best of %d runs\n\n", summary->count, qPrintable(collection), runs);
    std::printf("%-16s %7s | %12s %12s %7s | %12s\n", "grouping", "groups", "curiodex ms", "sqlite3 ms", "ratio",
                "window ms");

    TStatisticsForm form(nullptr, collection);
    form.resize(1200, 800);
    form.show();
    const QList<Grouping> groupings{Grouping::byField(2),       Grouping::byField(1),  Grouping::byField(10),
                                    Grouping::byField(12),      Grouping::byField(29), {Grouping::Kind::PurchaseYear},
                                    {Grouping::Kind::ValueYear}};
    for (const Grouping &grouping : groupings) {
        double best = -1;
        qsizetype groups = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            const auto result = query.groups(grouping, &error);
            const double ms = timer.nsecsElapsed() / 1e6;
            if (!result) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            groups = result->size();
            best = best < 0 ? ms : std::min(best, ms);
        }
        const double shell = shellMilliseconds(dm.databasePath(), shellSql(grouping, collection), runs);
        // The window: choosing the grouping until the chart is drawn (from another grouping each time).
        double window = -1;
        for (int i = 0; i < runs; ++i) {
            const QString other =
                grouping == Grouping::byField(12) ? QStringLiteral("Series") : QStringLiteral("Location");
            form.GroupingBox->setCurrentIndex(form.GroupingBox->findData(other));
            QElapsedTimer timer;
            timer.start();
            form.GroupingBox->setCurrentIndex(form.GroupingBox->findData(StatisticsChoice::keyOf(grouping)));
            form.ChartView1->repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            window = window < 0 ? ms : std::min(window, ms);
        }
        std::printf("%-16s %7lld | %12.1f %12.1f %7.2f | %12.1f\n", qPrintable(StatisticsChoice::keyOf(grouping)),
                    qlonglong(groups), best, shell, shell > 0 ? best / shell : 0.0, window);
    }
    if (args.size() > 4) {
        // Pictures of the window: the grouping by Manufacturer, a bar chart, then a pie chart in a dark palette.
        form.GroupingBox->setCurrentIndex(form.GroupingBox->findData(QStringLiteral("Manufacturer")));
        form.MeasureBox->setCurrentIndex(form.MeasureBox->findData(QStringLiteral("current")));
        form.KindBox->setCurrentIndex(form.KindBox->findData(QStringLiteral("bar")));
        auto shoot = [&](const QString &name) {
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            QScreen *screen = form.screen();
            const QPixmap picture =
                QGuiApplication::platformName() == u"xcb" && screen
                    ? screen->grabWindow(0, form.frameGeometry().x(), form.frameGeometry().y(),
                                         form.frameGeometry().width(), form.frameGeometry().height())
                    : form.grab();
            picture.save(args.at(4) + u'/' + name);
        };
        shoot(QStringLiteral("statistics-light.png"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 32));
        dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(55, 55, 58));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(60, 110, 180));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::Mid, QColor(90, 90, 90));
        QApplication::setPalette(dark);
        form.KindBox->setCurrentIndex(form.KindBox->findData(QStringLiteral("pie")));
        shoot(QStringLiteral("statistics-dark.png"));
    }
    return 0;
}
