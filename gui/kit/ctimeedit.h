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
    void setRange(int min, int max);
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
    // Puts the text into the line edit and the cursor back where it stood.
    void showText(const QString &text, int cursor);

    qint32 m_min;
    qint32 m_max;
    qint32 m_value;
    QString m_specialText;
};
