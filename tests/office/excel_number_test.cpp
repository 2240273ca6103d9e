// The number texts of the workbook: the same as the plain search that tries
// every precision up to fifteen digits, on a million values of every kind.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/office/excel_internal.h"

namespace {

// The plain search: of the %g texts at 1 to 15 digits that read back as the
// fifteen-digit value, the shortest (the fifteen-digit one on a tie).
std::string ByEveryPrecision(double v)
{
    char buf[64];
    auto text = [&](int digits) {
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
        return std::string(buf, r.ptr);
    };
    auto value = [](const std::string& t) {
        double d = 0;
        std::from_chars(t.data(), t.data() + t.size(), d);
        return d;
    };
    std::string best = text(15);
    const double target = value(best);
    for (int digits = 1; digits < 15; ++digits) {
        std::string t = text(digits);
        if (t.size() < best.size() && value(t) == target)
            best = t;
    }
    return best;
}

double Parse(const std::string& t)
{
    double d = 0;
    std::from_chars(t.data(), t.data() + t.size(), d);
    return d;
}

// A decimal of exactly `digits` significant digits (the last one not 0) at 10^exponent.
double Decimal(std::mt19937_64& rng, int digits, int exponent)
{
    std::string m(1, char('1' + rng() % 9));
    for (int i = 1; i < digits; ++i)
        m += char('0' + rng() % 10);
    if (digits > 1)
        m.back() = char('1' + rng() % 9);
    return Parse(m.substr(0, 1) + "." + m.substr(1) + "e" + std::to_string(exponent));
}

std::vector<double> Values()
{
    std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.1, 0.0001, 0.00001, 0.00012, 100000.0, 1e14, 1e15, 1e16,
                             123456789012345.0, 999999999999999.0, 9999999999999999.0, 999999999999999.4,
                             999999999999999.6, 0.30000000000000004, 966.4000000000001, 9664 * 0.1,
                             std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int e = -30; e <= 30; ++e)
        for (const char* m : {"1", "1.5", "9.99999999999999", "9.999999999999995", "9.9999999999999995",
                              "1.000000000000005", "1.23456789012345"})
            v.push_back(Parse(m + std::string("e") + std::to_string(e)));
    std::mt19937_64 rng(20270105);
    while (v.size() < 1000000) {
        const bool negative = rng() % 2;
        double x = 0;
        switch (rng() % 7) {
        case 0: // any finite bit pattern: tiny, huge and subnormal alike
            do
                x = std::bit_cast<double>(std::uint64_t(rng()));
            while (!std::isfinite(x));
            break;
        case 1: // integers of 1 to 17 digits
            x = double(rng() % 100000000000000000ULL >> (rng() % 57));
            break;
        case 2: // exactly 1 to 17 significant digits, at a modest exponent
            x = Decimal(rng, 1 + int(rng() % 17), int(rng() % 41) - 20);
            break;
        case 3: // 15, 16 and 17 digits, where the rounding to fifteen decides
            x = Decimal(rng, 15 + int(rng() % 3), int(rng() % 61) - 30);
            break;
        case 4: // sums and products of the export's own kind: levels, steps, fractions of a page
            x = double(rng() % 20000) * 0.1 + double(rng() % 100) * 0.01;
            break;
        case 5: // quotients, as the shape anchors in fractions of the chart
            x = double(rng() % 842) / double(1 + rng() % 842);
            break;
        case 6: // a 15-digit decimal's neighbours, a few ulps away
            x = Decimal(rng, 1 + int(rng() % 15), int(rng() % 31) - 15);
            for (int k = int(rng() % 4); k > 0; --k)
                x = std::nextafter(x, rng() % 2 ? 0.0 : 1e300);
            break;
        }
        v.push_back(negative ? -x : x);
    }
    return v;
}

TEST(ExcelNumbers, SameTextsAsTheSearchOverEveryPrecision)
{
    int differing = 0;
    for (double x : Values()) {
        const std::string want = ByEveryPrecision(x), got = office::Num(x);
        if (got != want && ++differing <= 20)
            ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << ": " << got << " instead of " << want;
    }
    EXPECT_EQ(differing, 0);
}

TEST(ExcelNumbers, FifteenDigitsAndTheShorterForm)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {9664 * 0.1, "966.4"}, {0.1 + 0.2, "0.3"}, {100000.0, "1e+05"}, {123456.0, "123456"},
        {0.0001, "0.0001"},    {0.00001, "1e-05"}, {1e15, "1e+15"},     {123456789012345678.0, "1.23456789012346e+17"},
        {-2.5, "-2.5"},        {-0.0, "-0"},       {0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(office::Num(c.v), c.text) << c.text;
}

} // namespace
