// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpressionNumber.h"

#include <cmath>
#include <limits>

namespace {

// Wide enough for two aligned mantissas, a product of two mantissas or a mantissa times 10^18.
using Wide = __int128;

// The range is kept symmetric: -Largest is used instead of qint64's minimum.
constexpr Wide Largest = std::numeric_limits<qint64>::max();

// For n up to 38 the result still fits in __int128.
Wide power10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Symmetric, so that negating an exact number never overflows.
bool fitsInt64(Wide v)
{
    // Excluding qint64's minimum means negated() can never overflow an exact mantissa.
    return v >= -Largest && v <= Largest;
}

// v / d rounded half away from zero; d is not zero.
Wide roundedDiv(Wide v, Wide d)
{
    // After this step only v's sign decides the rounding direction.
    if (d < 0) {
        v = -v;
        d = -d;
    }
    Wide q = v / d;
    // r is the absolute remainder, and r >= d - r means 2r >= d without computing 2r. For example,
    // roundedDiv(-25, 10): q = -2, r = 5, so q becomes -3.
    const Wide r = v % d < 0 ? -(v % d) : v % d;
    if (r >= d - r)
        q += v < 0 ? -1 : 1;
    return q;
}

std::optional<Money> moneyOf(Wide units)
{
    // A mantissa of qint64's minimum is rejected here too.
    if (!fitsInt64(units))
        return std::nullopt;
    return Money::fromUnits(static_cast<qint64>(units));
}

std::optional<Money> moneyOf(long double units)
{
    // 9.2e18 is just below qint64's maximum, so llround cannot overflow. The negated form also
    // rejects NaN, because any comparison with NaN is false.
    if (!(std::fabs(units) < 9.2e18L))
        return std::nullopt;
    return Money::fromUnits(std::llround(units));
}

} // namespace

// The exact number mantissa / 10^scale, with decimals rounded away until it fits; a double when even
// the whole part does not fit.
static ReportExpressionNumber make(Wide mantissa, int scale)
{
    // Trailing zeros are stripped first, so equal values share one form. For example, (150, 2)
    // becomes (15, 1).
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    // Then decimals are rounded away one at a time while there are more than 18 or the mantissa
    // does not fit. For example, (1234567, 20) becomes (12346, 18).
    while (scale > 0 && (scale > ReportExpressionNumber::MaxScale || !fitsInt64(mantissa))) {
        mantissa = roundedDiv(mantissa, 10);
        --scale;
    }
    // Only a whole part beyond 64 bits falls back to a double.
    if (!fitsInt64(mantissa))
        return ReportExpressionNumber::fromDouble(static_cast<double>(mantissa));
    // This call cannot come back here: scale is at most MaxScale and the mantissa is never
    // qint64's minimum.
    return ReportExpressionNumber::fromDecimal(static_cast<qint64>(mantissa), scale);
}

ReportExpressionNumber ReportExpressionNumber::fromInteger(qint64 value)
{
    return make(value, 0);
}

ReportExpressionNumber ReportExpressionNumber::fromDecimal(qint64 mantissa, int scale)
{
    // A negative scale multiplies the mantissa up. The exponent is capped at 18 so the product
    // stays within 128 bits.
    if (scale < 0)
        return make(Wide(mantissa) * power10(std::min(-scale, 18)), 0);
    // These two cases are passed to make to be brought into range.
    if (mantissa == std::numeric_limits<qint64>::min() || scale > MaxScale)
        return make(mantissa, scale);
    // This path keeps the scale exactly as given, trailing zeros included.
    ReportExpressionNumber n;
    n.m_mantissa = mantissa;
    n.m_scale = scale;
    return n;
}

ReportExpressionNumber ReportExpressionNumber::fromDouble(double value)
{
    if (std::isfinite(value) && std::fabs(value) < 9.0e18) {
        // The shortest decimal text makes 0.1 the exact decimal 1/10. The magnitude is used
        // because fromText rejects a sign, and the sign is put back afterwards.
        const QString digits = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
        if (const auto exact = fromText(digits))
            return value < 0 ? exact->negated() : *exact;
    }
    ReportExpressionNumber n;
    n.m_exact = false;
    n.m_double = value;
    return n;
}

