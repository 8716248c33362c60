// How long the pure drill takes: building a problem set of each kind, and the three texts of
// one problem. Run from a Release build (scripts/bench.sh).

#include "engine/drill_state.h"
#include "engine/number_text.h"
#include "engine/problem_set.h"
#include "kind_rows.h"

#include <QTest>

class BenchEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void makeProblemSet_data() { addKindRows(); }

    void makeProblemSet()
    {
        QFETCH(int, kind);
        QBENCHMARK
        {
            MakeProblemSet(kind);
        }
    }

    void problemTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("whole numbers") << 4;
        QTest::newRow("decimals") << 8;
    }

    // The first operand, the second operand and the answer of one problem.
    void problemTexts()
    {
        QFETCH(int, kind);
        MakeProblemSet(kind);
        int n = 1;
        QBENCHMARK
        {
            const ProblemRec& p = Problems[n];
            firstOperandText(p.Left, kind);
            secondOperandText(p.Right, kind);
            answerText(p.Answer, kind);
            n = n % 100 + 1;
        }
    }
};

QTEST_GUILESS_MAIN(BenchEngine)
#include "bench_engine.moc"
