// A running copy marks itself for the installer with a named mutex in the computer's global
// namespace, where the installer looks for it: the mark is there while any copy holds it, a
// second copy starts beside the first and keeps the mark when the first ends, and the mark goes
// with the last copy.

#include "platform/runtime/running_mark.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <string>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// As the installer asks: whether a mutex of that name exists, however it may be opened.
bool markExists(const std::wstring& name)
{
    HANDLE handle = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (!handle)
        return GetLastError() != ERROR_FILE_NOT_FOUND;
    CloseHandle(handle);
    return true;
}

} // namespace

class TestRunningMark : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markLivesWithTheLastCopy()
    {
        // A name of this run's own: other suites of the build hold the program's mark meanwhile.
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString name = u"org.zelvorin.Zelvorin.test-"_s + pid;
        const std::wstring global = L"Global\\org.zelvorin.Zelvorin.test-" + pid.toStdWString();
        QVERIFY(!markExists(global));

        auto first = std::make_unique<RunningMark>(name);
        QVERIFY(first->held());
        QVERIFY(markExists(global));
        {
            RunningMark second(name);
            QVERIFY(second.held());
            first.reset();
            QVERIFY(markExists(global));
        }
        QVERIFY(!markExists(global));
    }

    void programMarkHasTheInstallersName()
    {
        RunningMark mark;
        QVERIFY(mark.held());
        QVERIFY(markExists(L"Global\\org.zelvorin.Zelvorin"));
    }
};

QTEST_GUILESS_MAIN(TestRunningMark)
#include "test_running_mark.moc"
