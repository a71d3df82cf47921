// The About dialog: its captions, its two information texts, closing by OK, Enter and
// Esc, and reopening.
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "about_test_support.h"
#include "ui/about_dialog.h"
#include "ui/art.h"

using namespace vapomir;
using namespace vapomir::ui;
using vapomir::ui::test::open_about_dialog;

// Opens the About dialog through show_about and checks it from outside, finding its widgets by
// object name, pressing its buttons and sending it keys. Both information buttons write to the
// same label, and each replaces what was there. While a dialog is open show_about returns that
// one, and closing it only posts its deletion. The tests therefore deliver that event themselves
// before they check that the dialog is gone. cleanup does the same, so that each test starts with
// a new dialog and an empty text.
class test_about_dialog : public QObject {
    Q_OBJECT

    static QLabel* label(about_dialog* d, const char* name) { return d->findChild<QLabel*>(name); }
    static QPushButton* button(about_dialog* d, const char* name)
    {
        return d->findChild<QPushButton*>(name);
    }
    static void close_and_settle(about_dialog* d)
    {
        // d is null when no dialog is open, as after a test that closed it; close is then skipped.
        QPointer<about_dialog> p = d;
        if (p)
            p->close();
        // Closing leaves the deletion as a posted event. It is delivered here by hand, so the
        // dialog no longer exists on return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // Qt Test calls this after each test function and after each row of a test with data, also
    // when a check has failed.
    void cleanup() { close_and_settle(open_about_dialog()); }

    void opens_with_title_version_and_an_empty_text()
    {
        about_dialog* d = about_dialog::show_about();
        QCOMPARE(d->objectName(), QString("frmAbout"));
        QCOMPARE(d->windowTitle(), QString("About Vapomir"));
        QCOMPARE(label(d, "lblTitle")->text(), QString("Vapomir"));
        QCOMPARE(label(d, "lblVersion")->text(), QString("Version 3.0.2"));
        QVERIFY(label(d, "Label1")->text().isEmpty());
        QVERIFY(label(d, "Label1")->wordWrap());
        QVERIFY(!d->isModal());
        QVERIFY(!d->parentWidget());
        QCOMPARE(d->size(), QSize(413, 417));
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!label(d, "picIcon")->pixmap().isNull());
        // The default button is the one that Enter presses when no other button takes the key.
        QVERIFY(button(d, "cmdOK")->isDefault());
    }

