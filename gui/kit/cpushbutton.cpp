#include "cpushbutton.h"

CPushButton::CPushButton(QWidget *parent)
    : QPushButton(parent)
    , m_type(BUTTON_NONE)
{
    setFlat(true);
    setStyleSheet(QStringLiteral(
        "QPushButton {background-color: #ffffff; border: 1px solid #a3a3a3; border-radius: 4px; }"
        "QPushButton:pressed { background-color: #ffd500; }"
        "QPushButton:checked { background-color: #ffd500; }"
        "QPushButton:disabled { background-color: #e4e4e4; }"
        // Pressed but unusable for a while (a link being restored): it still reads as pressed.
        "QPushButton:checked:disabled { background-color: #f5e6a3; }"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(40, 40);
    setMaximumSize(40, 40);
    setIconSize(QSize(26, 26));
    // Usable only once the owner reports a connected device.
    setEnabled(false);
}

void CPushButton::setType(ENUM_BUTTON_TYPE type)
{
    m_type = type;
}

void CPushButton::setType(int type)
{
    m_type = type;
}

CPushButton::ENUM_BUTTON_TYPE CPushButton::type() const
{
    return static_cast<ENUM_BUTTON_TYPE>(m_type);
}
