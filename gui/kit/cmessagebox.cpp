#include "cmessagebox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>

namespace {

QAbstractButton *firstWithRole(const QDialogButtonBox *box, QDialogButtonBox::ButtonRole role)
{
    const QList<QAbstractButton *> all = box->buttons();
    for (QAbstractButton *button : all) {
        if (box->buttonRole(button) == role)
            return button;
    }
    return nullptr;
}

const QString TextAreaName = QStringLiteral("sa_text");

} // namespace

CMessageBox::CMessageBox(int icon, const QString &title, const QString &text,
                         const QPixmap &pixmap, QDialogButtonBox::StandardButtons buttons,
                         QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_escapeButton(nullptr)
    , m_clickedButton(QDialogButtonBox::NoButton)
{
    ui.setupUi(this);
    if (icon == 0)
        ui.l_icon->resize(0, 0);
    else
        ui.l_icon->setPixmap(pixmap);
    setStandardButtons(buttons);
    // What a message names (a file's path, a device's answer) may have to be noted down.
    ui.l_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ui.l_text->setText(text);
    setWindowTitle(title);
    connect(ui.buttonbox, SIGNAL(clicked(QAbstractButton*)), this,
            SLOT(buttonClicked(QAbstractButton*)));
}

int CMessageBox::information(QWidget *parent, const QString &title, const QString &text,
                             QDialogButtonBox::StandardButtons buttons)
{
    return run(1, QStringLiteral(":/svg-icons/icon_info.svg"), parent, title, text, buttons);
}

int CMessageBox::warning(QWidget *parent, const QString &title, const QString &text,
                         QDialogButtonBox::StandardButtons buttons)
{
    return run(2, QStringLiteral(":/svg-icons/icon_warnung.svg"), parent, title, text, buttons);
}

int CMessageBox::critical(QWidget *parent, const QString &title, const QString &text,
                          QDialogButtonBox::StandardButtons buttons)
{
    return run(3, QStringLiteral(":/svg-icons/icon_kritische_warnung.svg"), parent, title, text,
               buttons);
}

int CMessageBox::question(QWidget *parent, const QString &title, const QString &text,
                          QDialogButtonBox::StandardButtons buttons)
{
    return run(4, QStringLiteral(":/svg-icons/icon_frage.svg"), parent, title, text, buttons);
}

int CMessageBox::run(int icon, const QString &iconPath, QWidget *parent, const QString &title,
                     const QString &text, QDialogButtonBox::StandardButtons buttons)
{
    CMessageBox box(icon, title, text, QPixmap(iconPath), buttons, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    return box.exec();
}

void CMessageBox::setStandardButtons(QDialogButtonBox::StandardButtons buttons)
{
    ui.buttonbox->setStandardButtons(buttons);
    const QList<QAbstractButton *> all = ui.buttonbox->buttons();
    m_escapeButton = ui.buttonbox->button(QDialogButtonBox::Cancel);
    if (!m_escapeButton && all.size() == 1)
        m_escapeButton = all.first();
    if (!m_escapeButton)
        m_escapeButton = firstWithRole(ui.buttonbox, QDialogButtonBox::RejectRole);
    if (!m_escapeButton)
        m_escapeButton = firstWithRole(ui.buttonbox, QDialogButtonBox::NoRole);
}

QDialogButtonBox::StandardButtons CMessageBox::standardButtons() const
{
    return ui.buttonbox->standardButtons();
}

void CMessageBox::setPixmap(const QPixmap &pixmap)
{
    ui.l_icon->setPixmap(pixmap);
}

QPixmap CMessageBox::pixmap() const
{
    return ui.l_icon->pixmap(Qt::ReturnByValue);
}

void CMessageBox::setText(const QString &text)
{
    ui.l_text->setText(text);
}

QString CMessageBox::text() const
{
    return ui.l_text->text();
}

void CMessageBox::buttonClicked(QAbstractButton *button)
{
    m_clickedButton = ui.buttonbox->standardButton(button);
    done(m_clickedButton);
}

// Closing the window answers like Escape: the dialog's own close handling rejects it, then
// the result becomes the clicked or the escape button.
void CMessageBox::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (m_clickedButton != QDialogButtonBox::NoButton)
        setResult(m_clickedButton);
    else
        setResult(m_escapeButton ? int(ui.buttonbox->standardButton(m_escapeButton)) : 0);
}

void CMessageBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (m_escapeButton)
        m_escapeButton->click();
    event->accept();
}

void CMessageBox::showEvent(QShowEvent *event)
{
    // Before the dialog places itself, so that it centres the size it will have.
    fitToScreen();
    QDialog::showEvent(event);
}

// The width that the text's widest unbreakable piece needs in the label (where the lines may
// break, as the label's layout finds it), from the width of its widest line (the label's own
// size hint, without wrapping).
int CMessageBox::widestWord(int lineWidth) const
{
    const QFontMetrics metrics = ui.l_text->fontMetrics();
    const QString plain = ui.l_text->text();
    int line = 0;
    for (const QString &part : plain.split(QLatin1Char('\n')))
        line = qMax(line, metrics.horizontalAdvance(part));
    int word = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, plain);
    for (int start = 0, end = breaks.toNextBoundary(); end > start; start = end, end = breaks.toNextBoundary())
        word = qMax(word, metrics.horizontalAdvance(plain.mid(start, end - start).trimmed()));
    return lineWidth - line + word;
}

void CMessageBox::fitToScreen()
{
    const QWidget *anchor = parentWidget() ? parentWidget()->window() : this;
    const QScreen *shown = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    // The window manager's frame and title bar come around the box.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const QSize room = shown->availableGeometry().size()
                       - QSize(2 * border, 2 * border + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    auto *area = findChild<QScrollArea *>(TextAreaName);
    QSize text = ui.l_text->sizeHint();
    const QSize around = (area ? sizeHint() - area->size() : sizeHint() - text).expandedTo(QSize(0, 0));
    const QSize most = room - around;
    if (!area && text.width() <= most.width() && text.height() <= most.height())
        return;
    // A line wider than the screen wraps at its words rather than scroll sideways. A word wider
    // than the room (a long path) cannot wrap: the label keeps its width and scrolls sideways.
    if (text.width() > most.width()) {
        const int width = qMax(most.width(), widestWord(text.width()));
        ui.l_text->setWordWrap(true);
        text = QSize(width, ui.l_text->heightForWidth(width));
        ui.l_text->setMinimumWidth(width);
    }
    const bool sideways = text.width() > most.width();
    if (!area && (text.height() > most.height() || sideways)) {
        area = new QScrollArea(ui.frame);
        area->setObjectName(TextAreaName);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        ui.gridLayout_2->removeWidget(ui.l_text);
        area->setWidget(ui.l_text);
        ui.gridLayout_2->addWidget(area, 0, 1);
        // The box shows its children before its show event: a new one is shown here.
        area->show();
    }
    if (area) {
        // Room for the bars beside and below the text; wrapped text gives the bar its width.
        const int bar = area->verticalScrollBar()->sizeHint().width();
        if (sideways)
            text.rheight() += area->horizontalScrollBar()->sizeHint().height();
        else if (ui.l_text->wordWrap())
            ui.l_text->setMinimumWidth(most.width() - bar);
        else
            text.rwidth() += bar;
        area->setFixedSize(text.boundedTo(most));
    }
    // The layouts took the whole text as the box's least size when it was shown.
    ui.gridLayout_2->invalidate();
    ui.frame->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    adjustSize();
}
