/*
 * Checks that splitSqlScript cuts a script into statements as isql would. Semicolons inside
 * literals, defaults and comments do not end a statement. SET TERM switches the terminator and is
 * not returned itself. A last statement without a terminator still counts.
 */
#include "db/SqlScript.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlScriptTest, SplitsLikeIsql) {
    const QString script =
        QStringLiteral("-- tables; not a statement\n"
                       "CREATE TABLE A (X VARCHAR(10) DEFAULT ';');\n"
                       "/* a; comment */ INSERT INTO A VALUES ('it''s; fine');\n"
                       "SET TERM ^ ;\n"
                       "CREATE PROCEDURE P AS BEGIN\n  INSERT INTO A VALUES ('x');\nEND^\n"
                       "-- back to normal\n"
                       "SET TERM ; ^\n"
                       "GRANT EXECUTE ON PROCEDURE P TO TARVIK;\n"
                       "INSERT INTO A VALUES ('ostatni')");
    const QStringList s = splitSqlScript(script);
    // Five statements are expected: CREATE TABLE, INSERT, CREATE PROCEDURE, GRANT and the final
    // INSERT. The leading comment and both SET TERM lines yield nothing.
    ASSERT_EQ(s.size(), 5) << s.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s[0].endsWith(QStringLiteral("DEFAULT ';')")));
    EXPECT_TRUE(s[1].endsWith(QStringLiteral("('it''s; fine')")));
    EXPECT_TRUE(s[2].startsWith(QStringLiteral("CREATE PROCEDURE P")));
    // The "^" terminator is stripped, while the procedure body's inner ";" stays inside the
    // statement.
    EXPECT_TRUE(s[2].endsWith(QStringLiteral("END")));
    EXPECT_EQ(s[3], QStringLiteral("GRANT EXECUTE ON PROCEDURE P TO TARVIK"));
    EXPECT_EQ(s[4], QStringLiteral("INSERT INTO A VALUES ('ostatni')"));
}

TEST(SqlScriptTest, CommentsAndBlanksAloneAreNoStatement) {
    // A lone ";" after comments produces no empty statement.
    EXPECT_TRUE(splitSqlScript(QStringLiteral("  -- nic\n/* nic */ ;\n")).isEmpty());
}

} // namespace
