#include "meter/vber.h"

#include <gtest/gtest.h>

namespace {

TEST(VberEstimate, TableOfCodes)
{
    Rellenar_Tabla_vBER();
    struct Case { std::uint16_t code; std::uint8_t type; int vber; };
    const Case cases[] = {
        // no measurement
        {0, 10, 0}, {0, 12, 0},
        // BER COFDM: fixed results
        {354, 10, 800}, {25, 10, 800}, {215, 10, 800}, {199, 10, 0}, {2, 10, 800},
        // BER COFDM: each class at both of its limits; the mantissa from the table
        {216, 10, 849}, {220, 10, 873},
        {221, 10, 763}, {240, 10, 719},
        {241, 10, 66}, {250, 10, 65},   // single-digit entries lose their leading zero
        {251, 10, 517}, {260, 10, 54},
        {256, 10, 50},                  // entry 0
        {261, 10, 323}, {299, 10, 321},
        // BER QPSK
        {312, 12, 500}, {254, 12, 438},
        // exponent chosen, no entry of their own: the nearest end of the table
        {120, 12, 449}, {25, 12, 449}, {205, 12, 449}, {2543, 10, 521}, {29999, 10, 321},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calculo_vBER(c.code, c.type), c.vber) << "code " << c.code << " type " << int(c.type);
}

TEST(VberEstimate, TableHoldsItsFixedValues)
{
    Rellenar_Tabla_vBER();
    const int first[] = {49, 26, 71, 72, 73, 63, 23, 21};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Tabla_vBER[i], first[i]);
    EXPECT_EQ(Tabla_vBER[47], 0);
    EXPECT_EQ(Tabla_vBER[83], 21);
}

} // namespace
