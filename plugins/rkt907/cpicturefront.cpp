/*
 * Builds a device front in code: a caption in the first grid row and the picture in a scroll area
 * below it. The class name, picture and resource come from macros, so the same code yields either
 * device's front. The constructor builds the form and then puts the real caption over the form's
 * default text; a language change repeats that order.
 */
#include "cpicturefront.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace {

// The translation tools cannot see through the build's class names, so the texts of both
// builds are marked here in each class's own context and translated by that name.
[[maybe_unused]] const char *const FrontTexts[] = {
    QT_TRANSLATE_NOOP("CRKT907Front", "RKT907 Zentraleinheit"),
    QT_TRANSLATE_NOOP("CRKT907Front", "Form"),
    QT_TRANSLATE_NOOP("CRKT907Front", "Device name"),
    QT_TRANSLATE_NOOP("CBrakkoFront", "Brakko TXQ"),
    QT_TRANSLATE_NOOP("CBrakkoFront", "Form"),
    QT_TRANSLATE_NOOP("CBrakkoFront", "Device name"),
};

// Looks the text up in the context named by the build's class name, the same one under which the
// table above marks it. A text missing from that table would not be collected for translation.
QString translated(const char *text)
{
    return QCoreApplication::translate(PICTURE_FRONT_NAME, text);
}

} // namespace

PICTURE_FRONT::PICTURE_FRONT(QWidget *parent)
    : CBaseWidget(parent)
{
    setupForm();
    // Has to follow setupForm(), which ends by giving the label the text "Device name".
    l_caption->setText(caption());
}

QString PICTURE_FRONT::caption() const
{
#if defined(KELVARA_PICTURE_RKT907)
    return translated("RKT907 Zentraleinheit");
#else
    return translated("Brakko TXQ");
#endif
}

// Creates the widgets and layouts from the outside in. The two labels are kept as members because
// retranslateForm() writes to them later.
void PICTURE_FRONT::setupForm()
{
    setObjectName(QStringLiteral(PICTURE_FRONT_NAME));
    resize(800, 480);
    // Without a selector this style also reaches the child widgets, so the scroll area and its
    // contents turn white too.
    setStyleSheet(QStringLiteral("background-color: white;"));
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(10);
    gridLayout->setContentsMargins(10, 10, 10, 10);

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    l_caption = new QLabel(this);
    l_caption->setObjectName(QStringLiteral("l_caption"));
    QFont font(QStringLiteral("Segoe UI Semibold"));
    font.setPointSize(18);
    l_caption->setFont(font);
    horizontalLayout->addWidget(l_caption);
    gridLayout->addLayout(horizontalLayout, 0, 0);

    auto *scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea->setMinimumSize(430, 198);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setLineWidth(0);
    scrollArea->setWidgetResizable(true);
    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 779, 415);
    auto *gridLayout_2 = new QGridLayout(contents);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(contents);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    auto *gridLayout_3 = new QGridLayout(frame);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setContentsMargins(0, 0, 0, 0);
    l_background = new QLabel(frame);
    l_background->setObjectName(QStringLiteral("l_background"));
    l_background->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    l_background->setScaledContents(true);
    l_background->setAlignment(Qt::AlignCenter);
    // The picture comes from the style sheet and is not a pixmap of the label, so clearing the
    // label's text leaves it in place. PICTURE_RESOURCE must be a string literal, as it is joined
    // with its neighbours at compile time.
    l_background->setStyleSheet(QStringLiteral("QLabel { background-color: white; image: url(" PICTURE_RESOURCE
                                               "); image-position: center; }"));
    gridLayout_3->addWidget(l_background, 0, 0);
    gridLayout_2->addWidget(frame, 0, 0);
    // Hands the contents, created without a parent, over to the scroll area. Their layout must
    // already be set, or they would stay invisible.
    scrollArea->setWidget(contents);
    gridLayout->addWidget(scrollArea, 1, 0);

    // Needs both labels, so it comes after everything else has been created.
    retranslateForm();
}

void PICTURE_FRONT::retranslateForm()
{
    setWindowTitle(translated("Form"));
    l_background->setText(QString());
    l_caption->setText(translated("Device name"));
}

void PICTURE_FRONT::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        // retranslateForm() has just put the default text back into the label, so the device's
        // caption is set again.
        l_caption->setText(caption());
    }
    CBaseWidget::changeEvent(event);
}
