// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RowReadAhead.h"

namespace {

struct Row
{
    int number = 0;
    QStringList values;
};

} // namespace

void RowReadAhead::forEach(const ItemImporter::RowSource &source, const ItemImporter::RowVisitor &visit)
{
    // Each value is copied into the row's own text on the reading thread, so batch rows are filled
    // again into their kept buffers; the visitor ignores the look-ahead row.
    forEachPrepared<Row>(
        source,
        [](int number, const QStringList &values, Row &row) {
            row.number = number;
            row.values.resize(values.size());
            for (qsizetype i = 0; i < values.size(); ++i) {
                const QString &value = values.at(i);
                // A null value is kept null, told apart from an empty one.
                if (value.isNull())
                    row.values[i] = QString();
                else
                    row.values[i].setUnicode(value.constData(), value.size());
            }
        },
        [&](const Row &row, const Row *) { return visit(row.number, row.values); });
}
