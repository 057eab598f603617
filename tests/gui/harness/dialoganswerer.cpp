#include "dialoganswerer.h"

#include "guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr int POLL_MS = 10;

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

DialogAnswerer::DialogAnswerer(QObject *parent)
    : QObject(parent)
{
    m_poll.setInterval(POLL_MS);
    connect(&m_poll, &QTimer::timeout, this, &DialogAnswerer::poll);
}

DialogAnswerer &DialogAnswerer::button(QDialogButtonBox::StandardButton button, const QString &screenshot)
{
    return enqueue({Button, button, QString(), QColor(), screenshot});
}

DialogAnswerer &DialogAnswerer::escape(const QString &screenshot)
{
    return enqueue({Escape, 0, QString(), QColor(), screenshot});
}

DialogAnswerer &DialogAnswerer::close(const QString &screenshot)
{
    return enqueue({Close, 0, QString(), QColor(), screenshot});
}

DialogAnswerer &DialogAnswerer::file(const QString &path, const QString &screenshot)
{
    return enqueue({File, 0, path, QColor(), screenshot});
}

DialogAnswerer &DialogAnswerer::colour(const QColor &colour, const QString &screenshot)
{
    return enqueue({Colour, 0, QString(), colour, screenshot});
}

DialogAnswerer &DialogAnswerer::enqueue(const Answer &answer)
{
    if (m_queue.isEmpty())
        m_deadline = now() + TIMEOUT_MS;
    m_queue.append(answer);
    m_poll.start();
    return *this;
}

// An answered dialog hides at once; one that is still visible ignored its answer (a box
// that swallows Escape) and takes the next.
void DialogAnswerer::poll()
{
    if (m_queue.isEmpty()) {
        m_poll.stop();
        return;
    }
    QWidget *dialog = QApplication::activeModalWidget();
    if (dialog && dialog->isVisible()) {
        const Answer next = m_queue.takeFirst();
        m_deadline = now() + TIMEOUT_MS;
        record(dialog);
        if (!next.screenshot.isEmpty())
            GuiTest::saveScreenshot(dialog, next.screenshot);
        if (!answer(dialog, next)) {
            fail(QStringLiteral("cannot answer the dialog '%1' (%2)")
                     .arg(dialog->windowTitle(), QString::fromLatin1(dialog->metaObject()->className())));
            // Closed anyway, so that the test goes on to its end.
            dialog->close();
        }
        return;
    }
    if (now() > m_deadline) {
        m_queue.clear();
        m_poll.stop();
        fail(QStringLiteral("no modal dialog within %1 ms").arg(TIMEOUT_MS));
    }
}

void DialogAnswerer::record(QWidget *dialog)
{
    Seen seen;
    seen.className = QString::fromLatin1(dialog->metaObject()->className());
    seen.title = dialog->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        seen.text = box->text();
    } else {
        QStringList texts;
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
        seen.text = texts.join(QLatin1Char('\n'));
    }
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (!pixmap.isNull()) {
            seen.pixmap = pixmap;
            break;
        }
    }
    m_seen.append(seen);
}

bool DialogAnswerer::answer(QWidget *dialog, const Answer &answer)
{
    switch (answer.kind) {
    case Button: {
        // A dialog may hold several boxes and show only one: the shown box with that button.
        QAbstractButton *button = nullptr;
        for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>()) {
            QAbstractButton *candidate = box->button(QDialogButtonBox::StandardButton(answer.button));
            if (candidate && candidate->isVisible()) {
                button = candidate;
                break;
            }
        }
        // A disabled button would leave the dialog open for good.
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
    case Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    case Close:
        dialog->close();
        return true;
    case File: {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        if (!fileDialog)
            return false;
        fileDialog->selectFile(answer.path);
        // The directory loads in the background and may reset the selection of an open
        // dialog; the typed name is what accept() reads first.
        if (auto *name = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(answer.path);
        // Queued: accept() may ask before overwriting a file, and that box must find this
        // poll returned, since a timer does not fire again while its slot still runs.
        // QFileDialog hides its accept(); the slot reaches it all the same.
        QMetaObject::invokeMethod(fileDialog, "accept", Qt::QueuedConnection);
        return true;
    }
    case Colour: {
        auto *colourDialog = qobject_cast<QColorDialog *>(dialog);
        if (!colourDialog)
            return false;
        colourDialog->setCurrentColor(answer.colour);
        colourDialog->accept();
        return true;
    }
    }
    return false;
}

void DialogAnswerer::fail(const QString &message)
{
    m_error = message;
    // A failed check of the running test; unlike qFail it heeds QEXPECT_FAIL.
    QTest::qVerify(false, "DialogAnswerer", qPrintable(message), __FILE__, __LINE__);
}
