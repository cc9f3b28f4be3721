// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/IndexLetter.h"

#include <QString>

namespace {

// Latin letters that do not decompose into a base letter and marks, by the letter they count as.
struct Fold
{
    char16_t letter;
    const char16_t *letters;
};
constexpr Fold Folds[] = {{u'A', u"Ææ"},   {u'D', u"ÐðĐđ"}, {u'H', u"Ħħ"},   {u'I', u"ı"},  {u'K', u"ĸ"},
                          {u'L', u"ŁłĿŀ"}, {u'N', u"Ŋŋ"},   {u'O', u"ØøŒœ"}, {u'S', u"ßẞ"}, {u'T', u"ÞþŦŧ"}};

} // namespace

namespace IndexLetter {

QChar of(QStringView name)
{
    if (name.isEmpty())
        return {};
    const qsizetype length = name.size() > 1 && name.at(0).isHighSurrogate() ? 2 : 1;
    // The base letter of a composed one (É is E and an acute accent, Ǿ is Ø and one), or of a
    // compatibility form (a full-width Ａ is A).
    const QChar base = name.first(length).toString().normalized(QString::NormalizationForm_KD).at(0);
    if (base.unicode() < 0x80)
        return base.isLetter() ? base.toUpper() : QChar();
    for (const Fold &fold : Folds) {
        if (QStringView(fold.letters).contains(base))
            return QChar(fold.letter);
    }
    return {};
}

} // namespace IndexLetter
