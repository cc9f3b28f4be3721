// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/VisibleLengthValidator.h"

#include <QLineEdit>
#include <QTest>

class TestVisibleLengthValidator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typingAndPasting_data();
    void typingAndPasting();
};

void TestVisibleLengthValidator::typingAndPasting_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");

    const QString emoji = QStringLiteral("😀");
    // Each emoji is two UTF-16 units, so 20 of them are 40 units but only 20 characters, under the
    // limit of 30, and all are kept.
    QTest::newRow("20 emoji in a field of 30") << "" << 0 << emoji.repeated(20) << emoji.repeated(20);
    // Of 40 pasted emoji, only the first 30 fit in the empty field.
    QTest::newRow("pasted past the limit: its end is dropped") << "" << 0 << emoji.repeated(40) << emoji.repeated(30);
    QTest::newRow("typed into a full field: the typed letter is dropped")
        << emoji.repeated(30) << 2 << "x" << emoji.repeated(30);
    // 28 letters plus 3 inserted at position 4 would make 31, so only "bc" goes in and the letters
    // after the cursor stay.
    QTest::newRow("pasted into the middle: what does not fit is dropped")
        << QString(28, u'a') << 4 << "bcd" << QString(4, u'a') + "bc" + QString(24, u'a');
    const QString accented = QStringLiteral("e\u0301");
    // An e with a combining acute accent is two code points but counts as one character, so 31 of
    // them are cut to 30.
    QTest::newRow("accented letters") << "" << 0 << accented.repeated(31) << accented.repeated(30);
    // 2 kept plus 29 inserted make 31, so the last inserted character is dropped.
    QTest::newRow("CJK") << QStringLiteral("東京") << 2 << QStringLiteral("都").repeated(29)
                         << QStringLiteral("東京") + QStringLiteral("都").repeated(28);
}

// An edit limited to 30 characters, as the item form's text fields are.
void TestVisibleLengthValidator::typingAndPasting()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, inserted);
    QFETCH(QString, after);

    QLineEdit edit;
    VisibleLengthValidator::limit(&edit, 30);
    edit.setText(before);
    edit.setCursorPosition(cursor);
    // insert goes through the validator as typing or pasting does.
    edit.insert(inserted);
    QCOMPARE(edit.text(), after);
    QVERIFY(edit.hasAcceptableInput());
}

QTEST_MAIN(TestVisibleLengthValidator)
#include "TestVisibleLengthValidator.moc"
