// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "divisor_search.h"
#include "recording_window.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using trelvane::Mode;
using trelvane::runDivisorSearch;

Q_DECLARE_METATYPE(Mode)

namespace {

// Everything a run needs but the event processing.
struct WindowWithoutEvents {
    std::string readOutput() { return {}; }
    void writeOutput(std::string_view) {}
    bool stopRequested() { return false; }
    bool eventsMayBePending() { return false; }
};
static_assert(trelvane::WindowOps<RecordingWindow>);
static_assert(!trelvane::WindowOps<WindowWithoutEvents>);

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// The Factor-mode output for n, from divisor pairs up to the square root.
std::string expectedFactors(std::int32_t n, const std::string &entry)
{
    std::vector<std::int32_t> small, large;
    for (std::int32_t d = 1; std::int64_t(d) * d <= n; ++d) {
        if (n % d != 0)
            continue;
        small.push_back(d);
        if (n / d != d)
            large.push_back(n / d);
    }
    std::string output = "Factors of " + entry + ":\r\n";
    for (const std::int32_t d : small)
        if (d <= n / 2)
            output += std::to_string(d) + "\r\n";
    std::reverse(large.begin(), large.end());
    for (const std::int32_t d : large)
        if (d <= n / 2)
            output += std::to_string(d) + "\r\n";
    return output;
}

RecordingWindow run(int n, const QString &entry, Mode mode, int stopDuringEvents = 0)
{
    RecordingWindow window;
    window.stopDuringEvents = stopDuringEvents;
    runDivisorSearch(n, entry.toStdString(), mode, window);
    return window;
}

// The smallest divisor of n from 2 up, or n / 2 where there is none up to there.
std::int64_t smallestDivisor(std::int64_t n)
{
    for (std::int64_t d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return d;
    return n / 2;
}

bool isPrimeByTrialDivision(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// What a candidate's displays must be, straight from their definitions.
struct Expected {
    std::string percentage;
    float progress;
    std::string position;
};

Expected expectedAt(std::int64_t i, std::int32_t n)
{
    const double percent = static_cast<double>(2 * i) / n * 100;
    return {std::to_string(static_cast<std::int64_t>(trelvane::roundHalfEven(percent, 0))) + "% done",
            static_cast<float>(trelvane::roundHalfEven(percent, 1)), std::to_string(2 * i)};
}

// The displays of candidate i, without the position: what stays the same
// over a stretch of candidates.
std::pair<std::string, float> valuesAt(std::int64_t i, std::int32_t n)
{
    const Expected e = expectedAt(i, n);
    return {e.percentage, e.progress};
}

// The last candidate from i up to `last` that shows the same percentage and
// progress as i: doubling the step, then halving it. Those two rounded
// values never fall as the candidate rises, so a stretch that agrees at
// both ends agrees all through.
std::int64_t lastShowingTheSame(std::int32_t n, std::int64_t i, std::int64_t last)
{
    const auto values = valuesAt(i, n);
    std::int64_t same = i, step = 1;
    while (same + step <= last && valuesAt(same + step, n) == values) {
        same += step;
        step *= 2;
    }
    for (; step > 0; step /= 2)
        if (same + step <= last && valuesAt(same + step, n) == values)
            same += step;
    return same;
}

// The candidates from first to last at which a window must look to check
// every display of a run: every `sampleEvery`-th, and both ends of every
// stretch over which the percentage and progress stay the same, found from
// their definitions.
std::vector<std::int64_t> candidatesToCheck(std::int32_t n, std::int64_t first, std::int64_t last,
                                            std::int64_t sampleEvery)
{
    std::vector<std::int64_t> looks;
    for (std::int64_t i = first; i <= last; i += sampleEvery)
        looks.push_back(i);
    for (std::int64_t i = first; i <= last;) {
        const std::int64_t same = lastShowingTheSame(n, i, last);
        looks.push_back(same);
        if (same < last)
            looks.push_back(same + 1);
        i = same + 1;
    }
    std::sort(looks.begin(), looks.end());
    looks.erase(std::unique(looks.begin(), looks.end()), looks.end());
    return looks;
}

// A window that has events processed at the candidates given, checks their
// displays against expectedAt(), and counts the candidates the run visits:
// a run asks about events once at each.
class CheckingWindow {
public:
    CheckingWindow(std::int32_t n, std::int64_t first, std::vector<std::int64_t> looks)
        : n(n)
        , candidate(first - 1)
        , looks(std::move(looks))
    {
    }

    std::string failure;  // the first candidate that differed, described
    std::int64_t shown = 0;
    std::string output;

    std::string readOutput() const { return output; }
    void writeOutput(std::string_view text) { output = text; }
    bool stopRequested() const { return false; }
    bool eventsMayBePending()
    {
        ++candidate;
        ++shown;
        while (next < looks.size() && looks[next] < candidate)
            ++next;
        return next < looks.size() && looks[next] == candidate;
    }
    void processPendingEvents(const trelvane::RunDisplays &displays)
    {
        const Expected wanted = expectedAt(candidate, n);
        if (failure.empty()
            && (displays.percentage() != wanted.percentage || displays.progress() != wanted.progress
                || displays.position() != wanted.position)) {
            failure = "candidate " + std::to_string(candidate) + " showed " + displays.percentage() + " / "
                      + std::to_string(displays.progress()) + " / " + displays.position() + ", not " + wanted.percentage
                      + " / " + std::to_string(wanted.progress) + " / " + wanted.position;
        }
    }

private:
    const std::int32_t n;
    std::int64_t candidate;
    const std::vector<std::int64_t> looks;
    std::size_t next = 0;
};
static_assert(trelvane::WindowOps<CheckingWindow>);

// A run as defined, with nothing known in advance: a remainder per
// candidate, while i <= n * 0.5. A stop is asked for during the events of
// candidate `stopDuring` (0: never). Gives the output and the number of
// candidates visited.
std::pair<std::string, std::int64_t> plainRun(std::int32_t n, const std::string &entry, Mode mode,
                                              std::int64_t stopDuring)
{
    std::string output = mode == Mode::Factor ? "Factors of " + entry + ":\r\n" : "";
    const std::int64_t first = mode == Mode::Factor ? 1 : 2;
    bool stop = false;
    std::int64_t i = first;
    for (; static_cast<double>(i) <= n * 0.5; ++i) {
        if (n % i == 0) {
            if (mode == Mode::Prime)
                return {std::to_string(n) + " is not prime.", i - first + 1};
            output += std::to_string(i) + "\r\n";
        }
        if (stop)
            return {mode == Mode::Factor ? output + "Aborted!" : "Aborted!", i - first + 1};
        if (i == stopDuring)
            stop = true;
    }
    if (mode == Mode::Prime)
        output = std::to_string(n) + (n >= 2 ? " is prime." : " is not prime.");
    return {output, i - first};
}

// A window with events pending at every `every`-th candidate and at
// candidate `stopDuring`, where they ask for a stop.
class SometimesBusyWindow {
public:
    // All three are candidates, which only their names tell apart.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    SometimesBusyWindow(std::int64_t first, std::int64_t every, std::int64_t stopDuring)
        : candidate(first - 1)
        , every(every)
        , stopDuring(stopDuring)
    {
    }

    std::string output;
    std::int64_t visited = 0;

    std::string readOutput() const { return output; }
    void writeOutput(std::string_view text) { output = text; }
    bool stopRequested() const { return stop; }
    bool eventsMayBePending()
    {
        ++candidate;
        ++visited;
        return candidate % every == 0 || candidate == stopDuring;
    }
    void processPendingEvents(const trelvane::RunDisplays &)
    {
        if (candidate == stopDuring)
            stop = true;
    }

private:
    std::int64_t candidate;
    const std::int64_t every;
    const std::int64_t stopDuring;
    bool stop = false;
};

// Whether a run with events pending at every `every`-th candidate and a
// stop asked for during those of candidate `stopDuring` gives the plain
// run's output, having asked about events once at each candidate.
bool runAgreesWithThePlainRun(std::int32_t n, Mode mode, std::int64_t every, std::int64_t stopDuring)
{
    const std::string entry = std::to_string(n);
    SometimesBusyWindow window(mode == Mode::Factor ? 1 : 2, every, stopDuring);
    runDivisorSearch(n, entry, mode, window);
    const auto [output, visited] = plainRun(n, entry, mode, stopDuring);
    return window.output == output && window.visited == visited;
}

}  // namespace

class TestDivisorSearch : public QObject {
    Q_OBJECT

private slots:
    void output_data();
    void output();
    void displays_data();
    void displays();
    void operationOrder();
    void stop_data();
    void stop();
    void agreesWithTrialDivision();
    void agreesWithThePlainRun();
    void eventsAtEachCandidateInTurn_data();
    void eventsAtEachCandidateInTurn();
    void factorsAgreeWithRemainderAcrossTheRange();
    void displaysMatchTheFormula_data();
    void displaysMatchTheFormula();
    void stretchesEndWhereTheDisplaysChange_data();
    void stretchesEndWhereTheDisplaysChange();
    void roundHalfEven_data();
    void roundHalfEven();
};

void TestDivisorSearch::output_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("candidates");  // whose events were processed

    QTest::newRow("factor 12") << 12 << "12" << Mode::Factor << "Factors of 12:\r\n1\r\n2\r\n3\r\n4\r\n6\r\n" << 6;
    QTest::newRow("factor 2") << 2 << "2" << Mode::Factor << "Factors of 2:\r\n1\r\n" << 1;
    QTest::newRow("factor 1") << 1 << "1" << Mode::Factor << "Factors of 1:\r\n" << 0;
    QTest::newRow("factor 0") << 0 << "0" << Mode::Factor << "Factors of 0:\r\n" << 0;
    QTest::newRow("factor 007 keeps the typed text") << 7 << "007" << Mode::Factor << "Factors of 007:\r\n1\r\n" << 3;
    QTest::newRow("factor 15 odd") << 15 << "15" << Mode::Factor << "Factors of 15:\r\n1\r\n3\r\n5\r\n" << 7;
    QTest::newRow("prime 2") << 2 << "2" << Mode::Prime << "2 is prime." << 0;
    QTest::newRow("prime 3") << 3 << "3" << Mode::Prime << "3 is prime." << 0;
    // A divisor ends a Prime run before its candidate's events.
    QTest::newRow("prime 4") << 4 << "4" << Mode::Prime << "4 is not prime." << 0;
    QTest::newRow("prime 007") << 7 << "007" << Mode::Prime << "7 is prime." << 2;
    QTest::newRow("prime 0 is not prime") << 0 << "0" << Mode::Prime << "0 is not prime." << 0;
    QTest::newRow("prime 1 is not prime") << 1 << "1" << Mode::Prime << "1 is not prime." << 0;
    QTest::newRow("prime 25 stops at 5") << 25 << "25" << Mode::Prime << "25 is not prime." << 3;
    QTest::newRow("prime largest nine-digit")
        << 999999999 << "999999999" << Mode::Prime << "999999999 is not prime." << 1;
}

void TestDivisorSearch::output()
{
    QFETCH(int, n);
    QFETCH(QString, entry);
    QFETCH(Mode, mode);
    QFETCH(QString, expected);
    QFETCH(int, candidates);

    const RecordingWindow window = run(n, entry, mode);
    QCOMPARE(q(window.output), expected);
    QCOMPARE(int(window.displays.size()), candidates);
}

void TestDivisorSearch::displays_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("percentages");
    QTest::addColumn<QList<float>>("progress");
    QTest::addColumn<QStringList>("positions");

