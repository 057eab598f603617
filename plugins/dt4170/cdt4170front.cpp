/*
 * Draws the device front and mirrors the live display that the backend sends. Texts, LED states
 * and type numbers come in through the slots, and the play button's cyclic trigger goes out as
 * read(). Which parts are visible follows the type number, while the caption follows the type
 * string given at construction. The user, stopRead(), a lost connection or a type that hides the
 * button can end the cyclic read, and all of them do so by unchecking the same button.
 */
#include "cdt4170front.h"

#include "cbuttonbar.h"
#include "cpluginwidgets.h"
#include "cpushbutton.h"
#include "dt4170names.h"
#include "ui_cdt4170front.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>

namespace {

// Stands in the display after a language change until the next display text arrives.
const QString DisplaySample = QStringLiteral("-26.9");

// States outside 1 to 5, 0 included, give the white picture.
QString ledPicture(int state)
{
    switch (state) {
    case 1:
        return QStringLiteral(":/dt4170_pixmaps/led_yellow_white.png");
    case 2:
        return QStringLiteral(":/dt4170_pixmaps/led_green.png");
    case 3:
        return QStringLiteral(":/dt4170_pixmaps/led_yellow_green.png");
    case 4:
        return QStringLiteral(":/dt4170_pixmaps/led_yellow_red.png");
    case 5:
        return QStringLiteral(":/dt4170_pixmaps/led_red.png");
    default:
        return QStringLiteral(":/dt4170_pixmaps/led_white.png");
    }
}

// The tooltip names what the next click does, so a checked button offers the stop.
void setPlayTooltip(CPushButton *button)
{
    button->setToolTip(button->isChecked() ? CDT4170Front::tr("Front Stop") : CDT4170Front::tr("Front Play"));
}

} // namespace

CDT4170Front::CDT4170Front(QString type, QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CDT4170Front)
    , type(type)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("%1_Front").arg(DT4170::PluginName));
    ui->l_caption->setText(caption());

    buttonBar = new CButtonBar(nullptr);
    auto *play = new CPushButton(nullptr);
    play->setIcon(QIcon(QStringLiteral(":/svg-icons/icon_start.svg")));
    play->setCheckable(true);
    // This type is the key by which the other methods find the button again.
    play->setType(CPushButton::BUTTON_READ_CYCLIC);
    play->setToolTip(tr("Front Play"));
    buttonBar->addButton(play);
    connect(buttonBar, SIGNAL(readTriggered()), this, SIGNAL(read()));
    // toggled() also fires when code unchecks the button, so the tooltip follows stops that no
    // click caused.
    connect(play, &CPushButton::toggled, play, [play] { setPlayTooltip(play); });
    // The bar was created without a parent; the layout hands it to the widget it lays out.
    ui->horizontalLayout->addWidget(buttonBar);

    fitSevenSegment(ui->l_lcd, ui->l_lcd->text());
}

CDT4170Front::~CDT4170Front()
{
    delete ui;
}

QString CDT4170Front::caption() const
{
    if (type == QLatin1String("4170"))
        return tr("DT 4170");
    if (type == QLatin1String("4190"))
        return tr("DT 4190");
    return CBaseWidget::caption();
}

void CDT4170Front::setDisplayText(QString text)
{
    ui->l_lcd->setText(text);
}

void CDT4170Front::setDisplayLed(int state)
{
    ui->l_led->setPixmap(QPixmap(ledPicture(state)));
}

void CDT4170Front::setDisplayType(int type)
{
    // Each type sets the whole picture, so that a front built before the device was read
    // follows the type the read brings; a type without a rule shows the whole device.
    bool display = true;
    bool ledAndKeys = true;
    bool playShown = true;
    // Types 0 and 1 show neither display, LED, keys nor play button; 2 keeps display and play
    // button; 3 keeps everything but the play button.
    switch (type) {
    case 0:
    case 1:
        display = false;
        ledAndKeys = false;
        playShown = false;
        break;
    case 2:
        ledAndKeys = false;
        break;
    case 3:
        playShown = false;
        break;
    default:
        break;
    }
    ui->l_lcd->setVisible(display);
    ui->l_led->setVisible(ledAndKeys);
    ui->pb_down->setVisible(ledAndKeys);
    ui->pb_up->setVisible(ledAndKeys);
    if (CPushButton *play = buttonBar->button(CPushButton::BUTTON_READ_CYCLIC)) {
        // A hidden play button could not be stopped any more.
        if (!playShown)
            play->setChecked(false);
        play->setVisible(playShown);
    }
}

void CDT4170Front::stopRead()
{
    if (CPushButton *play = buttonBar->button(CPushButton::BUTTON_READ_CYCLIC))
        play->setChecked(false);
}

void CDT4170Front::setConnected(bool connected)
{
    for (CPushButton *button : buttonBar->buttons()) {
        if (button->type() != CPushButton::BUTTON_READ_CYCLIC)
            continue;
        // Unchecked before it is disabled, so a new connection finds the read stopped and the user
        // has to start it again.
        if (!connected)
            button->setChecked(false);
        button->setEnabled(connected);
    }
}

// The button is built in code, so the form's own retranslation does not reach its tooltip.
void CDT4170Front::retranslate()
{
    for (CPushButton *button : buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_READ_CYCLIC)
            setPlayTooltip(button);
    }
}

void CDT4170Front::applyFormTexts()
{
    // Rewrites the form's texts, so the display and the type-dependent caption have to be set
    // after it.
    ui->retranslateUi(this);
    ui->l_lcd->setText(DisplaySample);
    ui->l_caption->setText(caption());
}

void CDT4170Front::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        applyFormTexts();
    CBaseWidget::changeEvent(event);
}
