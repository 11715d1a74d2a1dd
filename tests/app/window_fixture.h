// Helpers of the window tests: fixture files in a temporary program folder,
// and bytes shown in hex when a comparison fails.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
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

// What a folder holds at its top level, hidden names included (so that a
// temporary file left behind shows): each file's bytes, and a mark for
// anything that is not a file, which is never read.
using FolderSnapshot = QMap<QString, QByteArray>;

inline FolderSnapshot Snapshot(const QString& folder) {
    FolderSnapshot snapshot;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            snapshot.insert(entry.fileName(), QByteArrayLiteral("<folder>"));
        else if (entry.isFile())
            snapshot.insert(entry.fileName(), ReadFixture(entry.filePath()));
        else
            snapshot.insert(entry.fileName(), QByteArrayLiteral("<other>"));
    }
    return snapshot;
}

// The names that were added, removed or changed between two snapshots, sorted.
inline QStringList ChangedNames(const FolderSnapshot& before, const FolderSnapshot& after) {
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()) || after.value(it.key()) != it.value()) changed << it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key())) changed << it.key();
    changed.sort();
    return changed;
}

}  // namespace mobconv::testing

// Compares bytes and shows both sides in hex when they differ.
#define MOBCONV_COMPARE_BYTES(actual, expected)                                          \
    do {                                                                                 \
        const QByteArray mobconvActual = (actual);                                       \
        const QByteArray mobconvExpected = (expected);                                   \
        if (mobconvActual != mobconvExpected)                                            \
            qWarning("actual:   %s\nexpected: %s", mobconvActual.toHex(' ').constData(), \
                     mobconvExpected.toHex(' ').constData());                            \
        QCOMPARE(mobconvActual, mobconvExpected);                                        \
    } while (false)