    QTest::newRow("factor 12") << 12 << Mode::Factor
                               << QStringList{"17% done", "33% done", "50% done", "67% done", "83% done", "100% done"}
                               << QList<float>{16.7f, 33.3f, 50.0f, 66.7f, 83.3f, 100.0f}
                               << QStringList{"2", "4", "6", "8", "10", "12"};
    // 12.5 and 37.5 are ties: the whole percentage goes to the even neighbour.
    QTest::newRow("factor 16 ties to even")
        << 16 << Mode::Factor
        << QStringList{"12% done", "25% done", "38% done", "50% done", "62% done", "75% done", "88% done", "100% done"}
        << QList<float>{12.5f, 25.0f, 37.5f, 50.0f, 62.5f, 75.0f, 87.5f, 100.0f}
        << QStringList{"2", "4", "6", "8", "10", "12", "14", "16"};
    QTest::newRow("factor 7 never reaches 100") << 7 << Mode::Factor << QStringList{"29% done", "57% done", "86% done"}
                                                << QList<float>{28.6f, 57.1f, 85.7f} << QStringList{"2", "4", "6"};
    QTest::newRow("prime 13 starts at 2")
        << 13 << Mode::Prime << QStringList{"31% done", "46% done", "62% done", "77% done", "92% done"}
        << QList<float>{30.8f, 46.2f, 61.5f, 76.9f, 92.3f} << QStringList{"4", "6", "8", "10", "12"};
}

