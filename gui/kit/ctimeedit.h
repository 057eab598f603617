#pragma once

#include <QAbstractSpinBox>
#include <QString>

// Editor of the quarter-hour time types: a count of quarter hours (0 is 00:00, 96 is
// 24:00) shown "hh:mm", 128 for no time. It keeps value and range itself and writes its
// text into the spin box's line edit.
class CTimeEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    static constexpr int NO_TIME = 128;

    explicit CTimeEdit(QWidget *parent = nullptr);

    void setSpecialText(const QString &text);
    // Whether "no time" is a value the edited item can take; without it, steps stop at the
    // range's ends and "--:--" is refused, so the editor never shows what it cannot store.
    void setNoTimeAllowed(bool allowed);
    void setRange(int min, int max);
    // The range of an item or programme cell, in quarter hours, kept within 00:00 to 24:00;
    // a description without limits (both 0) leaves the whole day.
    void setItemRange(double min, double max);
    // The limits setItemRange gives the editor, for texts that name them.
    static void itemRange(double min, double max, int &low, int &high);
    void setValue(int value);
    int value() const;

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString displayText(int value) const;
    static int valueFromText(const QString &text);
    // The value of a typed text, completed as on Enter; false when it gives none in the range.
    bool takesText(QString text, int &value) const;
    // Puts the text into the line edit and the cursor back where it stood.
    void showText(const QString &text, int cursor);

    qint32 m_min;
    qint32 m_max;
    qint32 m_value;
    // The value last shown by setValue or a step, which typing falls back to.
    qint32 m_shownValue;
    QString m_specialText;
    bool m_noTimeAllowed;
};
