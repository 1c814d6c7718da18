// The validated numeric field, driven with real key presses.

#include "TestSupport.h"

#include "app/ValidatedEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

constexpr qint64 None = std::numeric_limits<qint64>::min();

std::optional<qint64> limit(qint64 v)
{
    return v == None ? std::nullopt : std::optional<qint64>(v);
}

// A field inside a window with a second field to move the focus to.
struct Form {
    QWidget window;
    ValidatedEdit *field = new ValidatedEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    Form()
    {
        other->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }
    void clear()
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    void leave() { other->setFocus(); }
};

} // namespace

class TestValidatedEdit : public QObject {
    Q_OBJECT

private slots:
    void typing_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<int>("typedLength");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shownWhileTyping");
        QTest::addColumn<qint64>("valueWhileTyping");
        QTest::addColumn<QString>("shownAfterCommit");

        QTest::newRow("above max") << qint64(250) << qint64(0) << 0 << "300"
                                   << "300" << qint64(250) << "250";
        QTest::newRow("minus with min 0") << qint64(250) << qint64(0) << 0 << "-5"
                                          << "-5" << qint64(0) << "0";
        QTest::newRow("minus, max only") << qint64(12) << None << 0 << "-5"
                                         << "-5" << qint64(-5) << "-5";
        QTest::newRow("leading zeros") << None << None << 0 << "007"
                                       << "007" << qint64(7) << "7";
        QTest::newRow("letters dropped") << None << None << 0 << "1a2b3"
                                         << "123" << qint64(123) << "123";
        QTest::newRow("sign not first") << None << None << 0 << "5-"
                                        << "5" << qint64(5) << "5";
        QTest::newRow("second sign") << None << None << 0 << "--5"
                                     << "-5" << qint64(-5) << "-5";
        QTest::newRow("plus sign") << None << None << 0 << "+8"
                                   << "+8" << qint64(8) << "8";
        QTest::newRow("lone sign") << None << None << 0 << "-"
                                   << "-" << qint64(0) << "0";
        QTest::newRow("nothing typed") << None << None << 0 << ""
                                       << "" << qint64(0) << "0";
        QTest::newRow("typed length") << None << None << 4 << "12345"
                                      << "1234" << qint64(1234) << "1234";
        QTest::newRow("sign counts in length") << None << None << 3 << "-123"
                                               << "-12" << qint64(-12) << "-12";
        QTest::newRow("low bits are the caller's") << None << None << 0 << "70000"
                                                   << "70000" << qint64(70000) << "70000";
        QTest::newRow("huge number saturates") << qint64(32000) << qint64(0) << 0 << "99999999999999999999999"
                                               << "99999999999999999999999" << qint64(32000) << "32000";
    }
    void typing()
    {
        QFETCH(qint64, max);
        QFETCH(qint64, min);
        QFETCH(int, typedLength);
        QFETCH(QString, keys);
        QFETCH(QString, shownWhileTyping);
        QFETCH(qint64, valueWhileTyping);
        QFETCH(QString, shownAfterCommit);

        Form form;
        form.field->setMaxValue(limit(max));
        form.field->setMinValue(limit(min));
        form.field->setTypedLength(typedLength);
        form.clear();
        testing::typeInto(form.field, keys);
        QCOMPARE(form.field->text(), shownWhileTyping);
        QCOMPARE(form.field->value(), valueWhileTyping);
        form.leave();
        QCOMPARE(form.field->text(), shownAfterCommit);
    }

    void handlerAfterKeystrokeReadsLimitedValue()
    {
        QList<qint64> seen; // outlives the form, whose closing still commits
        Form form;
        form.field->setMaxValue(250);
        form.field->setMinValue(0);
        connect(form.field, &QLineEdit::textChanged, form.field, [&] { seen << form.field->value(); });
        form.clear();
        testing::typeInto(form.field, QStringLiteral("300"));
        QCOMPARE(seen, (QList<qint64>{0, 3, 30, 250}));
    }

    void programSetNotifiesOnlyOnChange()
    {
        Form form;
        form.field->setMaxValue(100);
        QSignalSpy spy(form.field, &QLineEdit::textChanged);
        form.field->setValue(0);
        QCOMPARE(spy.count(), 0);
        form.field->setValue(42);
        QCOMPARE(spy.count(), 1);
        form.field->setValue(42);
        QCOMPARE(spy.count(), 1);
        form.field->setValue(500);
        QCOMPARE(form.field->text(), QStringLiteral("100"));
        QCOMPARE(spy.count(), 2);
    }

    void escapePutsBackLastCommit()
    {
        Form form;
        form.field->setValue(64);
        form.clear();
        testing::typeInto(form.field, QStringLiteral("9"));
        QCOMPARE(form.field->text(), QStringLiteral("9"));
        QTest::keyClick(form.field, Qt::Key_Escape);
        QCOMPARE(form.field->text(), QStringLiteral("64"));
        QCOMPARE(form.field->selectedText(), QStringLiteral("64"));
    }

    // Undo and redo never go back past the program's last filling of the field, also
    // when it filled in the text already shown (another record with the same value).
    void undoStopsAtARefill_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addRow("ctrl+z") << "Ctrl+Z";
        QTest::addRow("ctrl+shift+z") << "Ctrl+Shift+Z";
        QTest::addRow("ctrl+y") << "Ctrl+Y";
    }
    void undoStopsAtARefill()
    {
        QFETCH(QString, keys);
        Form form;
        form.field->setValue(50);
        form.clear();
        testing::typeInto(form.field, QStringLiteral("7"));
        form.leave();
        // Undone back to the first text, so that a redo has something to bring.
        form.field->setFocus();
        form.field->undo();
        form.field->undo();
        QCOMPARE(form.field->text(), QStringLiteral("50"));
        QVERIFY(form.field->isRedoAvailable());
        form.field->setValue(50);
        QTest::keySequence(form.field, QKeySequence(keys));
        QCOMPARE(form.field->text(), QStringLiteral("50"));
        QVERIFY(!form.field->isUndoAvailable());
        QVERIFY(!form.field->isRedoAvailable());

        // The same after a refill that follows typing, with the text typed.
        form.clear();
        testing::typeInto(form.field, QStringLiteral("7"));
        form.leave();
        form.field->setValue(7);
        form.field->setFocus();
        QTest::keySequence(form.field, QKeySequence(keys));
        QCOMPARE(form.field->text(), QStringLiteral("7"));
        QVERIFY(!form.field->isEdited());
    }

    void pasteCommits()
    {
        Form form;
        form.field->setMaxValue(255);
        form.clear();
        QApplication::clipboard()->setText(QStringLiteral("x30y0"));
        QTest::keySequence(form.field, QKeySequence::Paste);
        QCOMPARE(form.field->text(), QStringLiteral("255"));
    }

    // Text that arrives any other way than typing goes through the typing rules:
    // what typing refuses is dropped, the typed length cuts the rest, then the field
    // commits as a paste does.
    void textArrivingAnyWay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        for (const char *way : {"ctrl+v", "shift+insert", "context menu", "drop"}) {
            QTest::addRow("%s, letters and a long number", way) << way << None << 4 << "x-12345y"
                                                                << "-123";
            QTest::addRow("%s, a blank before the sign", way) << way << None << 0 << " -5"
                                                              << "-5";
            QTest::addRow("%s, a blank before the sign, minimum 0", way) << way << qint64(0) << 0 << " -5"
                                                                         << "0";
            QTest::addRow("%s, longer than typing allows", way) << way << None << 4 << "123456"
                                                                << "1234";
            QTest::addRow("%s, nothing a number holds", way) << way << None << 0 << "abc"
                                                             << "0";
        }
    }
    void textArrivingAnyWay()
    {
        QFETCH(QString, way);
        QFETCH(qint64, min);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Form form;
        form.field->setMinValue(limit(min));
        form.field->setTypedLength(length);
        form.field->setValue(77);
        form.clear();
        QApplication::clipboard()->setText(text);
        if (way == QLatin1String("ctrl+v")) {
            QTest::keyClick(form.field, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("shift+insert")) {
            QTest::keyClick(form.field, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == QLatin1String("context menu")) {
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), form.field->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(form.field, &menuEvent);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
            QVERIFY(paste);
            paste->trigger();
            menu->close();
        } else {
            QMimeData data;
            data.setText(text);
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form.field, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form.field, &drop);
            QVERIFY(drop.isAccepted());
        }
        QCOMPARE(form.field->text(), shown);
    }

    // The middle button pastes the X11 selection through the same rules. Needs a
    // platform with a selection clipboard: the test runs once more under Xvfb.
    void middleClickPasteGoesThroughTheTypingRules()
    {
        if (!QApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection clipboard (the test runs again under X11)");
        Form form;
        form.field->setTypedLength(4);
        form.field->setValue(5);
        QApplication::clipboard()->setText(QStringLiteral("x-12345y"), QClipboard::Selection);
        form.field->selectAll();
        QTest::mouseClick(form.field, Qt::MiddleButton, {}, QPoint(2, form.field->height() / 2));
        // Pasted at the start of "5": the sign first, then the digits the length allows.
        QCOMPARE(form.field->text(), QStringLiteral("-125"));
    }

    // Escape back to the committed text also takes back the edit, so that a store
    // routine keeps a value the field could not show.
    void escapeTakesBackTheEdit()
    {
        Form form;
        form.field->setMaxValue(100);
        form.field->setValue(150);
        QVERIFY(!form.field->isEdited());
        testing::typeInto(form.field, QStringLiteral("7"));
        QVERIFY(form.field->isEdited());
        QTest::keyClick(form.field, Qt::Key_Escape);
        QCOMPARE(form.field->text(), QStringLiteral("100"));
        QVERIFY(!form.field->isEdited());
        // An edit committed by leaving the field stays an edit through a later Escape.
        form.clear();
        testing::typeInto(form.field, QStringLiteral("42"));
        form.leave();
        form.field->setFocus();
        testing::typeInto(form.field, QStringLiteral("9"));
        QTest::keyClick(form.field, Qt::Key_Escape);
        QCOMPARE(form.field->text(), QStringLiteral("42"));
        QVERIFY(form.field->isEdited());
    }

    // Undo all the way back to the text the program set takes back the edit as Escape
    // does; a redo, or an undo back to a text the player committed, is still an edit.
    void undoToTheStartTakesBackTheEdit()
    {
        Form form;
        form.field->setMaxValue(100);
        form.field->setValue(150);
        form.clear();
        testing::typeInto(form.field, QStringLiteral("42"));
        while (form.field->isUndoAvailable())
            QTest::keySequence(form.field, QKeySequence::Undo);
        QCOMPARE(form.field->text(), QStringLiteral("100"));
        QVERIFY(!form.field->isEdited());
        QTest::keySequence(form.field, QKeySequence::Redo);
        QVERIFY(form.field->isEdited());
        // After an edit committed by leaving the field, undo back to the committed
        // text leaves the field edited.
        form.leave();
        form.field->setValue(150);
        form.clear();
        testing::typeInto(form.field, QStringLiteral("007"));
        form.leave();
        QCOMPARE(form.field->text(), QStringLiteral("7"));
        form.field->setFocus();
        testing::typeInto(form.field, QStringLiteral("5"));
        while (form.field->isUndoAvailable())
            QTest::keySequence(form.field, QKeySequence::Undo);
        QCOMPARE(form.field->text(), QStringLiteral("7"));
        QVERIFY(form.field->isEdited());
    }

    void typedLengthDoesNotLimitProgram()
    {
        Form form;
        form.field->setTypedLength(4);
        form.field->setValue(123456);
        QCOMPARE(form.field->text(), QStringLiteral("123456"));
    }

    void initialTextAndAlignment()
    {
        ValidatedEdit field;
        QCOMPARE(field.text(), QStringLiteral("0"));
        QVERIFY(field.alignment() & Qt::AlignRight);
    }

    void currency_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one and a half million") << qint64(1500000) << "$1,500,000";
        QTest::newRow("zero") << qint64(0) << "$0";
        QTest::newRow("above the maximum") << qint64(3000000000LL) << "$2,000,000,000";
        QTest::newRow("in debt") << qint64(-250000) << "($250,000)";
    }
    void currency()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, shown);
        ValidatedEdit field;
        field.setKind(ValidatedEdit::Kind::Currency);
        field.setMaxValue(2000000000);
        field.setValue(stored);
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.value(), qMin(stored, qint64(2000000000)));
    }

    void currencyTyping()
    {
        Form form;
        form.field->setKind(ValidatedEdit::Kind::Currency);
        form.field->setMaxValue(2000000000);
        form.field->setTypedLength(10);
        QCOMPARE(form.field->text(), QStringLiteral("$0"));
        form.clear();
        testing::typeInto(form.field, QStringLiteral("2500000000"));
        QCOMPARE(form.field->value(), qint64(2000000000));
        form.leave();
        QCOMPARE(form.field->text(), QStringLiteral("$2,000,000,000"));

        // The limit counts the digits typed, not the symbol and grouping shown.
        form.field->setValue(12000000);
        QCOMPARE(form.field->text(), QStringLiteral("$12,000,000"));
        form.field->setFocus();
        form.field->end(false);
        testing::typeInto(form.field, QStringLiteral("543"));
        QCOMPARE(form.field->text(), QStringLiteral("$12,000,00054"));
        QCOMPARE(form.field->value(), qint64(1200000054));
        form.clear();
        testing::typeInto(form.field, QStringLiteral("12345678901"));
        QCOMPARE(form.field->text(), QStringLiteral("1234567890"));

        form.clear();
        testing::typeInto(form.field, QStringLiteral("-12a.7.5"));
        QCOMPARE(form.field->text(), QStringLiteral("-12.75"));
        QCOMPARE(form.field->value(), qint64(-12));
        form.leave();
        QCOMPARE(form.field->text(), QStringLiteral("($12)"));
    }
};

QTEST_MAIN(TestValidatedEdit)
#include "tst_validatededit.moc"