void TestDivisorSearch::displays()
{
    QFETCH(int, n);
    QFETCH(Mode, mode);
    QFETCH(QStringList, percentages);
    QFETCH(QList<float>, progress);
    QFETCH(QStringList, positions);

    const RecordingWindow window = run(n, QString::number(n), mode);
    QStringList shownPercentages, shownPositions;
    QList<float> shownProgress;
    for (const auto &display : window.displays) {
        shownPercentages << q(display.percentage);
        shownProgress << display.progress;
        shownPositions << q(display.position);
    }
    QCOMPARE(shownPercentages, percentages);
    QCOMPARE(shownProgress, progress);
    QCOMPARE(shownPositions, positions);
}

void TestDivisorSearch::operationOrder()
{
    // Factor on 4: candidates 1 and 2, both divisors. At every candidate the
    // run asks whether events are pending, appends when it divides, checks
    // the stop flag (the first time, and after events), then processes
    // events, where the window reads the displays.
    const std::vector<std::string> candidate = {"pending?", "read", "write", "stop?", "events"};
    std::vector<std::string> expected = {"write"};
    expected.insert(expected.end(), candidate.begin(), candidate.end());
    expected.insert(expected.end(), candidate.begin(), candidate.end());
    QCOMPARE(run(4, "4", Mode::Factor).calls, expected);

    // Prime on 9: candidate 2 is no divisor, candidate 3 ends the loop at
    // once, without a stop check or events, and the verdict replaces the output.
    expected = {"write", "pending?", "stop?", "events", "pending?", "write"};
    QCOMPARE(run(9, "9", Mode::Prime).calls, expected);

    // A window with no event pending is asked at every candidate and told
    // nothing else; the stop flag, which only changes while events are
    // processed, is read once.
    struct QuietWindow : RecordingWindow {
        bool eventsMayBePending()
        {
            RecordingWindow::eventsMayBePending();
            return false;
        }
    } quiet;
    runDivisorSearch(11, "11", Mode::Prime, quiet);
    expected = {"write", "pending?", "stop?", "pending?", "pending?", "pending?", "write"};
    QCOMPARE(quiet.calls, expected);
}

