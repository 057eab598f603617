#pragma once

#include <QColor>
#include <QDialogButtonBox>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QTimer>

class QWidget;

// Answers the modal dialogs that product code opens, so the code needs no dialog seams.
// Each queued answer awaits the next modal dialog, records what it showed and answers it;
// queued answers serve a chain of dialogs in order. An answer whose dialog does not come
// within 5 s fails the running test.
class DialogAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString className;
        QString title;
        // QMessageBox's text, else every label text of the dialog joined by new lines.
        QString text;
        // The first label picture, the icon of a message box.
        QPixmap pixmap;
    };

    static constexpr int TIMEOUT_MS = 5000;

    explicit DialogAnswerer(QObject *parent = nullptr);

    // Each queues one answer; a screenshot name saves the dialog before it is answered.
    DialogAnswerer &button(QDialogButtonBox::StandardButton button, const QString &screenshot = QString());
    DialogAnswerer &escape(const QString &screenshot = QString());
    DialogAnswerer &close(const QString &screenshot = QString());
    DialogAnswerer &file(const QString &path, const QString &screenshot = QString());
    DialogAnswerer &colour(const QColor &colour, const QString &screenshot = QString());

    QList<Seen> seen() const { return m_seen; }
    Seen last() const { return m_seen.isEmpty() ? Seen() : m_seen.last(); }
    // True when every queued answer was given.
    bool done() const { return m_queue.isEmpty(); }
    QString error() const { return m_error; }

private slots:
    void poll();

private:
    enum Kind { Button, Escape, Close, File, Colour };
    struct Answer
    {
        Kind kind;
        int button;
        QString path;
        QColor colour;
        QString screenshot;
    };

    DialogAnswerer &enqueue(const Answer &answer);
    void record(QWidget *dialog);
    bool answer(QWidget *dialog, const Answer &answer);
    void fail(const QString &message);

    QList<Answer> m_queue;
    QList<Seen> m_seen;
    QTimer m_poll;
    qint64 m_deadline = 0;
    QString m_error;
};
