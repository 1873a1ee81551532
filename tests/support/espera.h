#pragma once

#include <QDeadlineTimer>
#include <QTest>

// Lets the event loop run until `condicion()` holds or `ms` milliseconds have
// passed; true when it held. Use it with a GoogleTest assertion: Qt's QTRY_
// macros end a GoogleTest test quietly on a time-out, so a failure would
// pass unseen.
template <typename Condicion>
bool EsperarQue(Condicion condicion, int ms = 5000) {
    const QDeadlineTimer limite(ms);
    while (!condicion()) {
        if (limite.hasExpired()) return condicion();
        QTest::qWait(10);
    }
    return true;
}