void TestDivisorSearch::stop_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("stopDuringEvents");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("candidates");

    // A stop asked for during candidate k's events is seen at k + 1, after
    // k + 1 was tested, before its events.
    QTest::newRow("factor, next candidate no divisor")
        << 12 << Mode::Factor << 4 << "Factors of 12:\r\n1\r\n2\r\n3\r\n4\r\nAborted!" << 4;
    QTest::newRow("factor, next candidate a divisor is listed first")
        << 12 << Mode::Factor << 3 << "Factors of 12:\r\n1\r\n2\r\n3\r\n4\r\nAborted!" << 3;
    QTest::newRow("factor, during the first candidate")
        << 12 << Mode::Factor << 1 << "Factors of 12:\r\n1\r\n2\r\nAborted!" << 1;
    QTest::newRow("factor, during the last candidate ends normally")
        << 12 << Mode::Factor << 6 << "Factors of 12:\r\n1\r\n2\r\n3\r\n4\r\n6\r\n"
        << 6;
    QTest::newRow("prime, aborted replaces the output") << 101 << Mode::Prime << 3 << "Aborted!" << 3;
    QTest::newRow("prime, divisor at the next candidate wins") << 35 << Mode::Prime << 3 << "35 is not prime." << 3;
    QTest::newRow("prime, during the last candidate ends normally") << 13 << Mode::Prime << 5 << "13 is prime." << 5;
}

