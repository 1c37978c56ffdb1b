/*
 * Checks the digit test over a table of texts: digits with dot points pass, even with a leading
 * point or several points. Signs, commas, spaces, exponents, hex letters and non-ASCII digits
 * fail.
 */
#include "core/NumberTest.h"

#include <gtest/gtest.h>

namespace {

TEST(IsNumberTest, AcceptsOnlyDigitsAndPoints) {
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"12", true},   {"12.5", true}, {".5", true},   {"1.2.3", true}, {"", true},
        {"-1", false},  {"+1", false},  {"1,5", false}, {" 5", false},   {"5 ", false},
        {"1e5", false}, {"ff", false},  {"١٢", false}, // Arabic-Indic digits are digits, not ours
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNumber(QString::fromUtf8(c.text)), c.number) << '"' << c.text << '"';
}

} // namespace
