// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/FieldBoxCatalogue.h"

#include "store/FieldCatalogue.h"

#include <array>

namespace FieldBoxCatalogue {
namespace {

// Captions for the data field numbers below FirstPageTwoField, indexed by field number; the empty
// entries 16 and 18 are the measure units, which have no caption.
constexpr std::array<const char *, FieldCatalogue::FirstPageTwoField> FirstPageCaptions{
    "Name (Text)",
    "Series (List)",
    "Manufacturer (List)",
    "Retail Price (Money)",
    "Purchase Price (Money)",
    "Current Value (Money)",
    "Insured Value (Money)",
    "Purchased From (Text)",
    "Purchase Date (Text)",
    "Date Valued (Text)",
    "Item Condition (List)",
    "Box Condition (List)",
    "Location (List)",
    "Color (List)",
    "Date Produced (Text)",
    "Dimensions (Text)",
    "",
    "Weight (Text)",
    "",
    "Material (List)",
    "Limited Edition (Checkbox)",
};

} // namespace

// Field numbers 3 to 6 and 33 to 39 get 121, 16 and 18 get 49, and everything else, out-of-range
// numbers included, gets 161.
int width(int number)
{
    if ((number >= 3 && number <= 6) || (number >= 33 && number <= 39))
        return 121;
    if (number == 16 || number == 18)
        return 49;
    return 161;
}

QString caption(int number)
{
    if (number >= 0 && number < FieldCatalogue::FirstPageTwoField)
        return QString::fromLatin1(FirstPageCaptions[size_t(number)]);
    struct Run
    {
        int first, last;
        const char *stem;
    };
    // Later fields are named by their run and place in it: 38 falls in 37 to 39, so it gives
    // "Money" plus 38 - 37 + 1, that is "Money2".
    for (const Run &run : {Run{21, 27, "Text"}, Run{28, 32, "List"}, Run{33, 36, "Number"}, Run{37, 39, "Money"},
                           Run{40, 42, "Date"}, Run{43, 45, "CheckBox"}})
        if (number >= run.first && number <= run.last)
            return QString::fromLatin1(run.stem) + QString::number(number - run.first + 1);
    // Numbers outside every run give an empty caption, so hasCaption is false for them.
    return {};
}

bool hasCaption(int number)
{
    return !caption(number).isEmpty();
}

bool isBold(int number)
{
    return number == 0;
}

bool isReadOnly(int number)
{
    return number == 16 || number == 18;
}

QString fixedLabel(int number)
{
    if (number == 16)
        return QStringLiteral("DMeasure");
    if (number == 18)
        return QStringLiteral("WMeasure");
    return {};
}

} // namespace FieldBoxCatalogue