void TestDivisorSearch::stop()
{
    QFETCH(int, n);
    QFETCH(Mode, mode);
    QFETCH(int, stopDuringEvents);
    QFETCH(QString, expected);
    QFETCH(int, candidates);

    const RecordingWindow window = run(n, QString::number(n), mode, stopDuringEvents);
    QCOMPARE(q(window.output), expected);
    QCOMPARE(int(window.displays.size()), candidates);
}

void TestDivisorSearch::agreesWithTrialDivision()
{
    for (int n = 0; n <= 3000; ++n) {
        const QString entry = QString::number(n);
        QString expected = "Factors of " + entry + ":\r\n";
        for (int d = 1; d <= n / 2; ++d)
            if (n % d == 0)
                expected += QString::number(d) + "\r\n";
        QCOMPARE(q(run(n, entry, Mode::Factor).output), expected);

        const QString verdict = entry + (isPrimeByTrialDivision(n) ? " is prime." : " is not prime.");
        QCOMPARE(q(run(n, entry, Mode::Prime).output), verdict);
    }
}

void TestDivisorSearch::agreesWithThePlainRun()
{
    // Every number up to 20,000 in both modes; up to 300, with a stop asked
    // for at each candidate in turn; and nine-digit numbers: the largest,
    // the largest prime, one with 1344 divisors and the largest square.
    const auto check = runAgreesWithThePlainRun;
    for (const Mode mode : {Mode::Factor, Mode::Prime}) {
        const char *name = mode == Mode::Factor ? "Factor" : "Prime";
        for (std::int32_t n = 0; n <= 20000; ++n)
            QVERIFY2(check(n, mode, n % 7 + 1, 0), qPrintable(QString("%1 on %2").arg(name).arg(n)));
        for (std::int32_t n = 0; n <= 300; ++n)
            for (std::int64_t stopDuring = 1; stopDuring <= n / 2; ++stopDuring)
                QVERIFY2(check(n, mode, n + 1, stopDuring),
                         qPrintable(QString("%1 on %2, stopped at %3").arg(name).arg(n).arg(stopDuring)));
        for (const std::int32_t n : {999999999, 999999937, 735134400, 31622 * 31622})
            QVERIFY2(check(n, mode, 1000003, 0), qPrintable(QString("%1 on %2").arg(name).arg(n)));
    }
}

void TestDivisorSearch::eventsAtEachCandidateInTurn_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("aroundFirstChange");  // or from the first candidate on

    // Quiet candidates are stepped over several at a time: events, and the
    // stop with them, may come at any one of them, or at the last before
    // the displays change, or at the first after.
    QTest::newRow("prime, from the first candidate") << 999999937 << Mode::Prime << false;
    QTest::newRow("prime, around the first change of the displays") << 999999937 << Mode::Prime << true;
    // 2 * 3 * 5 * ... * 23: divisors at most a few candidates apart at first.
    QTest::newRow("factor, among close divisors") << 223092870 << Mode::Factor << false;
    QTest::newRow("factor, around the first change of the displays") << 223092870 << Mode::Factor << true;
}

void TestDivisorSearch::eventsAtEachCandidateInTurn()
{
    QFETCH(int, n);
    QFETCH(Mode, mode);
    QFETCH(bool, aroundFirstChange);

    // Events come at one candidate alone, and ask for a stop there.
    constexpr std::int64_t reach = 100;
    constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();
    const std::int64_t first = mode == Mode::Factor ? 1 : 2;
    const std::int64_t last = n / 2;
    const std::int64_t from = aroundFirstChange ? lastShowingTheSame(n, first, last) - reach : first;
    QVERIFY(from >= first && from + 2 * reach <= last);
    for (std::int64_t stopDuring = from; stopDuring <= from + 2 * reach; ++stopDuring)
        QVERIFY2(runAgreesWithThePlainRun(n, mode, never, stopDuring),
                 qPrintable(QString("stopped at %1").arg(stopDuring)));
}

