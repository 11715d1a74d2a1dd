// Helpers of the window tests: fixture files in a temporary program folder,
// and bytes shown in hex when a comparison fails.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace mobconv::testing {

inline bool WriteFixture(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size();
}

// The file's bytes; empty also when it cannot be read, so check that it exists.
inline QByteArray ReadFixture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

}  // namespace mobconv::testing

// Compares bytes and shows both sides in hex when they differ.
#define MOBCONV_COMPARE_BYTES(actual, expected)                                                  \
    do {                                                                                         \
        const QByteArray mobconvActual = (actual);                                               \
        const QByteArray mobconvExpected = (expected);                                           \
        if (mobconvActual != mobconvExpected)                                                    \
            qWarning("actual:   %s\nexpected: %s", mobconvActual.toHex(' ').constData(),         \
                     mobconvExpected.toHex(' ').constData());                                    \
        QCOMPARE(mobconvActual, mobconvExpected);                                                \
    } while (false)
