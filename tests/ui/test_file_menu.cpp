// The File menu: its entries and their order, opening a station record (asked of the
// record window by a signal), the recent files kept in the settings store, and Exit.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "aws_test_support.h"

using namespace vapomir::ui;
using namespace vapomir::ui::test;

namespace {

// Files that exist, in a folder of their own.
struct files {
    QTemporaryDir dir;
    QString make(const QString& name) const
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write("date,tmax,tmin\n2023-06-15,25,12\n");
        return QFileInfo(f).absoluteFilePath();
    }
};

QStringList entries(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

QStringList recent_entries(aws_window* w)
{
    emit w->recent_files_menu()->aboutToShow();
    QStringList data;
    for (QAction* a : w->recent_files_menu()->actions())
        if (a->data().isValid()) data << a->data().toString();
    return data;
}

} // namespace

class test_file_menu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolate_environment(); }

    void file_menu_comes_first_with_its_entries()
    {
        temp_store store;
        window_under_test w(store);
        const QList<QAction*> bar = w->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0]->menu(), w->file_menu());
        QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
        QCOMPARE(w->file_menu()->objectName(), QStringLiteral("file_menu"));
        QCOMPARE(bar[1]->objectName(), QStringLiteral("about_menu"));
        QCOMPARE(entries(w->file_menu()),
                 (QStringList{"open_record_action", "recent_files_menu", "-", "exit_action"}));
        auto* open = w->findChild<QAction*>(QStringLiteral("open_record_action"));
        QCOMPARE(open->text(), QString::fromUtf8("&Open station record…"));
        QCOMPARE(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    }

    // Exit from the menu saves the station and ends, as the button does.
    void exit_entry_does_what_the_button_does()
    {
        temp_store store;
        window_under_test w(store);
        type_into(w->station_name(), QStringLiteral("Uccle"));
        w->findChild<QAction*>(QStringLiteral("exit_action"))->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(store.get(QStringLiteral("Station name")), QStringLiteral("Uccle"));
    }

    void opening_a_file_asks_for_the_record_window_data()
    {
        QTest::addColumn<QString>("name"); // made in the folder unless it starts with '!'
        QTest::addColumn<QString>("message"); // the start of the message; empty: opened
        QTest::newRow("a file") << "station.csv" << "";
        QTest::newRow("missing") << "!gone.csv" << "The file ";
        QTest::newRow("a folder") << "!" << "";
    }

    void opening_a_file_asks_for_the_record_window()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        temp_store store;
        files f;
        window_under_test w(store);
        QSignalSpy asked(w.window.get(), &aws_window::station_record_requested);
        const bool made = !name.startsWith(u'!');
        const QString path = made ? f.make(name) : f.dir.filePath(name.mid(1));
        w->open_station_record(path);
        if (made) {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0][0].toString(), path);
            QVERIFY(w.messages.empty());
            return;
        }
        QCOMPARE(asked.size(), 0);
        QCOMPARE(int(w.messages.size()), 1);
        const QString text = w.messages.front().text;
        QVERIFY2(message.isEmpty() ? text.contains(QStringLiteral("folder")) : text.startsWith(message), qPrintable(text));
        QVERIFY2(text.contains(QFileInfo(path).fileName()), qPrintable(text));
    }

    // Most recent first, each file once, at most eight, kept in the settings store.
    void recent_files_are_kept_in_order()
    {
        temp_store store;
        files f;
        QStringList made;
        for (int i = 0; i < 10; ++i) made << f.make(QStringLiteral("year%1.csv").arg(i));
        {
            window_under_test w(store);
            QVERIFY(recent_entries(w.window.get()).isEmpty());
            for (const QString& p : made) w->add_recent_file(p);
            w->add_recent_file(made[5]); // again: moves to the top, not listed twice
            const QStringList expected{made[5], made[9], made[8], made[7], made[6], made[4], made[3], made[2]};
            QCOMPARE(w->recent_files(), expected);
            QCOMPARE(recent_entries(w.window.get()), expected);
        }
        window_under_test again(store);
        QCOMPARE(again->recent_files().first(), made[5]);
        QCOMPARE(again->recent_files().size(), 8);
    }

    // A recent file opens from its entry; one deleted since is shown but cannot be chosen.
    void recent_entries_open_their_file()
    {
        temp_store store;
        files f;
        const QString kept = f.make(QStringLiteral("kept.csv"));
        const QString gone = f.make(QStringLiteral("gone.csv"));
        window_under_test w(store);
        w->add_recent_file(kept);
        w->add_recent_file(gone);
        QVERIFY(QFile::remove(gone));
        emit w->recent_files_menu()->aboutToShow();
        const QList<QAction*> actions = w->recent_files_menu()->actions();
        QCOMPARE(actions.size(), 2);
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(actions[0]->text().contains(QStringLiteral("missing")));
        QVERIFY(actions[1]->isEnabled());
        QSignalSpy asked(w.window.get(), &aws_window::station_record_requested);
        actions[1]->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), kept);
    }

    // What the record window starts from: the station as typed, untouched.
    void station_as_typed()
    {
        temp_store store;
        store.put(QStringLiteral("latitude"), QStringLiteral("50.8"));
        store.put(QStringLiteral("altitude"), QStringLiteral("100 m"));
        store.put(QStringLiteral("north?"), QStringLiteral("False"));
        window_under_test w(store);
        QCOMPARE(w->station_latitude_text(), QStringLiteral("50.8"));
        QCOMPARE(w->station_altitude_text(), QStringLiteral("100 m"));
        QVERIFY(w->station_south());
    }
};

QTEST_MAIN(test_file_menu)
#include "test_file_menu.moc"
