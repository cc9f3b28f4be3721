// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layout/ReportDefinitionJson.h"

#include <QJsonDocument>
#include <QTest>

// Report definitions as stored: everything written comes back the same, byte for byte; damaged
// documents are refused with a message that says where, and leave the definition as it was.
class TestReportDefinitionJson : public QObject
{
    Q_OBJECT

    static QByteArray bytes(const ReportDefinition &d)
    {
        // Compact output leaves no whitespace that could differ, so comparing bytes checks every
        // field and its order.
        return QJsonDocument(ReportDefinitionJson::toJson(d)).toJson(QJsonDocument::Compact);
    }

    // Something other than the default in every field there is.
    static ReportDefinition everything()
    {
        // Each field is set to something other than its default, so a field that is lost or
        // defaulted on the way back changes the bytes.
        ReportDefinition d;
        d.title = QStringLiteral("Everything");
        d.page.paper = QPageSize::A4;
        d.page.orientation = QPageLayout::Landscape;
        // A bottom margin of 1/3 has no exact binary form, so comparing it exactly shows that
        // doubles survive the text form.
        d.page.margins = QMarginsF(0.25, 0.5, 0.75, 1.0 / 3);
        // The first group sets all four flags; the second keeps every default except its column.
        d.groups = {ReportGroup{QStringLiteral("Country"), true, true, true, true},
                    ReportGroup{QStringLiteral("City")}};
        d.groupColumn = QStringLiteral("Old");
        // The label text holds quotes and a letter beyond ASCII, so escaping and encoding are part
        // of the round trip.
        ReportElement label = ReportElement::fixed(QStringLiteral("Label \"quoted\" é"), 0.1, 0.2, true);
        label.name = QStringLiteral("Label1");
        label.box.setSize(QSizeF(1.5, 0.3));
        label.style = {QStringLiteral("Courier"), 12.5, true, true, true, QColor(10, 20, 30)};
        // A background with alpha 128 checks that transparency is stored as well as colour.
        label.background = QColor(200, 100, 50, 128);
        label.border = {ReportBorder::Left | ReportBorder::Bottom, 0.5, Qt::red};
        label.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        label.wordWrap = true;
        label.stretch = true;
        label.format = {ReportDisplayFormat::Kind::Date, QStringLiteral("dd MMM yyyy"), 0};
        ReportElement calc = ReportElement::value(ReportElement::Kind::Calculation, QStringLiteral("Value"), 2, 0);
        calc.aggregate = ReportElement::Aggregate::Average;
        calc.scope = ReportElement::Scope::Page;
        ReportElement system = ReportElement::value(ReportElement::Kind::SystemVariable, {}, 0, 0);
        system.variable = ReportElement::System::PageNofM;
        ReportElement shape = ReportElement::value(ReportElement::Kind::Shape, {}, 0, 0);
        shape.shape = {ReportShape::Kind::Ellipse, Qt::blue, 2.25, Qt::yellow};
        ReportElement expression = ReportElement::value(ReportElement::Kind::Calculated, {}, 0, 0);
        expression.expression = QStringLiteral("[Purchase Price] * 2");
        // fileName and column2 are set on a calculated element, so they must round trip on an
        // element kind that does not use them here.
        expression.fileName = QStringLiteral("/pictures/a.jpg");
        expression.column2 = QStringLiteral("Series");
        ReportElement region = ReportElement::value(ReportElement::Kind::Region, {}, 0, 0);
        // A region with children checks that nested elements are written and read back.
        region.children = {label, shape};
        ReportBand detail;
        detail.kind = ReportBand::Kind::Detail;
        detail.height = 0.75;
        detail.printed = false;
        detail.keepTogether = false;
        detail.newPageBefore = true;
        detail.newPageAfter = true;
        detail.columns = 3;
        detail.columnWidth = 2.5;
        detail.columnSpacing = 0.125;
        detail.elements = {label, calc, system, shape, expression, region};
        ReportBand footer;
        footer.kind = ReportBand::Kind::GroupFooter;
        footer.group = 1;
        d.bands = {detail, footer};
        return d;
    }

private Q_SLOTS:
    void roundTripIsExact()
    {
        // The definition is written, read back and written again, and both writings must match
        // byte for byte.
        const QByteArray written = bytes(everything());
        ReportDefinition read;
        QString error;
        QVERIFY2(ReportDefinitionJson::fromJson(QJsonDocument::fromJson(written).object(), &read, &error),
                 qPrintable(error));
        QCOMPARE(bytes(read), written);
        // Spot checks that the values, not only the bytes, came back.
        QCOMPARE(read.groups.first().repeatHeaderOnNewPage, true);
        // Element 5 is the region, and its child 1 is the ellipse with the yellow fill.
        QCOMPARE(read.bands.first().elements.at(5).children.at(1).shape.fillColor, QColor(Qt::yellow));
        QCOMPARE(read.bands.first().elements.first().background.alpha(), 128);
        QCOMPARE(read.bands.first().elements.first().alignment, Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(read.page.margins.bottom(), 1.0 / 3);
        // A default definition is an empty object, and an empty object a default definition.
        QCOMPARE(bytes(ReportDefinition()), QByteArray("{}"));
    }

    void damagedDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        // Messages name places from 1, joined from the outside in, as in "Band 1, element 1,
        // element 1, style".
        QTest::newRow("bands not a list") << QByteArray(R"({"bands": {}})") << "\"bands\" should be a list.";
        QTest::newRow("band not an object") << QByteArray(R"({"bands": [1]})") << "Band 1 should be an object.";
        QTest::newRow("band without kind") << QByteArray(R"({"bands": [{}]})") << "Band 1: \"kind\" is missing.";
        QTest::newRow("unknown band kind")
            << QByteArray(R"({"bands": [{"kind": "footnote"}]})") << "Band 1: the kind \"footnote\" is not known.";
        // A height written as text "1" is refused: it must be a number, and from 0 to 100.
        QTest::newRow("height a text") << QByteArray(R"({"bands": [{"kind": "detail", "height": "1"}]})")
                                       << "Band 1: \"height\" should be a number from 0 to 100.";
        QTest::newRow("unknown element kind")
            << QByteArray(R"({"bands": [{"kind": "detail", "elements": [{"kind": "label"}, {"kind": "chart"}]}]})")
            << "Band 1, element 2: the kind \"chart\" is not known.";
        QTest::newRow("nested element fault")
            << QByteArray(R"({"bands": [{"kind": "detail", "elements": [{"kind": "region", "children": [{"kind": )"
                          R"("label", "style": {"bold": 1}}]}]}]})")
            << "Band 1, element 1, element 1, style: \"bold\" should be true or false.";
        QTest::newRow("box of three") << QByteArray(R"({"bands": [{"kind": "detail", "elements": [{"kind": "label", )"
                                                    R"("box": [1, 2, 3]}]}]})")
                                      << "Band 1, element 1: \"box\" should be a list of 4 numbers.";
        QTest::newRow("bad colour") << QByteArray(R"({"bands": [{"kind": "detail", "elements": [{"kind": "label", )"
                                                  R"("background": "purplish"}]}]})")
                                    << "Band 1, element 1: \"background\" should be a colour such as \"#336699\".";
        // Zero columns is below the allowed range of 1 to 50.
        QTest::newRow("columns zero") << QByteArray(R"({"bands": [{"kind": "detail", "columns": 0}]})")
                                      << "Band 1: \"columns\" should be a whole number from 1 to 50.";
        QTest::newRow("group without column")
            << QByteArray(R"({"groups": [{"keepTogether": true}]})") << "Group 1: \"column\" is missing.";
        QTest::newRow("unknown paper") << QByteArray(R"({"page": {"paper": "Napkin"}})")
                                       << "Page: the paper \"Napkin\" is not known.";
        QTest::newRow("unknown aggregate")
            << QByteArray(R"({"bands": [{"kind": "summary", "elements": [{"kind": "dataCalculation", )"
                          R"("aggregate": "median"}]}]})")
            << "Band 1, element 1: the aggregate \"median\" is not known.";
        // Documents far beyond any real layout are refused before they are built.
        const auto repeated = [](const QByteArray &piece, int times) {
            // Joins the given number of copies of a piece with commas, to build long lists.
            QByteArrayList pieces(times, piece);
            return pieces.join(',');
        };
        // 20,001 labels in one band pass the limit of 20,000 elements.
        QTest::newRow("too many elements")
            << (R"({"bands": [{"kind": "detail", "elements": [)" + repeated(R"({"kind": "label"})", 20001) + "]}]}")
            << "Band 1: the document holds more than 20,000 elements, the most it may hold.";
        // Each band holds one region with 99 labels, 100 elements in all. The first 200 bands
        // reach exactly 20,000, so band 201 is the one that passes the limit.
        QTest::newRow("too many elements over bands")
            << (R"({"bands": [)" + repeated(R"({"kind": "detail", "elements": [{"kind": "region", "children": [)" +
                                                repeated(R"({"kind": "label"})", 99) + "]}]}",
                                            201) +
                "]}")
            << "Band 201: the document holds more than 20,000 elements, the most it may hold.";
        // 501 bands pass the limit of 500, and this message names no band.
        QTest::newRow("too many bands") << (R"({"bands": [)" + repeated(R"({"kind": "detail"})", 501) + "]}")
                                        << "The document holds more than 500 bands, the most it may hold.";
    }
    void damagedDocuments()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        // The definition starts full, so a failed read that cleared or changed any field would
        // show in the bytes.
        ReportDefinition d = everything();
        const QByteArray before = bytes(d);
        QString error;
        // The read must fail and the error must match the expected message exactly.
        QVERIFY(!ReportDefinitionJson::fromJson(QJsonDocument::fromJson(document).object(), &d, &error));
        QCOMPARE(error, message);
        // Even on failure partway through, the definition keeps its earlier bytes.
        QCOMPARE(bytes(d), before);
    }
};

// The tests need no windows, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestReportDefinitionJson)
#include "TestReportDefinitionJson.moc"