void TestDivisorSearch::factorsAgreeWithRemainderAcrossTheRange()
{
    // Numbers spread over the whole range, each run past its square root,
    // where the divisor test stops dividing and starts carrying the
    // remainder, and past the stretch where the quotient falls fastest.
    constexpr std::int64_t pastTheRoot = 60000;
    std::uint32_t state = 12345;
    for (int k = 0; k < 3000; ++k) {
        state = state * 1664525u + 1013904223u;  // a fixed, spread sequence
        const auto n = static_cast<std::int32_t>(state % 1000000000u);
        const std::int64_t stopAt = static_cast<std::int64_t>(std::sqrt(double(n))) + pastTheRoot;
        // Events, and with them the stop, come at candidate stopAt alone.
        SometimesBusyWindow window(1, std::numeric_limits<std::int64_t>::max(), stopAt);
        const std::string entry = std::to_string(n);
        runDivisorSearch(n, entry, Mode::Factor, window);

        std::string expected = "Factors of " + entry + ":\r\n";
        // The stop is seen at the candidate after.
        const std::int64_t last = std::min<std::int64_t>(n / 2, stopAt + 1);
        for (std::int64_t i = 1; i <= last; ++i)
            if (n % i == 0)
                expected += std::to_string(i) + "\r\n";
        if (n / 2 > stopAt)
            expected += "Aborted!";
        QVERIFY2(window.output == expected, qPrintable(QString("n = %1").arg(n)));
    }
}

void TestDivisorSearch::displaysMatchTheFormula_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<qint64>("sampleEvery");

    // Multiples of 8, 16, 200 and 2000 land on ties of the rounding.
    QTest::newRow("8 * 12497") << 8 * 12497 << Mode::Factor << qint64(1);
    QTest::newRow("16 * 62501") << 16 * 62501 << Mode::Factor << qint64(1);
    QTest::newRow("200 * 4999") << 200 * 4999 << Mode::Factor << qint64(1);
    QTest::newRow("2000 * 999") << 2000 * 999 << Mode::Factor << qint64(1);
    QTest::newRow("odd 1234567") << 1234567 << Mode::Factor << qint64(1);
    QTest::newRow("prime 999983, prime mode") << 999983 << Mode::Prime << qint64(1);
    QTest::newRow("prime 1000003") << 1000003 << Mode::Factor << qint64(1);
    QTest::newRow("small 13") << 13 << Mode::Factor << qint64(1);
    for (const int n : {0, 1, 2, 3}) {
        QTest::addRow("factor %d", n) << n << Mode::Factor << qint64(1);
        QTest::addRow("prime %d", n) << n << Mode::Prime << qint64(1);
    }
    // Where the divisor test changes from dividing to carrying the
    // remainder: square roots that are whole or just beside, and divisors
    // just below and just above the root.
    QTest::newRow("1001 squared") << 1001 * 1001 << Mode::Factor << qint64(1);
    QTest::newRow("1001 squared, less one") << 1001 * 1001 - 1 << Mode::Factor << qint64(1);
    QTest::newRow("1001 squared, plus one") << 1001 * 1001 + 1 << Mode::Factor << qint64(1);
    QTest::newRow("1001 * 1002") << 1001 * 1002 << Mode::Factor << qint64(1);
    QTest::newRow("1009 * 1013, primes") << 1009 * 1013 << Mode::Factor << qint64(1);
    QTest::newRow("1009 * 1013, prime mode") << 1009 * 1013 << Mode::Prime << qint64(1);
    // Near the largest nine-digit number: half a billion candidates, sampled.
    QTest::newRow("99999936, a multiple of 16") << 99999936 << Mode::Factor << qint64(9973);
    QTest::newRow("largest nine-digit prime, prime mode") << 999999937 << Mode::Prime << qint64(99991);
    QTest::newRow("largest square, 31622 squared") << 31622 * 31622 << Mode::Factor << qint64(99991);
    QTest::newRow("31622 * 31623") << 31622 * 31623 << Mode::Factor << qint64(99991);
    QTest::newRow("largest nine-digit number") << 999999999 << Mode::Factor << qint64(99991);
    QTest::newRow("largest even nine-digit number") << 999999998 << Mode::Factor << qint64(99991);
}