std::optional<ReportExpressionNumber> ReportExpressionNumber::fromText(QStringView text)
{
    // Once the mantissa reaches 10^36, further digits only mark the number as huge, so the
    // mantissa never overflows.
    static const Wide Limit = power10(36);
    Wide mantissa = 0;
    int scale = 0;
    int firstDropped = -1;
    bool point = false;
    bool digits = false;
    bool huge = false;
    for (const QChar c : text) {
        if (c == u'.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        const int digit = c.unicode() - u'0';
        // Decimals past the 18th are dropped. Only the first of them is kept, for rounding.
        if (point && scale >= MaxScale) {
            if (firstDropped < 0)
                firstDropped = digit;
        } else if (mantissa >= Limit) {
            huge = true;
        } else {
            mantissa = mantissa * 10 + digit;
            scale += point ? 1 : 0;
        }
    }
    if (!digits)
        return std::nullopt;
    if (huge) {
        // A huge text is read as a double. If that fails or overflows, the number becomes
        // infinite.
        bool ok = false;
        const double value = text.toString().toDouble(&ok);
        ReportExpressionNumber n;
        n.m_exact = false;
        n.m_double = ok && std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
        return n;
    }
    // The mantissa is never negative here, so adding one rounds half away from zero. For example,
    // 18 sevens after the point followed by a 5 gain 1 in the last place.
    if (firstDropped >= 5)
        ++mantissa;
    return make(mantissa, scale);
}

bool ReportExpressionNumber::isFinite() const
{
    return m_exact || std::isfinite(m_double);
}

bool ReportExpressionNumber::isZero() const
{
    return m_exact ? m_mantissa == 0 : m_double == 0;
}

bool ReportExpressionNumber::isNegative() const
{
    return m_exact ? m_mantissa < 0 : m_double < 0;
}

std::optional<qint64> ReportExpressionNumber::toInteger() const
{
    if (m_exact && m_scale == 0)
        return m_mantissa;
    return std::nullopt;
}

double ReportExpressionNumber::toDouble() const
{
    if (!m_exact)
        return m_double;
    if (m_scale == 0)
        return static_cast<double>(m_mantissa);
    // An exact decimal is converted through its C-locale text, so 0.3 becomes the double nearest
    // to 0.3.
    return toString(QLocale::c()).toDouble();
}

ReportExpressionNumber ReportExpressionNumber::plus(const ReportExpressionNumber &other) const
{
    // If either side is a double, the whole result is computed as a double.
    if (!m_exact || !other.m_exact)
        return fromDouble(toDouble() + other.toDouble());
    const int scale = std::max(m_scale, other.m_scale);
    // The mantissas are aligned to the larger scale before adding. 0.1 + 0.25 becomes 10 + 25 at
    // scale 2, which is 0.35.
    return make(Wide(m_mantissa) * power10(scale - m_scale) + Wide(other.m_mantissa) * power10(scale - other.m_scale),
                scale);
}

ReportExpressionNumber ReportExpressionNumber::minus(const ReportExpressionNumber &other) const
{
    return plus(other.negated());
}

ReportExpressionNumber ReportExpressionNumber::times(const ReportExpressionNumber &other) const
{
    if (!m_exact || !other.m_exact)
        return fromDouble(toDouble() * other.toDouble());
    // A product of two 64-bit mantissas fits in 128 bits. The scales can add up to 36, and make
    // rounds the result back to at most 18.
    return make(Wide(m_mantissa) * other.m_mantissa, m_scale + other.m_scale);
}

ReportExpressionNumber ReportExpressionNumber::dividedBy(const ReportExpressionNumber &other) const
{
    if (!m_exact || !other.m_exact)
        return fromDouble(toDouble() / other.toDouble());
    // this / other = m1 * 10^(s2 - s1) / m2; computed to `scale` decimals, as many as the wide
    // numerator allows (at least the 18 the result can keep when the mantissa is large).
    int digits = 1;
    // Counts the dividend's decimal digits, so 12345 gives 5.
    for (qint64 m = m_mantissa; m >= 10 || m <= -10; m /= 10)
        ++digits;
    // The shift keeps mantissa × 10^shift below about 10^37 and the result's decimals at most
    // MaxScale. For 1 / 3: shift = min(18, 36) = 18, giving 333333333333333333 at scale 18.
    const int shift = std::min(MaxScale + other.m_scale - m_scale, 37 - digits);
    const int scale = shift + m_scale - other.m_scale;
    return make(roundedDiv(Wide(m_mantissa) * power10(shift), other.m_mantissa), std::max(scale, 0));
}

ReportExpressionNumber ReportExpressionNumber::negated() const
{
    ReportExpressionNumber n = *this;
    // Both fields are negated, whichever one is in use.
    n.m_mantissa = -m_mantissa;
    n.m_double = -m_double;
    return n;
}

ReportExpressionNumber ReportExpressionNumber::absolute() const
{
    return isNegative() ? negated() : *this;
}

ReportExpressionNumber ReportExpressionNumber::rounded(int digits) const
{
    // Digits beyond ±18 are clamped.
    digits = qBound(-MaxScale, digits, MaxScale);
    if (!m_exact) {
        // Doubles are only used beyond 64 bits, where they hold no decimals anyway.
        if (digits >= 0)
            return *this;
        // For a double, rounding to tens or hundreds divides by the power of ten, rounds, and
        // multiplies back.
        const double factor = std::pow(10.0, -digits);
        return fromDouble(std::round(m_double / factor) * factor);
    }
    // When the number already has no more decimals than asked for, it is returned unchanged.
    if (digits >= m_scale)
        return *this;
    // For example, 2.345 (2345 at scale 3) rounded to 2 digits: roundedDiv(2345, 10) = 235, giving
    // 2.35.
    const Wide whole = roundedDiv(m_mantissa, power10(m_scale - digits));
    // For negative digits the rounded whole is scaled back up. 1250 rounded to -2 gives 13, and
    // then 1300.
    return digits >= 0 ? make(whole, digits) : make(whole * power10(-digits), 0);
}

ReportExpressionNumber ReportExpressionNumber::floored() const
{
    if (!m_exact)
        return fromDouble(std::floor(m_double));
    if (m_scale == 0)
        return *this;
    // The scale is at most 18, so 10^scale fits in qint64.
    const qint64 divisor = static_cast<qint64>(power10(m_scale));
    qint64 whole = m_mantissa / divisor;
    // C++ division truncates toward zero, so a negative value with decimals steps down by one. For
    // example, -2.5 gives -2 and then -3.
    if (m_mantissa < 0 && m_mantissa % divisor != 0)
        --whole;
    return fromInteger(whole);
}

int ReportExpressionNumber::compare(const ReportExpressionNumber &other) const
{
    if (!m_exact || !other.m_exact) {
        const double a = toDouble();
        const double b = other.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const int scale = std::max(m_scale, other.m_scale);
    // Aligned to a common scale as in plus, so the comparison is exact.
    const Wide a = Wide(m_mantissa) * power10(scale - m_scale);
    const Wide b = Wide(other.m_mantissa) * power10(scale - other.m_scale);
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::optional<Money> ReportExpressionNumber::toMoney() const
{
    // Reuses multiply's single rounding step, applied to an amount of Money::Scale units.
    return multiply(Money::fromUnits(Money::Scale));
}

std::optional<Money> ReportExpressionNumber::multiply(Money amount) const
{
    if (!m_exact)
        return moneyOf(static_cast<long double>(amount.units()) * m_double);
    // For example, 10.0000 (100000 units) times 0.333 (333 at scale 3): 33300000 / 1000 = 33300
    // units, which is 3.33.
    const Wide product = Wide(amount.units()) * m_mantissa;
    // The product has 4 + m_scale decimals, of which the amount keeps 4.
    return moneyOf(roundedDiv(product, power10(m_scale)));
}

std::optional<Money> ReportExpressionNumber::divide(Money amount) const
{
    // A zero divisor gives nothing, the same as an overflow.
    if (isZero())
        return std::nullopt;
    if (!m_exact)
        return moneyOf(static_cast<long double>(amount.units()) / m_double);
    // For example, 10.0000 divided by 0.5 (5 at scale 1): 100000 × 10 / 5 = 200000 units, which is
    // 20.
    return moneyOf(roundedDiv(Wide(amount.units()) * power10(m_scale), m_mantissa));
}

QString ReportExpressionNumber::toString(const QLocale &locale) const
{
    if (!m_exact) {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(m_double, 'g', QLocale::FloatingPointShortest);
    }
    // The magnitude's digits. The mantissa is never qint64's minimum, so negating it is fine.
    QString digits = QString::number(m_mantissa < 0 ? -m_mantissa : m_mantissa);
    if (m_scale > 0) {
        // Left-padding leaves at least one digit before the point. A mantissa of 5 at scale 3
        // becomes "0005" and then "0.005".
        digits = digits.rightJustified(m_scale + 1, u'0');
        digits.insert(digits.size() - m_scale, locale.decimalPoint());
    }
    return m_mantissa < 0 ? locale.negativeSign() + digits : digits;
}

QVariant ReportExpressionNumber::toVariant() const
{
    if (m_exact && m_scale == 0)
        return QVariant(qlonglong(m_mantissa));
    return QVariant(toDouble());
}
