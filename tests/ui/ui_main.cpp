// The GUI tests' main: widgets and fonts need a QApplication before any test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>

int main(int argc, char** argv) {
    // A private runtime folder keeps Qt from warning about (or using) the user's.
    // Private settings and cache folders keep what Qt remembers (the file
    // dialog's history) out of the user's home and out of other test runs.
    if (const char* tmp = std::getenv("KARVO_TEST_TMP")) {
        QByteArray runtime = QByteArray(tmp) + "/xdg-runtime";
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        QFile::setPermissions(QString::fromLocal8Bit(runtime),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("XDG_CONFIG_HOME", QByteArray(tmp) + "/xdg-config");
        qputenv("XDG_CACHE_HOME", QByteArray(tmp) + "/xdg-cache");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One known font, so that text measurements do not depend on the desktop.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
