// How long a Start click takes, building the problem set included, for each kind of problem.
// The main window is shown, offscreen. Run from a Release build (bench/startup/run.sh).

#include "engine/drill_state.h"
#include "kind_rows.h"
#include "platform/widgets/application.h"
#include "ui/main_window.h"
#include "ui/number_dialog.h"
#include "ui/start_up.h"

#include <QTest>

#include <memory>

class BenchDrill : public QObject {
    Q_OBJECT

    std::unique_ptr<TApplication> app;

private Q_SLOTS:
    void initTestCase()
    {
        app = std::make_unique<TApplication>();
        createProgramForms();
        Form1->Show();
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        app.reset();
        Form1 = nullptr;
        Form2 = nullptr;
    }

    void startClick_data() { addKindRows(); }

    void startClick()
    {
        QFETCH(int, kind);
        Form1->RadioGroup1.setItemIndex(kind - 1);
        QCOMPARE(ProblemKind, kind);
        QBENCHMARK
        {
            Form1->Button1Click(nullptr);
        }
        QCOMPARE(DrillPhase, PhaseProblemShown);
        Form1->Timer1.setEnabled(false);
        DrillPhase = PhaseIdle;
    }
};

QTEST_MAIN(BenchDrill)
#include "bench_drill.moc"
