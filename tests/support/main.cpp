#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The tests never read the user's own settings (a printer for statements, say) nor write
    // into the user's data.
    const QTemporaryDir home;
    for (const char* place : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qputenv(place, QFile::encodeName(home.filePath(QLatin1String(place))));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // A program whose cases passed but some were skipped is counted by ctest as skipped (see
    // skippedExitCode in tests/CMakeLists.txt), never as passed; a failure still counts first.
    constexpr int skippedExitCode = 77;
    if (failed == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return skippedExitCode;
    return failed;
}
