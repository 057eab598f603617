/*
 * Drives modal dialogs without a user by queueing answers on a DialogAnswerer. Each test queues
 * first, because the static dialog calls block until the dialog closes, so code after them could
 * not answer it. The returned value is then compared with the queued answer, and the recorded
 * titles, texts and class names show which dialogs were met. The last test opens no dialog and
 * waits for the timeout instead.
 */
#include "cmessagebox.h"
#include "dialoganswerer.h"
#include "guitest.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

class TestDialogAnswerer : public QObject
{
    Q_OBJECT

private slots:
    void fileDialog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("para.prx"));
        // Opening for writing creates the file, since an open dialog accepts only an existing one;
        // the temporary QFile closes it at the end of the statement.
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        DialogAnswerer answerer;
        answerer.file(path);
        const QString chosen = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Load"), dir.path(),
                                                            QStringLiteral("*.prx"));
        QCOMPARE(chosen, path);
        QVERIFY(answerer.done());
        QCOMPARE(answerer.last().title, QStringLiteral("Load"));
        QCOMPARE(answerer.last().className, QStringLiteral("QFileDialog"));
    }

    void colourDialog()
    {
        DialogAnswerer answerer;
        answerer.colour(QColor(0x12, 0x34, 0x56));
        QCOMPARE(QColorDialog::getColor(Qt::white, nullptr, QStringLiteral("Colour")), QColor(0x12, 0x34, 0x56));
        QVERIFY(answerer.done());
        QCOMPARE(answerer.last().title, QStringLiteral("Colour"));
    }

    // Queued answers serve a chain of dialogs in order, each recorded.
    void chain()
    {
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Yes).close().escape();
        QList<int> results;
        results << CMessageBox::question(nullptr, QStringLiteral("One"), QStringLiteral("first"),
                                         QDialogButtonBox::Yes | QDialogButtonBox::No);
        results << CMessageBox::warning(nullptr, QStringLiteral("Two"), QStringLiteral("second"),
                                        QDialogButtonBox::Ok);
        results << QMessageBox::question(nullptr, QStringLiteral("Three"), QStringLiteral("third"),
                                         QMessageBox::Yes | QMessageBox::No);
        // The button gives Yes, 0x4000; closing a box whose one button is Ok gives Ok, 0x400;
        // Escape on Yes/No gives No, 0x10000.
        QCOMPARE(results, (QList<int>{0x4000, 0x400, 0x10000}));
        QVERIFY(answerer.done());
        const QList<DialogAnswerer::Seen> seen = answerer.seen();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0).title, QStringLiteral("One"));
        QCOMPARE(seen.at(1).text, QStringLiteral("second"));
        QCOMPARE(seen.at(2).className, QStringLiteral("QMessageBox"));
        QCOMPARE(seen.at(2).text, QStringLiteral("third"));
    }

    // An awaited dialog that never comes fails the running test after 5 s.
    void failsWithoutDialog()
    {
        DialogAnswerer answerer;
        // Must be set before the wait, so that it absorbs the failure raised while the event loop
        // runs; Continue lets the later checks run.
        QEXPECT_FAIL("", "no dialog is opened", Continue);
        answerer.button(QDialogButtonBox::Ok);
        QTRY_VERIFY_WITH_TIMEOUT(!answerer.error().isEmpty(), 2 * DialogAnswerer::TIMEOUT_MS);
        QVERIFY(answerer.done());
        QVERIFY(answerer.seen().isEmpty());
    }
};

KELVARA_GUI_TEST_MAIN(TestDialogAnswerer)
#include "tst_dialoganswerer.moc"