    // The program's own icon, not some other picture that merely is not empty.
    void shows_the_programs_icon()
    {
        about_dialog* d = about_dialog::show_about();
        // Both pictures are brought to one pixel format, so that only their content decides the
        // comparison.
        const QImage shown = label(d, "picIcon")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage own = ui::app_icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), QSize(32, 32));
        QCOMPARE(shown, own);
        QVERIFY(shown.pixel(0, 0) != shown.pixel(16, 16)); // a picture, not a plain square
    }

    // Qt Test pairs this function with the one of the same name without _data and runs that once
    // per row. An empty caption means that no button text is checked.
    void controls_sit_where_planned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("picIcon") << "picIcon" << QRect(16, 16, 36, 36) << "";
        QTest::newRow("lblTitle") << "lblTitle" << QRect(73, 16, 259, 32) << "";
        QTest::newRow("lblVersion") << "lblVersion" << QRect(73, 52, 259, 15) << "";
        QTest::newRow("Label1") << "Label1" << QRect(75, 80, 265, 265) << "";
        QTest::newRow("Line1") << "Line1" << QRect(34, 368, 345, 2) << "";
        QTest::newRow("Command1") << "Command1" << QRect(40, 384, 89, 25) << "Quorvale";
        QTest::newRow("Command2") << "Command2" << QRect(160, 384, 97, 25) << "Methods";
        QTest::newRow("cmdOK") << "cmdOK" << QRect(288, 384, 84, 23) << "OK";
    }
    void controls_sit_where_planned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        about_dialog* d = about_dialog::show_about();
        QWidget* w = d->findChild<QWidget*>(name);
        // QVERIFY leaves the test on failure, so a name that is not found is not dereferenced
        // below.
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
        // Only the rows for push buttons have a caption, so the cast gives a valid pointer here.
        if (!caption.isEmpty())
            QCOMPARE(qobject_cast<QPushButton*>(w)->text(), caption);
    }

    void methods_shows_the_sources_once_however_often_pressed()
    {
        about_dialog* d = about_dialog::show_about();
        button(d, "Command2")->click();
        // The second press must set the text again, not append to it, or the comparison below
        // would fail.
        button(d, "Command2")->click();
        const QString text = label(d, "Label1")->text();
        QCOMPARE(text, about_dialog::sources());
        const QStringList lines = text.split('\n');
        // Checked before the indexing: a mismatch leaves the test, so lines[15] exists further
        // down.
        QCOMPARE(lines.size(), 16);
        QCOMPARE(lines[0], QString("Methods used are as detailed in;"));
        // The blank lines set off the heading and three sources of four lines each: 2 to 5, 7 to
        // 10 and 12 to 15.
        for (int blank : {1, 6, 11})
            QVERIFY2(lines[blank].isEmpty(), qPrintable(lines[blank]));
        QVERIFY(lines[2].startsWith("Shuttleworth, W. J. (1993)"));
        QVERIFY(lines[5].contains("pp. 4.1"));
        QVERIFY(lines[7].startsWith("FAO Land and Water Development Division (1988)"));
        QVERIFY(lines[12].startsWith("Allen, R. G., Pereira, L. S., Raes, D. and Smith, M. (1998)"));
        QCOMPARE(lines[15], QString("FAO Irrigation and Drainage Paper 56, Rome"));
        QVERIFY(!text.endsWith('\n'));
    }

    void maker_button_replaces_the_sources_with_the_notice()
    {
        about_dialog* d = about_dialog::show_about();
        // The sources are shown first, so that the notice has something to replace.
        button(d, "Command2")->click();
        button(d, "Command1")->click();
        const QString text = label(d, "Label1")->text();
        QCOMPARE(text, about_dialog::maker_notice());
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 13);
        for (int blank : {1, 4, 11})
            QVERIFY(lines[blank].isEmpty());
        QVERIFY(lines[2].startsWith("* ") && lines[3].startsWith("* "));
        QCOMPARE(lines[6], QString("Quorvale"));
        QVERIFY(lines[9].contains("Tel"));
        QVERIFY(lines[10].startsWith("Fax"));
        QVERIFY(lines[12].contains("quorvale.example"));
    }

    void keys_close_it_and_reopening_starts_empty_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void keys_close_it_and_reopening_starts_empty()
    {
        QFETCH(int, key);
        QPointer<about_dialog> d = about_dialog::show_about();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // click() does not move the keyboard focus. It puts a text into the label, which the
        // reopened dialog must not show again.
        button(d, "Command2")->click();
        QTest::keyClick(d, Qt::Key(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // QPointer turns null when its object is deleted, so this proves that the dialog is gone
        // and not merely hidden.
        QVERIFY(!d);
        QVERIFY(!open_about_dialog());
        about_dialog* again = about_dialog::show_about();
        QVERIFY(label(again, "Label1")->text().isEmpty());
    }

    // Enter presses the focused button, as in the main window; the dialog stays open.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("maker") << "Command1" << about_dialog::maker_notice();
        QTest::newRow("Methods") << "Command2" << about_dialog::sources();
    }
    void enter_presses_the_focused_button()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QPointer<about_dialog> d = about_dialog::show_about();
        // A widget gets the keyboard focus only in an active window, so setFocus has to wait for
        // this.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QPushButton* b = button(d, qPrintable(name));
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Return);
        // If Enter had closed the dialog, its deletion would happen here and the next check would
        // find a null pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(d && d->isVisible());
        QCOMPARE(label(d, "Label1")->text(), shown);
    }

    void ok_button_closes_it()
    {
        QPointer<about_dialog> d = about_dialog::show_about();
        button(d, "cmdOK")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d);
    }

    void reopening_while_open_keeps_the_text()
    {
        about_dialog* d = about_dialog::show_about();
        button(d, "Command1")->click();
        // A second window takes the activation away, so the last check shows that show_about
        // brings the dialog back to the front.
        QWidget other;
        other.show();
        other.activateWindow();
        // The same pointer means that the open dialog is used again, which is why its text
        // survives.
        QCOMPARE(about_dialog::show_about(), d);
        QCOMPARE(label(d, "Label1")->text(), about_dialog::maker_notice());
        QVERIFY(d->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(d));
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The class with Q_OBJECT
// stands in a source file, so the moc output has to be included after it.
QTEST_MAIN(test_about_dialog)
#include "test_about_dialog.moc"
