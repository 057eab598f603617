#pragma once

#include <QPushButton>

// The square tool button of a button bar. Its type tells the bar how to wire it and tells
// pages and fronts which button is which.
class CPushButton : public QPushButton
{
    Q_OBJECT

public:
    enum ENUM_BUTTON_TYPE {
        BUTTON_NONE = 0,
        BUTTON_READ = 1,
        BUTTON_READ_CYCLIC = 2,
        BUTTON_WRITE = 3,
        BUTTON_WRITE_CYCLIC = 4,
        BUTTON_READ_WRITE = 5,
        BUTTON_READ_WRITE_CYCLIC = 6,
        BUTTON_PRINT = 7,
        BUTTON_PRINT_PDF = 8,
        BUTTON_INFO = 9,
        BUTTON_RECORD = 10,
        BUTTON_CONTINUOUS = 11,
        BUTTON_AUTOSCALE = 12,
        BUTTON_REMOVE_MARKER = 13,
        BUTTON_LOAD_SETTINGS = 14,
        BUTTON_SAVE_SETTINGS = 15,
        BUTTON_READ_RECORD = 16,
        BUTTON_ERASE_RECORD = 17,
        BUTTON_SET_DATETIME = 18,
        BUTTON_LOAD = 20,
        BUTTON_SAVE = 21
    };

    explicit CPushButton(QWidget *parent = nullptr);

    void setType(ENUM_BUTTON_TYPE type);
    // Plug-in pages pass the type as a plain number.
    void setType(int type);
    ENUM_BUTTON_TYPE type() const;

private:
    qint32 m_type;
};