void TestDivisorSearch::displaysMatchTheFormula()
{
    QFETCH(int, n);
    QFETCH(Mode, mode);
    QFETCH(qint64, sampleEvery);

    const std::int64_t first = mode == Mode::Factor ? 1 : 2;
    const std::int64_t last = mode == Mode::Factor ? n / 2 : smallestDivisor(n);
    CheckingWindow window(n, first, candidatesToCheck(n, first, last, sampleEvery));
    const std::string entry = std::to_string(n);
    runDivisorSearch(n, entry, mode, window);
    QVERIFY2(window.failure.empty(), window.failure.c_str());
    if (mode == Mode::Factor) {
        QCOMPARE(window.shown, std::max<std::int64_t>(n / 2 - first + 1, 0));
        QCOMPARE(q(window.output), q(expectedFactors(n, entry)));
    } else {
        // The run ends at the smallest divisor, visited but not past.
        const bool prime = isPrimeByTrialDivision(n);
        QCOMPARE(window.shown, std::max<std::int64_t>(last - first + 1, 0));
        QCOMPARE(q(window.output), q(entry + (prime ? " is prime." : " is not prime.")));
    }
}

void TestDivisorSearch::stretchesEndWhereTheDisplaysChange_data()
{
    QTest::addColumn<int>("n");

    QTest::newRow("small 13") << 13;
    QTest::newRow("2000 * 999, ties") << 2000 * 999;
    QTest::newRow("prime 999983") << 999983;
    QTest::newRow("largest nine-digit prime") << 999999937;
}

void TestDivisorSearch::stretchesEndWhereTheDisplaysChange()
{
    // A run steps over the candidates of a stretch without looking at their
    // displays: a stretch ends where the percentage or the progress first
    // changes, and a run has about a thousand (one per tenth of a percent and
    // one per whole percent), however the processor rounds its arithmetic.
    QFETCH(int, n);
    const std::uint32_t last = n / 2;
    trelvane::detail::ProgressDisplays stretches(n, last);
    int count = 0;
    for (std::uint32_t i = 1; i <= last; i = stretches.nextChange()) {
        stretches.startStretch(i);
        const std::uint32_t end = stretches.nextChange();
        const std::string at = "the stretch from " + std::to_string(i) + " to " + std::to_string(end);
        QVERIFY2(end > i && end <= last + 1, at.c_str());
        QVERIFY2(valuesAt(end - 1, n) == valuesAt(i, n), (at + ": its end shows other values").c_str());
        QVERIFY2(end > last || valuesAt(end, n) != valuesAt(i, n),
                 (at + ": the next candidate shows the same values").c_str());
        QVERIFY2(++count <= 1001 + 101, (at + ": too many stretches").c_str());
    }
}

void TestDivisorSearch::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    QTest::newRow("12.5 to even below") << 12.5 << 0 << 12.0;
    QTest::newRow("13.5 to even above") << 13.5 << 0 << 14.0;
    QTest::newRow("50.5") << 50.5 << 0 << 50.0;
    QTest::newRow("two thirds of 25") << 50.0 / 3 << 0 << 17.0;
    QTest::newRow("two thirds of 25, one decimal") << 50.0 / 3 << 1 << 16.7;
    QTest::newRow("0.25 to even below") << 0.25 << 1 << 0.2;
    QTest::newRow("0.75 to even above") << 0.75 << 1 << 0.8;
    // 1.15 and 0.35 are stored just below; their products with 10 round to exact ties.
    QTest::newRow("1.15 is below the tie") << 1.15 << 1 << 1.1;
    QTest::newRow("0.35 is below the tie") << 0.35 << 1 << 0.3;
    // 0.45 is stored just above 0.45; times 10 it rounds to exactly 4.5.
    QTest::newRow("0.45 is above the tie") << 0.45 << 1 << 0.5;
}

void TestDivisorSearch::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(trelvane::roundHalfEven(value, decimals), expected);
}

QTEST_APPLESS_MAIN(TestDivisorSearch)
#include "tst_divisor_search.moc"
