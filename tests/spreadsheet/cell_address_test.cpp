/*
 * Checks A1 notation both ways. A CellAddress is {row, column} counted from 0, so {9, 25} is Z10
 * and {1048575, 16383} is XFD1048576. Parsing accepts lowercase letters and refuses empty,
 * partial, reordered, spaced or oversized references.
 */
#include "spreadsheet/cell_address.h"

#include <gtest/gtest.h>

namespace {

using spreadsheet::CellAddress;

TEST(CellAddress, WritesAndReadsA1Notation) {
    struct Case {
        CellAddress address;
        const char* text;
    };
    for (const Case& c : {Case{{0, 0}, "A1"}, Case{{9, 25}, "Z10"}, Case{{0, 26}, "AA1"},
                          Case{{65535, 255}, "IV65536"}, Case{{1048575, 16383}, "XFD1048576"}}) {
        EXPECT_EQ(spreadsheet::a1(c.address), c.text);
        EXPECT_EQ(spreadsheet::parseA1(c.text), c.address) << c.text;
    }
    EXPECT_EQ(spreadsheet::parseA1("ab10"), (CellAddress{9, 27}));
}

TEST(CellAddress, RefusesWhatIsNotAReference) {
    for (const char* text : {"", "A", "1", "A0", "1A", "A1B", "A 1", "AAAAAAAAAAAAAAAA1", "A99999999999"})
        EXPECT_FALSE(spreadsheet::parseA1(text).has_value()) << text;
}

} // namespace
